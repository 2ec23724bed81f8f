#include "platform/sjis.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pelko {

namespace {
constexpr const char *kCodec = "windows-31j";
}

QString fromSjis(const QByteArray &bytes)
{
    QStringDecoder dec(kCodec);
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    QString s = dec(bytes);
    return s;
}

QByteArray toSjis(const QString &text, bool *ok)
{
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
