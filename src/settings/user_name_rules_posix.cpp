#include "settings/user_name_rules.h"

namespace pelko {

// A POSIX folder takes any name the shared checks let through.
bool systemRefusesName(const QString &) { return false; }

} // namespace pelko
