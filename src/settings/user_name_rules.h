#pragma once
// Which user names can name a user folder.
#include <QString>

namespace pelko {

enum class NameCheck {
    Ok,
    Empty,        // nothing typed
    Refused,      // one of \/:,;*?"<>|
    Unsafe,       // ".", "..", leading or trailing blank, control characters
};

// The eleven refused characters, in the order the message lists them.
QString refusedNameChars();
NameCheck checkUserName(const QString &name);
// The message for a failed check (empty for Ok).
QString nameCheckMessage(NameCheck c);

} // namespace pelko
