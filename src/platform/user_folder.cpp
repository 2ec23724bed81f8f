/*
 * Makes the root if needed, then the user's folder in it, and sorts the outcome into a
 * FolderProblem. On Unix the errno of mkdir tells the causes apart; elsewhere the path is examined
 * before mkdir, and a failure is judged by the name's length. A folder that already exists counts
 * as success, returned through problem() with None.
 */
#include "platform/user_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pelko {

namespace {

UserFolder problem(FolderProblem p, const QString &path, const QString &reason = QString())
{
    return UserFolder{p, path, reason};
}

#ifdef Q_OS_UNIX
QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

long nameMax(const QByteArray &root)
{
    errno = 0;
    const long n = ::pathconf(root.constData(), _PC_NAME_MAX);
    // pathconf gives -1 both on an error and when there is no limit; 255 serves for both.
    return n > 0 ? n : 255;
}
#endif

} // namespace

UserFolder makeUserFolder(const QString &root, const QString &name)
{
    const QString folder = root + QLatin1Char('/') + name;
    const QFileInfo rootInfo(root);
#ifdef Q_OS_UNIX
    if (rootInfo.exists() && !rootInfo.isDir())
        return problem(FolderProblem::RootUnusable, root, systemError(ENOTDIR));
    if (!rootInfo.exists()) {
        // The root's own parents are made the usual way; the last step tells why.
        QDir().mkpath(QFileInfo(root).absolutePath());
        // EEXIST passes, since another process may have made the root after the check; if it is no
        // folder, the next mkdir fails and reports it.
        if (::mkdir(QFile::encodeName(root).constData(), 0777) != 0 && errno != EEXIST)
            return problem(FolderProblem::RootUnusable, root, systemError(errno));
    }
    const QByteArray rootName = QFile::encodeName(root);
    const QByteArray folderName = QFile::encodeName(folder);
    // The limit counts encoded bytes, not characters: in UTF-8, 100 kana take 300 bytes and exceed
    // a limit of 255.
    if (QFile::encodeName(name).size() > nameMax(rootName))
        return problem(FolderProblem::NameTooLong, folder, systemError(ENAMETOOLONG));
    if (::mkdir(folderName.constData(), 0777) == 0)
        return problem(FolderProblem::None, folder);
    // Saved before stat(), which may overwrite errno.
    const int err = errno;
    struct stat st{};
    if (err == EEXIST) {
        // stat follows a link: a user folder moved elsewhere and linked back works.
        if (::stat(folderName.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return problem(FolderProblem::None, folder);
        // A dangling link ends here too: mkdir reports EEXIST, but stat finds no target.
        return problem(FolderProblem::NameTaken, folder);
    }
    switch (err) {
    case ENAMETOOLONG: return problem(FolderProblem::NameTooLong, folder, systemError(err));
    case EINVAL:
    case EILSEQ: return problem(FolderProblem::NameRefused, folder, systemError(err));
    }
    // Other errors, such as EACCES or ENOSPC, count against the root, so its path is returned
    // instead of the folder's.
    return problem(FolderProblem::RootUnusable, root, systemError(err));
#else
    if (rootInfo.exists() && !rootInfo.isDir())
        return problem(FolderProblem::RootUnusable, root, QStringLiteral("not a folder"));
    if (!rootInfo.exists() && !QDir().mkpath(root)) {
        const QString reason = qt_error_string(-1); // the system's last error
        return problem(FolderProblem::RootUnusable, root,
                       reason.isEmpty() ? QStringLiteral("cannot be made") : reason);
    }
    const QFileInfo info(folder);
    if (info.isDir())
        return problem(FolderProblem::None, folder);
    if (info.exists())
        return problem(FolderProblem::NameTaken, folder);
    if (QDir(root).mkdir(name))
        return problem(FolderProblem::None, folder);
    // QDir::mkdir returns only true or false, so the length decides: 256 UTF-16 units give
    // NameTooLong, 255 give NameRefused.
    return problem(name.size() > 255 ? FolderProblem::NameTooLong : FolderProblem::NameRefused, folder);
#endif
}

} // namespace pelko
