/*
 * Converts through Latin-1; encoding sets *ok to false whatever the text, even plain ASCII.
 */
#include "platform/sjis_without_codec.h"

namespace pelko {

QString fromSjisWithoutCodec(const QByteArray &bytes) { return QString::fromLatin1(bytes); }

QByteArray toSjisWithoutCodec(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    return text.toLatin1();
}

} // namespace pelko
