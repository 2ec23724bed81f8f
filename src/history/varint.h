#pragma once
// The integers of the history's compact stored forms (key_figures.h,
// drill_pack.h): LEB128, signed ones zig-zag; texts as their length and UTF-8.
#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <limits>

namespace pelko::history::varint {

inline void putUnsigned(QByteArray &out, quint64 v)
{
    while (v >= 0x80) {
        out += char((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += char(v);
}

inline void putSigned(QByteArray &out, qint64 v)
{
    putUnsigned(out, (quint64(v) << 1) ^ quint64(v >> 63));
}

inline void putText(QByteArray &out, QByteArrayView utf8)
{
    putUnsigned(out, quint64(utf8.size()));
    out.append(utf8.data(), utf8.size());
}

// Reads what the put functions wrote; each read is false at the end of the
// bytes or on a value that does not fit.
class Reader
{
public:
    explicit Reader(QByteArrayView b) : p(b.data()), end(b.data() + b.size()) {}

    bool atEnd() const { return p == end; }
    bool unsignedValue(quint64 *v)
    {
        quint64 r = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p == end)
                return false;
            const auto byte = static_cast<unsigned char>(*p++);
            r |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80)) {
                *v = r;
                return true;
            }
        }
        return false;
    }
    // An unsigned value that fits a qint64.
    bool count(qint64 *v)
    {
        quint64 u = 0;
        if (!unsignedValue(&u) || u > quint64(std::numeric_limits<qint64>::max()))
            return false;
        *v = qint64(u);
        return true;
    }
    bool signedValue(qint64 *v)
    {
        quint64 u = 0;
        if (!unsignedValue(&u))
            return false;
        *v = qint64(u >> 1) ^ -qint64(u & 1);
        return true;
    }
    // A signed value that fits an int.
    bool intValue(int *v)
    {
        qint64 s = 0;
        if (!signedValue(&s) || s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max())
            return false;
        *v = int(s);
        return true;
    }
    bool text(QByteArrayView *t)
    {
        quint64 n = 0;
        if (!unsignedValue(&n) || n > quint64(end - p))
            return false;
        *t = QByteArrayView(p, qsizetype(n));
        p += n;
        return true;
    }
    // n bytes as they are.
    bool bytes(char *out, qsizetype n)
    {
        if (end - p < n)
            return false;
        std::copy(p, p + n, out);
        p += n;
        return true;
    }

private:
    const char *p;
    const char *end;
};

} // namespace pelko::history::varint
