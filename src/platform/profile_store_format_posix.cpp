#include "platform/profile_store.h"

namespace pelko::profile {

// Qt's native format here is the INI file under XDG_CONFIG_HOME.
QSettings::Format storeFormat() { return QSettings::NativeFormat; }

} // namespace pelko::profile
