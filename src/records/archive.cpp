/*
 * Reads and writes little-endian integers, strings with a length prefix and lists with a count
 * prefix. The Reader steps m_Pos through m_Data and checks what remains before taking bytes; the
 * first failure is kept in m_Error and ends the reading. Strings come out as bytes, with UTF-16
 * ones turned into Shift-JIS on the way. The Writer uses the shortest prefix that fits, and its
 * size functions count the same bytes without writing them.
 */
#include "records/archive.h"

#include "platform/sjis.h"

#include <QStringEncoder>

namespace pelko::archive {

namespace {

// In the place of a 16-bit length this says that the string is UTF-16, so it cannot stand for a
// plain length.
constexpr quint16 kWideMarker = 0xFFFE;

// UTF-16 text in Shift-JIS; a character that has no Shift-JIS form becomes '?'.
QByteArray wideToSjis(const QString &text)
{
    bool ok = false;
    QByteArray whole = toSjis(text, &ok);
    if (ok)
        return whole;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is converted as one character, so an unmappable one gives a single '?'
        // and not two.
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()
                             && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        bool charOk = false;
        const QByteArray b = toSjis(text.mid(i, n), &charOk);
        out += (charOk && !b.isEmpty()) ? b : QByteArray("?");
        i += n;
    }
    return out;
}

} // namespace

// Keeps the first message, with the position where the failed read stood, and jumps to the end.
// Returns false so that callers can return its result directly.
bool Reader::fail(const QString &what)
{
    if (m_Error.isEmpty())
        m_Error = QStringLiteral("%1 at byte %2").arg(what).arg(m_Pos);
    m_Pos = m_Data.size();
    return false;
}

bool Reader::readU8(quint8 &v)
{
    if (!ok())
        return false;
    if (remaining() < 1)
        return fail(QStringLiteral("unexpected end of data"));
    v = quint8(m_Data[m_Pos]);
    m_Pos += 1;
    return true;
}

bool Reader::readU16(quint16 &v)
{
    if (!ok())
        return false;
    if (remaining() < 2)
        return fail(QStringLiteral("unexpected end of data"));
    const auto *p = reinterpret_cast<const unsigned char *>(m_Data.data() + m_Pos);
    v = quint16(p[0] | (p[1] << 8));
    m_Pos += 2;
    return true;
}

bool Reader::readU32(quint32 &v)
{
    if (!ok())
        return false;
    if (remaining() < 4)
        return fail(QStringLiteral("unexpected end of data"));
    const auto *p = reinterpret_cast<const unsigned char *>(m_Data.data() + m_Pos);
    // Each byte is widened before the shift; as an int, a high byte of 0x80 or more would not fit
    // after shifting by 24.
    v = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
    m_Pos += 4;
    return true;
}

bool Reader::readInt32(qint32 &value)
{
    quint32 u = 0;
    if (!readU32(u))
        return false;
    value = qint32(u);
    return true;
}

// The prefix grows in steps: 05 is 5, FF 2C 01 is 300, and FF FF FF is followed by four length
// bytes. FF FE FF 03 is a UTF-16 string of 3 units. `shortest` is true only when writeString()
// would write the same prefix; FF C8 00 for 200 leaves it false.
bool Reader::readLength(quint64 &length, bool &wide, bool &shortest)
{
    wide = false;
    shortest = false;
    quint8 b = 0;
    if (!readU8(b))
        return false;
    if (b < 0xFF) {
        length = b;
        shortest = true;
        return true;
    }
    quint16 w = 0;
    if (!readU16(w))
        return false;
    if (w == kWideMarker) {
        // The UTF-16 form: the length follows again, short form first.
        wide = true;
        if (!readU8(b))
            return false;
        if (b < 0xFF) {
            length = b;
            return true;
        }
        if (!readU16(w))
            return false;
    }
    if (w < 0xFFFF) {
        length = w;
        shortest = !wide && w >= 0xFF;
        return true;
    }
    quint32 d = 0;
    if (!readU32(d))
        return false;
    length = d;
    // From 0xFFFE and not 0xFFFF, because the 16-bit form cannot hold the marker's value.
    shortest = !wide && d >= 0xFFFE;
    return true;
}

// A null `text` skips the string but still checks its length and moves past it.
bool Reader::readStringBody(QByteArray *text, bool *shortest)
{
    quint64 length = 0;
    bool wide = false;
    bool minimal = false;
    if (!readLength(length, wide, minimal))
        return false;
    // Only ever lowered here, so one flag, set to true beforehand, can gather the answer for a
    // whole list.
    if (shortest && !minimal)
        *shortest = false;
    // A wide length counts 16-bit units. In 64 bits the doubling cannot overflow, and the check
    // comes before any memory is taken.
    const quint64 bytes = wide ? length * 2 : length;
    if (bytes > quint64(remaining()))
        return fail(QStringLiteral("string of %1 bytes runs past the end").arg(bytes));
    const char *p = m_Data.data() + m_Pos;
    m_Pos += qsizetype(bytes);
    if (!text)
        return true;
    if (!wide) {
        *text = QByteArray(p, qsizetype(bytes));
        return true;
    }
    QString s(qsizetype(length), Qt::Uninitialized);
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    for (qsizetype i = 0; i < qsizetype(length); ++i)
        s[i] = QChar(char16_t(u[2 * i] | (u[2 * i + 1] << 8)));
    *text = wideToSjis(s);
    return true;
}

bool Reader::readString(QByteArray &text) { return readStringBody(&text, nullptr); }

bool Reader::skipString(bool *shortest)
{
    if (shortest)
        *shortest = true;
    return readStringBody(nullptr, shortest);
}

bool Reader::readCount(quint32 &count, bool &shortest)
{
    quint16 w = 0;
    if (!readU16(w))
        return false;
    // Counts have no UTF-16 marker, so 0xFFFE is an ordinary count and only 0xFFFF leads to the
    // 32-bit form.
    if (w < 0xFFFF) {
        count = w;
        shortest = true;
    } else if (!readU32(count)) {
        return false;
    } else {
        shortest = count >= 0xFFFF;
    }
    // Every string takes at least its one-byte prefix.
    if (quint64(count) > quint64(remaining()))
        return fail(QStringLiteral("list of %1 strings cannot fit in the rest of the data").arg(count));
    return true;
}

bool Reader::readStringList(QList<QByteArray> &list)
{
    list.clear();
    quint32 count = 0;
    bool shortest = false;
    if (!readCount(count, shortest))
        return false;
    // Reserve no more than a record of a drill needs; a larger list grows as it is read.
    list.reserve(qMin<qsizetype>(count, 128));
    for (quint32 i = 0; i < count; ++i) {
        QByteArray s;
        if (!readString(s)) {
            // A list that fails midway is handed back empty, not in part.
            list.clear();
            return false;
        }
        list.append(std::move(s));
    }
    return true;
}

bool Reader::skipStringList(bool *shortest)
{
    quint32 count = 0;
    bool minimal = false;
    if (!readCount(count, minimal))
        return false;
    if (shortest)
        *shortest = minimal;
    for (quint32 i = 0; i < count; ++i) {
        if (!readStringBody(nullptr, shortest))
            return false;
    }
    return true;
}

// `back` counts from 1 at the last item: in a list of 5, 1 means index 4 and 5 means index 0. With
// 0 or 6, `present` is false and `text` empty. The whole list is read in each case, so the
// position ends behind it.
bool Reader::readListItemFromEnd(quint32 back, QByteArray &text, bool &present)
{
    present = false;
    quint32 count = 0;
    bool minimal = false;
    if (!readCount(count, minimal))
        return false;
    QByteArray item;
    for (quint32 i = 0; i < count; ++i) {
        // The range test comes first, as count - back is unsigned and would wrap for a larger
        // `back`.
        const bool wanted = back >= 1 && back <= count && i == count - back;
        if (!readStringBody(wanted ? &item : nullptr, nullptr))
            return false;
    }
    present = back >= 1 && back <= count;
    text = std::move(item);
    return true;
}

void Writer::writeU16(quint16 v)
{
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    m_Out.append(b, 2);
}

void Writer::writeU32(quint32 v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    m_Out.append(b, 4);
}

void Writer::writeInt32(qint32 value) { writeU32(quint32(value)); }

void Writer::writeString(const QByteArray &text)
{
    const qsizetype n = text.size();
    if (n < 0xFF) {
        m_Out.append(char(n));
    } else if (n < 0xFFFE) {
        m_Out.append(char(0xFF));
        writeU16(quint16(n));
    } else {
        m_Out.append(char(0xFF));
        writeU16(0xFFFF);
        writeU32(quint32(n));
    }
    m_Out.append(text);
}

void Writer::writeStringList(const QList<QByteArray> &list)
{
    const qsizetype n = list.size();
    if (n < 0xFFFF) {
        writeU16(quint16(n));
    } else {
        writeU16(0xFFFF);
        writeU32(quint32(n));
    }
    for (const QByteArray &s : list)
        writeString(s);
}

// The limits must stay the same as in writeString(): 254 bytes take 255, 300 take 303 and 65534
// take 65541.
qsizetype Writer::stringSize(const QByteArray &text)
{
    const qsizetype n = text.size();
    return n + (n < 0xFF ? 1 : n < 0xFFFE ? 3 : 7);
}

qsizetype Writer::stringListSize(const QList<QByteArray> &list)
{
    qsizetype size = list.size() < 0xFFFF ? 2 : 6;
    for (const QByteArray &s : list)
        size += stringSize(s);
    return size;
}

} // namespace pelko::archive
