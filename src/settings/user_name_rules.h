#pragma once
// Which user names can name a user folder.
#include <QString>

namespace pelko {

enum class NameCheck {
    Ok,
    Empty,        // nothing typed
    Refused,      // one of \/:,;*?"<>|
    Unsafe,       // ".", "..", leading or trailing blank, control characters; on Windows
                  // also a device name (CON, NUL, COM1, ...) and a trailing dot
};

// The eleven refused characters, in the order the message lists them.
QString refusedNameChars();
NameCheck checkUserName(const QString &name);
// True for a name Windows cannot give a folder although every character is
// allowed: a device name (CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, in any case,
// also with an extension or trailing blanks, "nul.txt") or a name ending in a dot.
bool windowsRefusesName(const QString &name);
// What this system adds to the checks above: windowsRefusesName on Windows,
// nothing elsewhere.
bool systemRefusesName(const QString &name);
// The message for a failed check (empty for Ok).
QString nameCheckMessage(NameCheck c);

} // namespace pelko
