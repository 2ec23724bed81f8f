/*
 * Writes a drill's keystrokes as JSON text and reads them back with a small hand-written parser.
 * The encoder leaves the field order to appendKeystrokeFields and the text fields to
 * appendJsonString; the decoder drives a Reader through the same order, moving one cursor forward
 * and skipping white space before each token. A failed read ends the decoding, and the rows read
 * so far are dropped. Repeated short texts share one QString, from the key table or from a pool
 * that lives as long as the Reader, which is one decode call.
 */
#include "history/keystroke_codec.h"

#include <QHash>
#include <limits>

namespace pelko::history {

namespace {

class Reader
{
public:
    // Keeps only pointers into the array, which must outlive the Reader and stay unchanged.
    explicit Reader(const QByteArray &t) : p(t.constData()), end(t.constData() + t.size()) {}

    void skipSpace()
    {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }
    bool take(char c)
    {
        skipSpace();
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    bool atEnd()
    {
        skipSpace();
        return p == end;
    }
    bool integer(qint64 *v)
    {
        skipSpace();
        bool negative = false;
        if (p < end && *p == '-') {
            negative = true;
            ++p;
        }
        const char *start = p;
        qint64 n = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            // Checked before the multiplication, so that n * 10 + 9 still fits a qint64 and the
            // next step cannot overflow.
            if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
                return false;
            n = n * 10 + (*p - '0');
            ++p;
        }
        if (p == start)
            return false;
        *v = negative ? -n : n;
        return true;
    }
    bool string(QString *s)
    {
        if (!take('"'))
            return false;
        const char *start = p;
        bool plain = true;
        while (p < end && *p != '"') {
            // The byte after a backslash is stepped over, so an escaped quote does not end the
            // text. A backslash as the very last byte fails.
            if (*p == '\\') {
                plain = false;
                if (++p == end)
                    return false;
            }
            ++p;
        }
        if (p == end)
            return false;
        const QByteArrayView raw(start, p - start);
        ++p;
        if (plain) {
            *s = intern(raw);
            return true;
        }
        return unescape(raw, s);
    }

private:
    // Keys repeat all through a history: share one QString per distinct short key.
    // The keys of the byte drills (ASCII, half-width katakana) come from a table.
    QString intern(QByteArrayView raw)
    {
        const auto b0 = raw.size() > 0 ? static_cast<unsigned char>(raw[0]) : 0;
        if (raw.size() == 1 && b0 < 0x80)
            return sharedKeyText(b0);
        if (raw.size() == 3 && b0 == 0xEF) {
            // U+FF61..U+FF9F: EF BD A1..BF, EF BE 80..9F.
            const auto b1 = static_cast<unsigned char>(raw[1]), b2 = static_cast<unsigned char>(raw[2]);
            // The shared table goes by drill byte: EF BD B1 (U+FF71) is 0xB1, and EF BE 80
            // (U+FF80) carries on at 0xC0.
            if (b1 == 0xBD && b2 >= 0xA1 && b2 <= 0xBF)
                return sharedKeyText(static_cast<unsigned char>(0xA1 + (b2 - 0xA1)));
            if (b1 == 0xBE && b2 >= 0x80 && b2 <= 0x9F)
                return sharedKeyText(static_cast<unsigned char>(0xC0 + (b2 - 0x80)));
        }
        if (raw.size() > 7)
            return QString::fromUtf8(raw);
        // Up to seven bytes fit below the top byte, which takes the length: "ka" becomes 0x6B61
        // with 2 on top. The length keeps apart texts that differ only in leading zero bytes.
        quint64 code = 0;
        for (char c : raw)
            code = (code << 8) | static_cast<unsigned char>(c);
        code |= quint64(raw.size()) << 56;
        auto it = pool.constFind(code);
        if (it != pool.constEnd())
            return it.value();
        return *pool.insert(code, QString::fromUtf8(raw));
    }
    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    static bool unescape(QByteArrayView raw, QString *s)
    {
        QByteArray bytes;
        QString out;
        auto flush = [&] {
            out += QString::fromUtf8(bytes);
            bytes.clear();
        };
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (c != '\\') {
                bytes += c;
                continue;
            }
            // string() has made sure that a byte follows each escaping backslash, so this index
            // stays within raw.
            const char e = raw[++i];
            switch (e) {
            case '"': case '\\': case '/': bytes += e; break;
            case 'b': bytes += '\b'; break;
            case 'f': bytes += '\f'; break;
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'u': {
                if (i + 4 >= raw.size())
                    return false;
                int v = 0;
                for (int k = 1; k <= 4; ++k) {
                    const int h = hexValue(raw[i + k]);
                    if (h < 0)
                        return false;
                    v = v * 16 + h;
                }
                i += 4;
                // The bytes gathered so far go out first to keep the order. The escape adds one
                // UTF-16 unit, so a surrogate pair arrives as two escapes in a row.
                flush();
                out += QChar(char16_t(v));
                break;
            }
            default: return false;
            }
        }
        flush();
        *s = out;
        return true;
    }

    const char *p;
    const char *end;
    QHash<quint64, QString> pool;
};

} // namespace

void appendJsonString(QByteArray &out, const QString &s)
{
    out += '"';
    const QByteArray u = s.toUtf8();
    for (char c : u) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

QByteArray encodeKeystrokes(const QList<KeystrokeRow> &keys)
{
    QByteArray out;
    out.reserve(keys.size() * 24 + 2);
    out += '[';
    bool first = true;
    for (const KeystrokeRow &k : keys) {
        if (!first)
            out += ',';
        first = false;
        out += '[';
        appendKeystrokeFields(out, k, appendJsonString);
        out += ']';
    }
    out += ']';
    return out;
}

bool decodeKeystrokes(const QByteArray &json, QList<KeystrokeRow> *out)
{
    out->clear();
    Reader r(json);
    auto fail = [out] {
        out->clear();
        return false;
    };
    if (!r.take('['))
        return fail();
    // An empty list is read here, because the loop below expects at least one keystroke and, after
    // each comma, another; a trailing comma is therefore rejected.
    if (r.take(']'))
        return r.atEnd() ? true : fail();
    out->reserve(100);
    do {
        // Filled in place: a long history has a million of these.
        KeystrokeRow &k = out->emplaceBack();
        qint64 position = 0;
        // The reads run left to right in the order of the fields, and position is checked before
        // it is narrowed to int.
        if (!r.take('[') || !r.integer(&position) || position < 0 || position > std::numeric_limits<int>::max()
            || !r.take(',') || !r.string(&k.asked) || !r.take(',') || !r.string(&k.display)
            || !r.take(',') || !r.string(&k.typed) || !r.take(',') || !r.integer(&k.msSinceStart)
            || !r.take(']'))
            return fail();
        k.position = int(position);
    } while (r.take(','));
    if (!r.take(']') || !r.atEnd())
        return fail();
    return true;
}

} // namespace pelko::history
