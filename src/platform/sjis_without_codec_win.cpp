#include "platform/sjis_without_codec.h"

#include "platform/sjis.h"

#include <windows.h>

namespace pelko {

// A Qt without ICU has no Shift-JIS codec; Windows' own code page 932 table
// converts instead. The conversion is done a character at a time so that bad
// input gives what the ICU codec gives elsewhere: U+001A for a byte that cannot
// start a character or a lead byte without a trail byte (the byte after it is
// read again), U+FFFD for a well-formed pair the table lacks, nothing for a lead
// byte at the very end; and on encoding 0xFC 0xFC for each character cp932
// cannot hold.
namespace {

constexpr UINT kCodePage = 932;

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

} // namespace

QString fromSjisWithoutCodec(const QByteArray &bytes)
{
    QString s;
    s.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = (unsigned char)bytes[i];
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
            s += byteToDisplay(b);
            continue;
        }
        if (!isLeadByte(b)) {
            s += QChar(0x1A);
            continue;
        }
        if (i + 1 == n)
            break;
        const unsigned char t = (unsigned char)bytes[i + 1];
        if (!isTrailByte(t)) {
            s += QChar(0x1A);
            continue;
        }
        wchar_t out[2];
        const int got = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.constData() + i, 2, out, 2);
        if (got == 1)
            s += QChar(char16_t(out[0]));
        else
            s += QChar(QChar::ReplacementCharacter);
        ++i;
    }
    return s;
}

QByteArray toSjisWithoutCodec(const QString &text, bool *ok)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    bool all = true;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            continue;
        }
        if (c.isHighSurrogate()) {
            if (i + 1 == n) // a lone high surrogate at the end waits for its pair: nothing
                break;
            if (text.at(i + 1).isLowSurrogate())
                ++i; // no character beyond the BMP is in cp932
            out += "\xFC\xFC";
            all = false;
            continue;
        }
        char buf[4];
        BOOL usedDefault = FALSE;
        const wchar_t w = wchar_t(c.unicode());
        const int got = c.isLowSurrogate()
                            ? 0
                            : WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &w, 1, buf, sizeof buf,
                                                  nullptr, &usedDefault);
        if (got <= 0 || usedDefault) {
            out += "\xFC\xFC";
            all = false;
        } else {
            out.append(buf, got);
        }
    }
    if (ok)
        *ok = all;
    return out;
}

} // namespace pelko
