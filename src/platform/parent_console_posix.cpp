#include "platform/parent_console.h"

namespace pelko {

void useParentConsole() {}

} // namespace pelko
