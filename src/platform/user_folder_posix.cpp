// The user folder made with mkdir itself, so that the system's own reason tells
// a name too long or refused from a data root that cannot take it.
#include "platform/user_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pelko {

namespace {

UserFolder problem(FolderProblem p, const QString &path, const QString &reason = QString())
{
    return UserFolder{p, path, reason};
}

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

long nameMax(const QByteArray &root)
{
    errno = 0;
    const long n = ::pathconf(root.constData(), _PC_NAME_MAX);
    return n > 0 ? n : 255;
}

} // namespace

UserFolder makeUserFolder(const QString &root, const QString &name)
{
    const QString folder = root + QLatin1Char('/') + name;
    const QFileInfo rootInfo(root);
    if (rootInfo.exists() && !rootInfo.isDir())
        return problem(FolderProblem::RootUnusable, root, systemError(ENOTDIR));
    if (!rootInfo.exists()) {
        // The root's own parents are made the usual way; the last step tells why.
        QDir().mkpath(QFileInfo(root).absolutePath());
        if (::mkdir(QFile::encodeName(root).constData(), 0777) != 0 && errno != EEXIST)
            return problem(FolderProblem::RootUnusable, root, systemError(errno));
    }
    const QByteArray rootName = QFile::encodeName(root);
    const QByteArray folderName = QFile::encodeName(folder);
    if (QFile::encodeName(name).size() > nameMax(rootName))
        return problem(FolderProblem::NameTooLong, folder, systemError(ENAMETOOLONG));
    if (::mkdir(folderName.constData(), 0777) == 0)
        return problem(FolderProblem::None, folder);
    const int err = errno;
    struct stat st{};
    if (err == EEXIST) {
        // stat follows a link: a user folder moved elsewhere and linked back works.
        if (::stat(folderName.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return problem(FolderProblem::None, folder);
        return problem(FolderProblem::NameTaken, folder);
    }
    switch (err) {
    case ENAMETOOLONG: return problem(FolderProblem::NameTooLong, folder, systemError(err));
    case EINVAL:
    case EILSEQ: return problem(FolderProblem::NameRefused, folder, systemError(err));
    }
    return problem(FolderProblem::RootUnusable, root, systemError(err));
}

} // namespace pelko
