/*
 * Sums per-key typing figures from keystrokes or from packed bytes, and gives the sum back as a
 * table or as packed bytes. Both add functions find a key's record through keyOf, which creates it
 * on first sight, and feed hit times to addTime; keyStats and stored read the times back through
 * eachTime in rising order. Packed input goes through walk twice, first to check it and then to
 * add it. The records are owned by m_Keys while the two hashes hold plain pointers to them, so the
 * three must be moved and cleared together.
 */
#include "history/key_figures.h"

#include "history/varint.h"

#include <algorithm>
#include <limits>

namespace pelko::history {

namespace {

using varint::putSigned;
using varint::putText;
using varint::putUnsigned;
using varint::Reader;

// Hit times below this many ms are counted in a plain array; the rare longer
// (or, from an imported clock that stepped back, negative) ones in a map.
constexpr qint64 kDenseMs = 2048;
// A key with fewer distinct times than this keeps them all in the map.
constexpr size_t kMapOnly = 48;

// Walks stored figures, calling the visitor's key(text, asked, misses),
// instead(text, count) and time(ms, count) in order. False when the bytes are
// not of that shape (the visitor may have seen part of them).
template <class Visitor>
bool walk(QByteArrayView stored, Visitor &&v)
{
    Reader r(stored);
    if (r.atEnd())
        return true; // a drill without keystrokes
    qint64 keys = 0;
    if (!r.count(&keys))
        return false;
    // The counts come from the bytes themselves, so nothing is reserved by them: one that is too
    // large ends in a failed read when the bytes run out.
    for (qint64 k = 0; k < keys; ++k) {
        QByteArrayView text;
        qint64 asked = 0, misses = 0, mixUps = 0, times = 0;
        if (!r.text(&text) || !r.count(&asked) || !r.count(&misses) || !r.count(&mixUps))
            return false;
        v.key(text, asked, misses);
        for (qint64 i = 0; i < mixUps; ++i) {
            QByteArrayView typed;
            qint64 n = 0;
            if (!r.text(&typed) || !r.count(&n))
                return false;
            v.instead(typed, n);
        }
        if (!r.count(&times))
            return false;
        // Restarts for each key, since its first time is stored as the difference from 0: steps
        // 120, 30, 250 give 120, 150, 400 ms.
        qint64 ms = 0;
        for (qint64 i = 0; i < times; ++i) {
            qint64 step = 0, n = 0;
            if (!r.signedValue(&step) || !r.count(&n))
                return false;
            ms += step;
            v.time(ms, n);
        }
    }
    return r.atEnd();
}

} // namespace

struct KeyFigureSum::Key
{
    QByteArray text; // UTF-8
    qint64 asked = 0;
    qint64 misses = 0;
    QHash<QByteArray, qint64> instead;
    // Counts of each ms in [0, kDenseMs) once a key has many times; until then,
    // and for the times outside that range, a map.
    std::vector<qint64> dense;
    qint64 denseLow = kDenseMs, denseHigh = -1; // the part of `dense` in use
    std::map<qint64, qint64> other;
    qint64 timed = 0;

    void addTime(qint64 ms, qint64 n)
    {
        timed += n;
        const bool inRange = ms >= 0 && ms < kDenseMs;
        // Once the map holds 48 distinct times, the next one in range moves the map's in-range
        // entries to the array. From then on the map holds only times outside the range, which
        // eachTime relies on for its order.
        if (inRange && dense.empty() && other.size() >= kMapOnly) {
            dense.assign(size_t(kDenseMs), 0);
            for (auto it = other.lower_bound(0); it != other.end() && it->first < kDenseMs;) {
                addDense(it->first, it->second);
                it = other.erase(it);
            }
        }
        if (inRange && !dense.empty())
            addDense(ms, n);
        else
            other[ms] += n;
    }

    void addDense(qint64 ms, qint64 n)
    {
        dense[size_t(ms)] += n;
        denseLow = std::min(denseLow, ms);
        denseHigh = std::max(denseHigh, ms);
    }

    // Every (ms, count) in rising order.
    template <class F>
    void eachTime(F &&f) const
    {
        // Negative times come first, then the array, then the rest of the map. Before the switch
        // denseLow is above denseHigh, so the array loop does nothing and the map alone gives the
        // order.
        auto it = other.begin();
        for (; it != other.end() && it->first < 0; ++it)
            f(it->first, it->second);
        for (qint64 ms = denseLow; ms <= denseHigh; ++ms)
            if (dense[size_t(ms)] != 0)
                f(ms, dense[size_t(ms)]);
        for (; it != other.end(); ++it)
            f(it->first, it->second);
    }

    // The median of the hit times, as median() takes it of the list of them.
    double medianMs() const
    {
        if (timed == 0)
            return -1;
        // The values at sorted positions (n-1)/2 and n/2 (the same one for odd n).
        const qint64 lowAt = (timed - 1) / 2, highAt = timed / 2;
        // Walks the counts without expanding them. With 100 ms twice and 300 ms twice, timed is 4
        // and the positions are 1 and 2: seen + n is 2 at 100, which covers position 1, and 4 at
        // 300, which covers position 2, so the median is 200.
        qint64 seen = 0;
        double low = 0, high = 0;
        bool haveLow = false, haveHigh = false;
        eachTime([&](qint64 ms, qint64 n) {
            if (haveHigh)
                return;
            if (!haveLow && lowAt < seen + n) {
                low = double(ms);
                haveLow = true;
            }
            if (highAt < seen + n) {
                high = double(ms);
                haveHigh = true;
            }
            seen += n;
        });
        return lowAt == highAt ? high : (low + high) / 2;
    }
};

// Defaulted here, where Key is complete, because destroying the unique_ptrs needs its full type. A
// move hands over the vector's pointers, so the records stay at their addresses and the hashes'
// pointers stay valid.
KeyFigureSum::KeyFigureSum() = default;
KeyFigureSum::~KeyFigureSum() = default;
KeyFigureSum::KeyFigureSum(KeyFigureSum &&) noexcept = default;
KeyFigureSum &KeyFigureSum::operator=(KeyFigureSum &&) noexcept = default;

KeyFigureSum::Key &KeyFigureSum::keyOf(QByteArrayView utf8)
{
    // Looks up without copying the bytes. Only the record's own deep copy goes into the hash,
    // since the caller's buffer can be gone later.
    const QByteArray lookup = QByteArray::fromRawData(utf8.data(), utf8.size());
    if (Key *k = m_ByText.value(lookup))
        return *k;
    auto key = std::make_unique<Key>();
    key->text = utf8.toByteArray();
    Key *k = key.get();
    m_ByText.insert(k->text, k);
    m_Keys.push_back(std::move(key));
    return *k;
}

KeyFigureSum::Key &KeyFigureSum::keyOf(const QString &text)
{
    if (Key *k = m_ByString.value(text))
        return *k;
    Key &k = keyOf(QByteArrayView(text.toUtf8()));
    m_ByString.insert(text, &k);
    return k;
}

bool KeyFigureSum::add(QByteArrayView stored)
{
    struct Check
    {
        void key(QByteArrayView, qint64, qint64) {}
        void instead(QByteArrayView, qint64) {}
        void time(qint64, qint64) {}
    };
    // A full dry run first: malformed bytes met halfway through the adding pass would leave part
    // of the figures in the sum.
    if (!walk(stored, Check{}))
        return false;
    struct Add
    {
        KeyFigureSum &sum;
        Key *k = nullptr;
        void key(QByteArrayView text, qint64 asked, qint64 misses)
        {
            k = &sum.keyOf(text);
            k->asked += asked;
            k->misses += misses;
        }
        void instead(QByteArrayView text, qint64 n) { k->instead[text.toByteArray()] += n; }
        void time(qint64 ms, qint64 n) { k->addTime(ms, n); }
    };
    walk(stored, Add{*this});
    return true;
}

void KeyFigureSum::add(const DrillRow &drill)
{
    // The time of a hit counts from the keystroke before it, hit or miss, and the first from the
    // drill's start. A hit at 300, a miss at 500 and a hit at 900 add 300 and 400 ms.
    qint64 previous = 0;
    for (const KeystrokeRow &ks : drill.keys) {
        Key &k = keyOf(ks.asked);
        ++k.asked;
        if (ks.hit())
            k.addTime(ks.msSinceStart - previous, 1);
        else {
            ++k.misses;
            ++k.instead[ks.typed.toUtf8()];
        }
        previous = ks.msSinceStart;
    }
}

bool KeyFigureSum::isEmpty() const
{
    return m_Keys.empty();
}

void KeyFigureSum::clear()
{
    m_Keys.clear();
    m_ByText.clear();
    m_ByString.clear();
}

QList<KeyStat> KeyFigureSum::keyStats() const
{
    QList<KeyStat> out;
    out.reserve(qsizetype(m_Keys.size()));
    for (const auto &key : m_Keys) {
        const Key &a = *key;
        KeyStat k;
        k.key = QString::fromUtf8(a.text);
        k.asked = int(a.asked);
        k.misses = int(a.misses);
        k.errorRatePercent = a.asked > 0 ? double(k.misses) * 100.0 / k.asked : 0;
        k.medianMs = a.medianMs();
        // Most frequent first, ties in text order.
        QList<std::pair<QString, qint64>> instead;
        instead.reserve(a.instead.size());
        for (auto it = a.instead.cbegin(); it != a.instead.cend(); ++it)
            instead.append({QString::fromUtf8(it.key()), it.value()});
        std::sort(instead.begin(), instead.end(), [](const auto &x, const auto &y) {
            return x.second != y.second ? x.second > y.second : x.first < y.first;
        });
        for (qsizetype i = 0; i < instead.size() && i < 2; ++i) {
            k.mixUps.append(instead.at(i).first);
            k.mixUpCounts.append(int(instead.at(i).second));
        }
        out.append(std::move(k));
    }
    std::sort(out.begin(), out.end(), [](const KeyStat &a, const KeyStat &b) { return a.key < b.key; });
    return out;
}

QByteArray KeyFigureSum::stored() const
{
    QByteArray out;
    if (m_Keys.empty())
        return out;
    std::vector<const Key *> keys;
    keys.reserve(m_Keys.size());
    for (const auto &k : m_Keys)
        keys.push_back(k.get());
    // Sorted by UTF-8 bytes, so the order in which keys were first met does not show in the
    // result.
    std::sort(keys.begin(), keys.end(), [](const Key *a, const Key *b) { return a->text < b->text; });
    putUnsigned(out, quint64(keys.size()));
    for (const Key *k : keys) {
        putText(out, k->text);
        putUnsigned(out, quint64(k->asked));
        putUnsigned(out, quint64(k->misses));
        QList<QByteArray> typed = k->instead.keys();
        std::sort(typed.begin(), typed.end());
        putUnsigned(out, quint64(typed.size()));
        for (const QByteArray &t : typed) {
            putText(out, t);
            putUnsigned(out, quint64(k->instead.value(t)));
        }
        // The number of times precedes them in the stored form, so they are walked once to count
        // and once to write.
        qint64 distinct = 0;
        k->eachTime([&](qint64, qint64) { ++distinct; });
        putUnsigned(out, quint64(distinct));
        qint64 previous = 0;
        k->eachTime([&](qint64 ms, qint64 n) {
            putSigned(out, ms - previous);
            putUnsigned(out, quint64(n));
            previous = ms;
        });
    }
    return out;
}

// A drill without keystrokes gives empty bytes, which add accepts as valid and which add nothing.
QByteArray keyFiguresOf(const DrillRow &drill)
{
    KeyFigureSum sum;
    sum.add(drill);
    return sum.stored();
}

} // namespace pelko::history
