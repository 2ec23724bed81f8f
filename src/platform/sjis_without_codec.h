#pragma once
// Shift-JIS for a Qt that has no codec for it (one built without ICU): through
// the system's own code page 932 table on Windows (sjis_without_codec_win.cpp);
// elsewhere Qt always has the codec, and Latin-1 stands in (sjis_without_codec_posix.cpp).
#include <QByteArray>
#include <QString>

namespace pelko {

QString fromSjisWithoutCodec(const QByteArray &bytes);
// *ok (when given) is false when a character could not be held.
QByteArray toSjisWithoutCodec(const QString &text, bool *ok);

} // namespace pelko
