/*
 * On Windows, adds the device name and trailing dot rules.
 */
#include "settings/user_name_rules.h"

namespace pelko {

bool systemRefusesName(const QString &name) { return windowsRefusesName(name); }

} // namespace pelko
