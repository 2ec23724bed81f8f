/*
 * Loads, appends to and clears up the record files, reporting each result in a return value or
 * outcome object. An append reads the old log, builds the complete new bytes in memory and
 * replaces the file in one step; the past-record list in memory follows only after that write has
 * succeeded. When loading or appending meets a damaged log, setAside moves it away before the name
 * is used again. Functions that only gather or show records leave a damaged file where it is.
 */
#include "records/record_files.h"

#include "platform/c_numbers.h"
#include "records/append_log.h"
#include "records/detail_record.h"
#include "records/set_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pelko::records {

namespace {

constexpr int kMaxAsideTries = 10000;

// The earlier writer named its temporaries "<name>.XXXXXX" with six random
// letters of both cases, and left one only when killed between writing it in
// full and renaming it. A suffix that reads like a word ("backup", "BACKUP",
// "Backup") is not taken for one, nor is a file that does not hold a whole
// record file.
bool isEarlierTemporary(const QString &path, const QString &baseName, const QString &suffix)
{
    const QString rest = suffix.mid(1);
    // The name is tested first so that most files need not be opened: "Backup" stops here,
    // "xKqPaz" goes on to the content check. front() needs a non-empty suffix, which the caller's
    // six-letter pattern guarantees.
    if (suffix == suffix.toLower() || suffix == suffix.toUpper()
        || (suffix.front().isUpper() && rest == rest.toLower()))
        return false;
    const FileBytes f = readFileBytes(path);
    if (f.state != FileState::Read)
        return false;
    // Set.dat is judged by its exact size alone, while a log must decode through to its best text,
    // so one cut short is kept.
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
            // The name alone decides here, because a save cut short can leave a partial file that
            // no content check would accept. The earlier writer's looser pattern needs the content
            // check as well.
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
        // exists() follows links and is false for a dangling one, so the link itself is tested
        // too.
        if (info.exists() || info.isSymLink())
            continue;
        QFile f(path);
        // QFile::rename does not overwrite an existing file. A failure ends the search at once,
        // since it usually comes from the file or folder and another number would not help.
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
        // Decoding goes into locals so that damage leaves `s` untouched. On failure o.error is
        // already set and o.problem stays None, which tells damaged contents from a file that was
        // refused.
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
    // The defaults must come before the loads, because loadLogRecords leaves these values alone
    // when a log is absent or damaged.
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
    // Damage shows up in two ways: the file cannot be read at all, which also gives a problem
    // code, or its bytes do not decode, which appendDetailLog reports. Both lead to the move
    // below; other append errors return with the file untouched.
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
        // An empty view stands for an absent log, so the new file is built without the damaged
        // bytes.
        res = appendDetailLog(QByteArrayView(), d, s);
    }

    // If this fails after a damaged log was moved, nothing is put back; asidePath still tells
    // where the old bytes are.
    if (!writeFileAtomically(path, res.fileBytes, &o.writeError))
        return o;
    o.written = true;
    o.count = res.count;
    *list = res.pastList;
    return o;
}

bool loadSetFile(SetValues &s, const QString &path)
{
    // The size limit makes a longer Set.dat acceptable: only its first kSetFileSize bytes are
    // read.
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
    // The bound turns -5 into 0 and 5000 into 1000. The result is ignored on purpose, since
    // `misses` keeps the texts read before any damage.
    readLogHeadMissTexts(f.data, qBound(0, maxLogSize, kMaxLogSizeLimit), misses);
    QByteArray text;
    // Without this test a drill without mistypes would add the letters of "NODATA" as if they had
    // been missed.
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
