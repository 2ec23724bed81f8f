#pragma once
// Shift-JIS (code page 932, Microsoft table) conversions. Record files and drill
// arrays hold Shift-JIS bytes; text is converted to QString only to be shown.
#include <QByteArray>
#include <QString>

namespace pelko {

// Decodes cp932 bytes. Half-width katakana (0xA1..0xDF) and ASCII map directly.
QString fromSjis(const QByteArray &bytes);
// Encodes to cp932. Characters that cp932 cannot hold set *ok to false (when given).
QByteArray toSjis(const QString &text, bool *ok = nullptr);
// Convenience for literals written in UTF-8 in the source.
QByteArray sjis(const char *utf8);

// The single byte a typed key stands for: ASCII is its own byte, a half-width
// katakana U+FF61..U+FF9F is 0xA1..0xDF, anything else typed is 0x3F ('?').
// Returns -1 when the text is not exactly one character (no character typed).
int keyTextToByte(const QString &text);

// The character shown for a single drill byte (ASCII or half-width katakana);
// 0 for any other byte.
constexpr char16_t byteToDisplayChar(unsigned char b)
{
    if (b >= 0xA1 && b <= 0xDF)
        return char16_t(0xFF61 + (b - 0xA1));
    return b < 0x80 ? char16_t(b) : char16_t(0);
}

// The same as a string: empty for a byte that shows nothing.
QString byteToDisplay(unsigned char b);

} // namespace pelko
