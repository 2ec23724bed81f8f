#pragma once
// The keystrokes of one drill as the compact JSON text the store keeps:
// [[position,"asked","display","typed",ms],...]. The reader is written for this
// shape alone (and is fast on it); anything else is rejected.
#include "history/history_types.h"

#include <QByteArray>
#include <QList>

namespace pelko::history {

// Appends `s` as a JSON string (UTF-8, quotes, backslashes and control characters escaped).
void appendJsonString(QByteArray &out, const QString &s);

// One keystroke's fields in their stored order (position, asked, display, typed,
// ms since the start), comma-separated; `text` appends each text field in the
// caller's encoding.
template <class AppendText>
void appendKeystrokeFields(QByteArray &out, const KeystrokeRow &k, AppendText text)
{
    out += QByteArray::number(k.position);
    out += ',';
    text(out, k.asked);
    out += ',';
    text(out, k.display);
    out += ',';
    text(out, k.typed);
    out += ',';
    out += QByteArray::number(k.msSinceStart);
}

QByteArray encodeKeystrokes(const QList<KeystrokeRow> &keys);
// False (and *out cleared) when the text is not of that shape.
bool decodeKeystrokes(const QByteArray &json, QList<KeystrokeRow> *out);

} // namespace pelko::history
