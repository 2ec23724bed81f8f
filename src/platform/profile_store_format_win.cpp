#include "platform/profile_store.h"

namespace pelko::profile {

// On Windows too the profile is a file, Rindel/Pelko.ini in the roaming application
// data folder rather than the registry, so that it moves with the records and a
// test can give it a folder of its own through XDG_CONFIG_HOME, as on Linux.
QSettings::Format storeFormat()
{
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!home.isEmpty())
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home);
    return QSettings::IniFormat;
}

} // namespace pelko::profile
