#include "platform/sjis.h"

#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace pelko {

namespace {
constexpr const char *kCodec = "windows-31j";
}

#ifdef Q_OS_WIN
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

QString decodeCp932(const QByteArray &bytes)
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

QByteArray encodeCp932(const QString &text, bool *ok)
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

} // namespace
#endif

namespace {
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
#ifdef Q_OS_WIN
    if (!QStringDecoder(kCodec).isValid())
        return decodeCp932(bytes);
#endif
    QStringDecoder dec(kCodec);
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    QString s = dec(bytes);
    return s;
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
#ifdef Q_OS_WIN
    if (!QStringEncoder(kCodec).isValid())
        return encodeCp932(text, ok);
#endif
    QStringEncoder enc(kCodec);
    if (!enc.isValid()) {
        if (ok)
            *ok = false;
        return text.toLatin1();
    }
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
    if (b >= 0xA1 && b <= 0xDF)
        return QString(QChar(char16_t(0xFF61 + (b - 0xA1))));
    if (b < 0x80)
        return QString(QChar(char16_t(b)));
    return QString();
}

} // namespace pelko
