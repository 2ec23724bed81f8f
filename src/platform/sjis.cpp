#include "platform/sjis.h"

#include "platform/sjis_without_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pelko {

namespace {

constexpr const char *kCodec = "windows-31j";

// ASCII and half-width katakana are single bytes that map straight to Unicode; text
// made of them alone needs no code-page table (and keeps ICU off the start-up path).
bool singleByteOnly(const QByteArray &bytes)
{
    for (const char ch : bytes) {
        const unsigned char b = (unsigned char)ch;
        if (b >= 0x80 && (b < 0xA1 || b > 0xDF))
            return false;
    }
    return true;
}

} // namespace

QString fromSjis(const QByteArray &bytes)
{
    if (singleByteOnly(bytes)) {
        QString s;
        s.reserve(bytes.size());
        for (const char ch : bytes)
            s += byteToDisplay((unsigned char)ch);
        return s;
    }
    QStringDecoder dec(kCodec);
    if (!dec.isValid())
        return fromSjisWithoutCodec(bytes);
    return dec(bytes);
}

QByteArray toSjis(const QString &text, bool *ok)
{
    QByteArray direct;
    direct.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            direct += char(u);
        else if (u >= 0xFF61 && u <= 0xFF9F)
            direct += char(0xA1 + (u - 0xFF61));
        else
            break;
    }
    if (direct.size() == text.size()) {
        if (ok)
            *ok = true;
        return direct;
    }
    QStringEncoder enc(kCodec);
    if (!enc.isValid())
        return toSjisWithoutCodec(text, ok);
    QByteArray b = enc(text);
    if (ok)
        *ok = !enc.hasError();
    return b;
}

QByteArray sjis(const char *utf8)
{
    return toSjis(QString::fromUtf8(utf8));
}

int keyTextToByte(const QString &text)
{
    if (text.size() != 1)
        return -1;
    const char16_t c = text.at(0).unicode();
    if (c < 0x80)
        return c;
    if (c >= 0xFF61 && c <= 0xFF9F)
        return 0xA1 + (c - 0xFF61);
    return '?';
}

QString byteToDisplay(unsigned char b)
{
    const char16_t c = byteToDisplayChar(b);
    // Byte 0 is ASCII NUL, shown as itself; 0 from a byte of 0x80 and above is none.
    return c != 0 || b == 0 ? QString(QChar(c)) : QString();
}

} // namespace pelko
