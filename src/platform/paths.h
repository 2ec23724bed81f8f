#pragma once
// Where the user folders live. The data root is $PELKO_DATA_DIR when set, else the
// platform's per-user application data folder.
#include <QString>

namespace pelko {

QString dataRoot();
// The folder of one user: data root + "/" + name (no trailing separator).
QString userFolder(const QString &userName);
// A file inside the user's folder.
QString userFilePath(const QString &userName, const QString &fileName);
// True when something exists at exactly this path.
bool pathExists(const QString &path);

} // namespace pelko
