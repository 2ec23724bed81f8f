// The record files' access on POSIX systems: stat, open and rename by hand, so
// that a FIFO is never waited on and a link is replaced rather than written through.
#include "records/file_refusal.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pelko::records {

using detail::failed;
using detail::tooLargeError;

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

} // namespace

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

} // namespace pelko::records
