/*
 * Leaves stdout and stderr alone when stdout already has a handle; otherwise reopens both on the
 * parent's console, if there is one.
 */
#include "platform/parent_console.h"

#include <cstdio>
#include <windows.h>

namespace pelko {

void useParentConsole()
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE)
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
}

} // namespace pelko
