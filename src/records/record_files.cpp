#include "records/record_files.h"

#include "platform/c_numbers.h"
#include "records/append_log.h"
#include "records/detail_record.h"
#include "records/set_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pelko::records {

namespace {

constexpr int kMaxAsideTries = 10000;

} // namespace

namespace {

FileBytes failed(FileProblem problem, const QString &error)
{
    FileBytes r;
    r.state = FileState::Failed;
    r.problem = problem;
    r.error = error;
    return r;
}

QString tooLargeError(qint64 size)
{
    return QStringLiteral("the file holds %1 bytes, more than a record file can (%2)")
        .arg(size)
        .arg(kMaxRecordFileBytes);
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

class Fd
{
public:
    explicit Fd(int fd) : m_Fd(fd) {}
    ~Fd()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_Fd; }
    int release() { return std::exchange(m_Fd, -1); }

private:
    int m_Fd;
};

bool isGone(int err) { return err == ENOENT || err == ENOTDIR; }

} // namespace

// Opens a regular file, or the one a link points at, for reading; refuses
// anything else and a file over `bound` bytes (bound < 0: any size). An absent
// file gives -1 with *out in state Absent, a refused one -1 with *out Failed.
int openRegular(const QString &path, qint64 bound, struct stat &st, FileBytes *out,
                const std::function<QString(qint64)> &tooLarge)
{
    const QByteArray name = QFile::encodeName(path);
    *out = FileBytes();
    // stat follows a symbolic link: a link to a regular file reads as that file,
    // a dangling one as no file.
    if (::stat(name.constData(), &st) != 0) {
        if (!isGone(errno))
            *out = failed(FileProblem::Unreadable, systemError(errno));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *out = failed(FileProblem::NotRegular, QStringLiteral("not a regular file"));
        return -1;
    }
    if (bound >= 0 && st.st_size > bound) {
        *out = failed(FileProblem::TooLarge, tooLarge(st.st_size));
        return -1;
    }
    // O_NONBLOCK: should something else have taken the name since the stat, the
    // open still cannot wait (a FIFO without writer), and fstat refuses it.
    Fd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (!isGone(errno))
            *out = failed(FileProblem::Unreadable, systemError(errno));
        return -1;
    }
    if (::fstat(fd.get(), &st) != 0) {
        *out = failed(FileProblem::Unreadable, systemError(errno));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *out = failed(FileProblem::NotRegular, QStringLiteral("not a regular file"));
        return -1;
    }
    return fd.release();
}

FileBytes readFileBytes(const QString &path, qint64 maxBytes)
{
    struct stat st{};
    FileBytes refused;
    Fd fd(openRegular(path, maxBytes < 0 ? kMaxRecordFileBytes : -1, st, &refused, tooLargeError));
    if (fd.get() < 0)
        return refused;

    // One byte over the bound tells a file that grew past it since the stat.
    const qint64 want = maxBytes >= 0 ? maxBytes : kMaxRecordFileBytes + 1;
    FileBytes r;
    r.data.resize(qsizetype(qMin<qint64>(want, qMax<qint64>(st.st_size, 0))));
    qint64 got = 0;
    for (;;) {
        if (got == r.data.size()) {
            if (got >= want)
                break;
            r.data.resize(qsizetype(qMin<qint64>(want, got + 65536))); // grew since the stat
        }
        const ssize_t n = ::read(fd.get(), r.data.data() + got, size_t(r.data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(FileProblem::Unreadable, systemError(errno));
        if (n == 0)
            break;
        got += n;
    }
    r.data.truncate(qsizetype(got));
    if (maxBytes < 0 && got > kMaxRecordFileBytes)
        return failed(FileProblem::TooLarge, tooLargeError(got));
    r.state = r.data.isEmpty() ? FileState::Absent : FileState::Read;
    return r;
}

FileBytes openFileForReading(const QString &path, qint64 maxBytes, QFile *file,
                             const std::function<QString(qint64)> &tooLarge)
{
    struct stat st{};
    FileBytes r;
    const int fd = openRegular(path, maxBytes, st, &r, tooLarge);
    if (fd < 0)
        return r;
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(FileProblem::Unreadable, file->errorString());
    }
    r.state = FileState::Read;
    return r;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp = target + ".saving-XXXXXX";
    auto fail = [&](int err) {
        if (error)
            *error = systemError(err);
        return false;
    };
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return fail(errno);
    auto discard = [&](int err) {
        ::unlink(temp.constData());
        return fail(err);
    };

    // The new file takes the old one's permissions; a new one (or one that
    // replaces a link) gets the usual 0666 less the umask.
    struct stat st{};
    mode_t mode;
    if (::lstat(target.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd.get(), mode) != 0)
        return discard(errno);

    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return discard(n < 0 ? errno : ENOSPC);
        done += n;
    }
    if (::fsync(fd.get()) != 0)
        return discard(errno);
    if (::close(fd.release()) != 0)
        return discard(errno);
    // rename() replaces the directory entry: a symbolic link is replaced, the
    // file it pointed at stays as it was.
    if (::rename(temp.constData(), target.constData()) != 0)
        return discard(errno);
    if (error)
        error->clear();
    return true;
}

#else

FileBytes readFileBytes(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileBytes();
    if (!info.isFile())
        return failed(FileProblem::NotRegular, QStringLiteral("not a regular file"));
    if (maxBytes < 0 && info.size() > kMaxRecordFileBytes)
        return failed(FileProblem::TooLarge, tooLargeError(info.size()));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failed(FileProblem::Unreadable, f.errorString());
    FileBytes r;
    r.data = f.read(maxBytes >= 0 ? maxBytes : kMaxRecordFileBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return failed(FileProblem::Unreadable, f.errorString());
    if (maxBytes < 0 && r.data.size() > kMaxRecordFileBytes)
        return failed(FileProblem::TooLarge, tooLargeError(r.data.size()));
    r.state = r.data.isEmpty() ? FileState::Absent : FileState::Read;
    return r;
}

FileBytes openFileForReading(const QString &path, qint64 maxBytes, QFile *file,
                             const std::function<QString(qint64)> &tooLarge)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileBytes();
    if (!info.isFile())
        return failed(FileProblem::NotRegular, QStringLiteral("not a regular file"));
    if (maxBytes >= 0 && info.size() > maxBytes)
        return failed(FileProblem::TooLarge, tooLarge(info.size()));
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly))
        return failed(FileProblem::Unreadable, file->errorString());
    FileBytes r;
    r.state = FileState::Read;
    return r;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // A link at the path is removed first so that the new file takes its place.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok)
        ok = f.write(bytes) == bytes.size() && f.flush() && f.error() == QFileDevice::NoError
             && f.size() == bytes.size();
    QString reason;
    if (!ok) {
        reason = f.errorString();
        f.cancelWriting();
    } else if (!f.commit()) {
        ok = false;
        reason = f.errorString();
    }
    if (error)
        *error = reason;
    return ok;
}

#endif

namespace {

// The earlier writer named its temporaries "<name>.XXXXXX" with six random
// letters of both cases, and left one only when killed between writing it in
// full and renaming it. A suffix that reads like a word ("backup", "BACKUP",
// "Backup") is not taken for one, nor is a file that does not hold a whole
// record file.
bool isEarlierTemporary(const QString &path, const QString &baseName, const QString &suffix)
{
    const QString rest = suffix.mid(1);
    if (suffix == suffix.toLower() || suffix == suffix.toUpper()
        || (suffix.front().isUpper() && rest == rest.toLower()))
        return false;
    const FileBytes f = readFileBytes(path);
    if (f.state != FileState::Read)
        return false;
    if (baseName == QLatin1String("Set.dat"))
        return f.data.size() == kSetFileSize;
    LogFile log;
    return readLog(f.data, log);
}

} // namespace

QStringList sweepSaveTemporaries(const QString &folder, const QStringList &fileNames)
{
    static const QRegularExpression ours(QStringLiteral("^(.+)\\.saving-[A-Za-z0-9]{6}$"));
    static const QRegularExpression earlier(QStringLiteral("^(.+)\\.([A-Za-z]{6})$"));
    QStringList removed;
    const QDir dir(folder);
    // Regular files only: links, folders and the like are never taken away.
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QString &entry : entries) {
        const QString path = dir.filePath(entry);
        const QFileInfo info(path);
        if (!info.isFile() || info.isSymLink())
            continue;
        bool sweep = false;
        if (const auto mine = ours.match(entry); mine.hasMatch()) {
            sweep = fileNames.contains(mine.captured(1));
        } else if (const auto old = earlier.match(entry); old.hasMatch()) {
            sweep = fileNames.contains(old.captured(1))
                    && isEarlierTemporary(path, old.captured(1), old.captured(2));
        }
        if (sweep && QFile::remove(path))
            removed.append(entry);
    }
    return removed;
}

QStringList recordFileNames()
{
    QStringList names;
    for (int type = 1; type <= kDrillTypes; ++type)
        names.append(logFileName(type));
    names.append(QStringLiteral("Set.dat"));
    return names;
}

QString setAside(const QString &path, QString *error)
{
    for (int n = 1; n <= kMaxAsideTries; ++n) {
        const QString candidate = path + QStringLiteral(".damaged-") + QString::number(n);
        const QFileInfo info(candidate);
        if (info.exists() || info.isSymLink())
            continue;
        QFile f(path);
        if (f.rename(candidate))
            return candidate;
        if (error)
            *error = f.errorString();
        return QString();
    }
    if (error)
        *error = QStringLiteral("no unused name left beside the file");
    return QString();
}

LoadOutcome loadLogRecords(RecordSet &s, int type, const QString &path)
{
    LoadOutcome o;
    o.type = type;
    o.path = path;
    RecordList *list = s.pastList(type);
    QByteArray *bestText = s.bestStr(type);
    double *bestValue = s.best(type);
    if (!list || !bestText || !bestValue)
        return o;

    const FileBytes f = readFileBytes(path);
    if (f.state == FileState::Absent)
        return o;
    if (f.state == FileState::Read) {
        RecordList l;
        QByteArray b;
        if (readLogSummary(f.data, l, b, &o.error)) {
            *list = std::move(l);
            *bestText = std::move(b);
            *bestValue = parseRate(*bestText);
            o.loaded = true;
            return o;
        }
    } else {
        o.error = f.error;
        o.problem = f.problem;
    }
    o.damaged = true;
    QString asideError;
    o.asidePath = setAside(path, &asideError);
    if (o.asidePath.isEmpty())
        o.error += QStringLiteral("; not moved aside: ") + asideError;
    return o;
}

QList<LoadOutcome> loadRecords(RecordSet &s, const std::function<QString(const QString &)> &pathOf)
{
    for (int type = 1; type <= kDrillTypes; ++type) {
        *s.bestStr(type) = "0.0";
        *s.best(type) = 0.0;
    }
    QList<LoadOutcome> outcomes;
    for (int type = 1; type <= kDrillTypes; ++type)
        outcomes.append(loadLogRecords(s, type, pathOf(logFileName(type))));
    return outcomes;
}

AppendOutcome appendDetailLogFile(const FinishedDrill &d, RecordSet &s, const QString &path)
{
    AppendOutcome o;
    o.path = path;
    RecordList *list = s.pastList(d.type);
    if (!list) {
        o.writeError = QStringLiteral("drill type %1 has no log file").arg(d.type);
        return o;
    }

    const FileBytes old = readFileBytes(path);
    AppendResult res;
    if (old.state == FileState::Failed) {
        o.oldDamaged = true;
        o.damageProblem = old.problem;
        o.damageError = old.error;
    } else {
        res = appendDetailLog(old.state == FileState::Read ? QByteArrayView(old.data) : QByteArrayView(), d, s);
        if (res.oldDamaged) {
            o.oldDamaged = true;
            o.damageError = res.error;
        } else if (!res.ok) {
            o.writeError = res.error;
            return o;
        }
    }
    if (o.oldDamaged) {
        // Keep the unreadable bytes under another name; never write over them.
        QString asideError;
        o.asidePath = setAside(path, &asideError);
        if (o.asidePath.isEmpty()) {
            o.writeError = asideError;
            return o;
        }
        res = appendDetailLog(QByteArrayView(), d, s);
    }

    if (!writeFileAtomically(path, res.fileBytes, &o.writeError))
        return o;
    o.written = true;
    o.count = res.count;
    *list = res.pastList;
    return o;
}

bool loadSetFile(SetValues &s, const QString &path)
{
    const FileBytes f = readFileBytes(path, kSetFileSize);
    const bool read = f.state == FileState::Read && readSetFile(f.data, s);
    repairSettings(s);
    return read;
}

LoadOutcome loadSetFileChecked(SetValues &s, const QString &path)
{
    LoadOutcome o;
    o.path = path;
    const FileBytes f = readFileBytes(path, kSetFileSize);
    o.loaded = f.state == FileState::Read && readSetFile(f.data, s);
    repairSettings(s);
    if (f.state == FileState::Failed) {
        o.damaged = true;
        o.problem = f.problem;
        o.error = f.error;
        QString asideError;
        o.asidePath = setAside(path, &asideError);
        if (o.asidePath.isEmpty())
            o.error += QStringLiteral("; not moved aside: ") + asideError;
    }
    return o;
}

bool saveSetFile(const SetValues &s, const QString &path, QString *error)
{
    return writeFileAtomically(path, writeSetFile(s), error);
}

QByteArray gatherMissChars(const QString &path, int maxLogSize)
{
    const FileBytes f = readFileBytes(path);
    if (f.state != FileState::Read)
        return QByteArray();
    QList<QByteArray> misses;
    readLogHeadMissTexts(f.data, qBound(0, maxLogSize, kMaxLogSizeLimit), misses);
    QByteArray text;
    for (const QByteArray &miss : misses)
        if (miss != noDataText())
            text += miss;
    return text;
}

FileState readDetailLog(const QString &path, LogFile &out, QString *error)
{
    out = LogFile();
    const FileBytes f = readFileBytes(path);
    if (f.state != FileState::Read) {
        if (error)
            *error = f.error;
        return f.state;
    }
    return readLog(f.data, out, error) ? FileState::Read : FileState::Failed;
}

} // namespace pelko::records
