#pragma once
// Half-width katakana of the drills and their keys on the JIS kana layout.
// All characters are single Shift-JIS bytes.
#include <QByteArray>

namespace pelko::kana {

// The 46 kana of the kana drill: 0xB1..0xDC, then 0xA6 (ｦ), then 0xDD (ﾝ).
const QByteArray &drillKana();
// The unshifted key that carries a kana, or 0 when the byte is not one of the 46.
unsigned char keyOfKana(unsigned char kana);
// The kana on a key (45 keys; the key '0' gives ﾜ), or 0 for a key outside the table.
unsigned char kanaOfKey(unsigned char key);

} // namespace pelko::kana
