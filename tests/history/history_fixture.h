#pragma once
// A small history whose figures are worked out by hand in the tests.
#include "history/history_stats.h"
#include "history/history_types.h"

#include <QDateTime>
#include <QMap>
#include <algorithm>

namespace history_fixture {

using namespace pelko::history;

inline qint64 utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

inline KeystrokeRow key(int pos, const QString &asked, const QString &typed, qint64 ms)
{
    return {pos, asked, asked, typed, ms};
}

inline DrillRow drill(const char *started, int elapsed, int hits, int misses, double rate, QList<KeystrokeRow> keys)
{
    DrillRow d;
    d.startedMs = utc(started);
    d.endedMs = d.startedMs + elapsed * 1000;
    d.type = 1;
    d.timeLevel = 1;
    d.elapsedSeconds = elapsed;
    d.hits = hits;
    d.misses = misses;
    d.rate = rate;
    d.keys = std::move(keys);
    return d;
}

// A: 10 s, 3 hits 1 miss; B: 5 s, 2 hits 2 misses; C: 20 s, 4 hits.
inline QList<DrillRow> threeDrills()
{
    const QString a = QStringLiteral("a"), s = QStringLiteral("s"), d = QStringLiteral("d"), sp = QStringLiteral(" ");
    const QString ka = QString(QChar(0xFF71)); // half-width katakana A
    return {
        drill("2026-12-18T10:00:00Z", 10, 3, 1, 0.3,
              {key(0, a, a, 400), key(1, s, d, 900), key(2, a, a, 1200), key(3, sp, sp, 1700)}),
        drill("2026-12-18T23:30:00Z", 5, 2, 2, 0.4,
              {key(0, s, a, 200), key(1, s, s, 700), key(2, a, s, 1000), key(3, s, d, 1300)}),
        drill("2026-12-19T08:00:00Z", 20, 4, 0, 0.2,
              {key(0, a, a, 100), key(1, a, a, 300), key(2, ka, ka, 1000), key(3, s, s, 1100)}),
    };
}

// Drills of several types around UTC midnights, with what a per-key summary must
// keep apart: keys hit many times (over a hundred distinct times), times of 2 s
// and more, a clock that stepped back (a negative time since the previous key),
// mix-ups of equal counts, romaji syllables and half-width kana as keys.
inline QList<DrillRow> variedDrills(int count, qint64 firstMs, quint32 seed = 1)
{
    const QStringList letters{QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("d"), QStringLiteral("f"), QStringLiteral(" ")};
    const QStringList kana{QString(QChar(0xFF71)), QString(QChar(0xFF72)), QString(QChar(0xFF73))};
    const QStringList romaji{QStringLiteral("ka"), QStringLiteral("shi"), QStringLiteral("tsu"), QStringLiteral("n")};
    const auto next = [&seed](int below) {
        seed = seed * 214013u + 2531011u;
        return int((seed >> 16) & 0x7FFF) % below;
    };
    QList<DrillRow> out;
    qint64 start = firstMs;
    for (int n = 0; n < count; ++n) {
        DrillRow d;
        d.type = n % 4 == 3 ? 3 : n % 5 == 4 ? 5 : 1;
        const QStringList &keys = d.type == 3 ? kana : d.type == 5 ? romaji : letters;
        start += 3600000LL * (1 + next(14)) + next(3600000);
        d.startedMs = start;
        qint64 ms = 0;
        const int length = 20 + next(60);
        for (int i = 0; i < length; ++i) {
            const QString &asked = keys.at(next(int(keys.size())));
            const bool miss = next(100) < 18;
            const QString typed = miss ? keys.at(next(int(keys.size()))) : asked;
            const int kind = next(20);
            if (kind == 0 && ms > 500)
                ms -= next(500); // the clock stepped back
            else
                ms += kind == 1 ? 2000 + next(9000) : kind == 2 ? 2047 + next(2) : 40 + next(400);
            d.keys.append({i, asked, asked, typed, ms});
            if (typed == asked)
                ++d.hits;
            else
                ++d.misses;
        }
        d.elapsedSeconds = int(std::max<qint64>(1, ms / 1000));
        d.endedMs = start + ms;
        d.rate = double(d.hits) / d.elapsedSeconds;
        d.timeLevel = 4;
        out.append(d);
    }
    return out;
}

// The per-key table worked out the plain way, from lists of every hit's time and
// every key typed instead: what the stored figures must give.
inline QList<KeyStat> referenceKeyTable(const QList<DrillRow> &drills)
{
    QMap<QString, QList<double>> times;
    QMap<QString, QMap<QString, int>> instead;
    QMap<QString, KeyStat> keys;
    for (const DrillRow &d : drills) {
        qint64 previous = 0;
        for (const KeystrokeRow &k : d.keys) {
            KeyStat &s = keys[k.asked];
            s.key = k.asked;
            ++s.asked;
            if (k.hit()) {
                times[k.asked].append(double(k.msSinceStart - previous));
            } else {
                ++s.misses;
                ++instead[k.asked][k.typed];
            }
            previous = k.msSinceStart;
        }
    }
    QList<KeyStat> out;
    for (KeyStat s : keys) {
        s.errorRatePercent = double(s.misses) * 100.0 / s.asked;
        s.medianMs = times.value(s.key).isEmpty() ? -1 : median(times.value(s.key));
        QList<std::pair<int, QString>> byCount; // count negated: most frequent first, ties by text
        const QMap<QString, int> typed = instead.value(s.key);
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            byCount.append({-it.value(), it.key()});
        std::sort(byCount.begin(), byCount.end());
        for (qsizetype i = 0; i < byCount.size() && i < 2; ++i) {
            s.mixUps.append(byCount.at(i).second);
            s.mixUpCounts.append(-byCount.at(i).first);
        }
        out.append(s);
    }
    return out; // QMap order: by key text
}

// Field by field, the medians and rates exactly; *why names the first difference.
inline bool sameKeyTable(const QList<KeyStat> &got, const QList<KeyStat> &want, QString *why)
{
    if (got.size() != want.size()) {
        *why = QStringLiteral("%1 keys, %2 wanted").arg(got.size()).arg(want.size());
        return false;
    }
    for (qsizetype i = 0; i < got.size(); ++i) {
        const KeyStat &a = got.at(i), &b = want.at(i);
        if (a.key != b.key || a.asked != b.asked || a.misses != b.misses || a.errorRatePercent != b.errorRatePercent
            || a.medianMs != b.medianMs || a.mixUps != b.mixUps || a.mixUpCounts != b.mixUpCounts) {
            *why = QStringLiteral("key \"%1\": asked %2/%3 misses %4/%5 median %6/%7 mix-ups %8/%9")
                       .arg(b.key).arg(a.asked).arg(b.asked).arg(a.misses).arg(b.misses).arg(a.medianMs).arg(b.medianMs)
                       .arg(a.mixUps.join(QLatin1Char(',')), b.mixUps.join(QLatin1Char(',')));
            return false;
        }
    }
    return true;
}

} // namespace history_fixture
