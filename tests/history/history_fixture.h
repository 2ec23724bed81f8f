#pragma once
// A small history whose figures are worked out by hand in the tests.
#include "history/history_types.h"

#include <QDateTime>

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

} // namespace history_fixture
