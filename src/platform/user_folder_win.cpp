// The user folder made through Qt's file calls; a name past 255 characters, the
// longest Windows takes, is told apart as too long.
#include "platform/user_folder.h"

#include <QDir>
#include <QFileInfo>

namespace pelko {

namespace {

UserFolder problem(FolderProblem p, const QString &path, const QString &reason = QString())
{
    return UserFolder{p, path, reason};
}

} // namespace

UserFolder makeUserFolder(const QString &root, const QString &name)
{
    const QString folder = root + QLatin1Char('/') + name;
    const QFileInfo rootInfo(root);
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
    return problem(name.size() > 255 ? FolderProblem::NameTooLong : FolderProblem::NameRefused, folder);
}

} // namespace pelko
