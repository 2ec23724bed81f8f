/*
 * Builds the paths by joining strings onto dataRoot(), which reads the environment again at each
 * call; no folder is created here.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pelko {

QString dataRoot()
{
    const QByteArray env = qgetenv("PELKO_DATA_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(env));
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString userFolder(const QString &userName)
{
    // An empty userName gives the data root with a trailing slash.
    return dataRoot() + QLatin1Char('/') + userName;
}

QString userFilePath(const QString &userName, const QString &fileName)
{
    return userFolder(userName) + QLatin1Char('/') + fileName;
}

bool pathExists(const QString &path)
{
    return QFileInfo::exists(path);
}

} // namespace pelko
