#pragma once
// Drill rows for the statistics window's tests and bench: a small fixture whose
// figures are worked out by hand below, and a long synthetic history.
#include "history/history_types.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

namespace stats_fixture {

using pelko::history::DrillRow;
using pelko::history::KeystrokeRow;

inline qint64 utcMs(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()).toMSecsSinceEpoch();
}

// keys: asked, typed, ms since the start, in order.
inline DrillRow drill(qint64 started, int elapsed, const QList<std::tuple<QString, QString, int>> &keys, int type = 1)
{
    DrillRow d;
    d.startedMs = started;
    d.endedMs = started + elapsed * 1000;
    d.type = type;
    d.elapsedSeconds = elapsed;
    int pos = 0;
    for (const auto &[asked, typed, ms] : keys) {
        d.keys.append(KeystrokeRow{pos++, asked, asked, typed, ms});
        if (asked == typed)
            ++d.hits;
        else
            ++d.misses;
    }
    d.rate = double(d.hits) / elapsed;
    return d;
}

// Three drills of type 1 on 18 and 19 December 2026 (UTC).
//   A 12/18 10:00, 10 s: a a(200) | s→d | s s(300) | a a(200) | ␣ ␣(400)  hits 4, misses 1
//   B 12/19 09:00,  5 s: a→s | a a(300) | s s(100) | d→f                  hits 2, misses 2
//   C 12/19 15:00,  4 s: s→a | s→d | s s(400) | a a(100)                   hits 2, misses 2
// Per key: ␣ 1 asked, 0 misses, 400 ms; a 5, 1 (20%), median of 200 200 300 100 = 200,
// typed instead: s 1; d 1, 1 (100%), no hit, f 1; s 6, 3 (50%), median of 300 100 400
// = 300, typed instead: d 2, a 1.
// Summary: 3 drills, 13 keys, 8 hits (61.5%); speeds A 30/min 0.4/s, B 48 0.4,
// C 60 0.5; last = C; mean of the three 46.0 and 0.433; best 60 and 0.5.
// Days in UTC: 12/18 (A): median 0.4, best 0.4, 80%; 12/19 (B, C): median 0.45,
// best 0.5, 50%. In Tokyo C falls on 12/20.
inline QList<DrillRow> handDrills()
{
    const QString a = QStringLiteral("a"), s = QStringLiteral("s"), d = QStringLiteral("d"),
                  f = QStringLiteral("f"), sp = QStringLiteral(" ");
    return {
        drill(utcMs(2026, 12, 18, 10, 0), 10, {{a, a, 200}, {s, d, 500}, {s, s, 800}, {a, a, 1000}, {sp, sp, 1400}}),
        drill(utcMs(2026, 12, 19, 9, 0), 5, {{a, s, 300}, {a, a, 600}, {s, s, 700}, {d, f, 1000}}),
        drill(utcMs(2026, 12, 19, 15, 0), 4, {{s, a, 250}, {s, d, 500}, {s, s, 900}, {a, a, 1000}}),
    };
}

// The keys a drill of a type asks, as the drill shows them.
inline QStringList keysOfType(int type)
{
    QStringList keys;
    switch (type) {
    case 3:
        for (char16_t c = 0xFF71; c <= 0xFF9C; ++c) // ｱ..ﾜ
            keys.append(QString(QChar(c)));
        keys.append(QString(QChar(char16_t(0xFF66)))); // ｦ
        break;
    case 4:
        for (char c = '0'; c <= '9'; ++c)
            keys.append(QString(QChar(c)));
        break;
    default:
        for (char c = 'A'; c <= 'Z'; ++c)
            keys.append(QString(QChar(c)));
        if (type == 2)
            keys.append(QStringLiteral(" "));
    }
    return keys;
}

// `count` drills of 100 keys each, one every `spacingMinutes` from `firstMs`; each key
// has its own error rate and pace, and the player slowly gets faster.
inline QList<DrillRow> syntheticDrills(int type, int count, qint64 firstMs, int spacingMinutes = 90)
{
    const QStringList keys = keysOfType(type);
    quint32 state = 12345u + quint32(type);
    const auto next = [&state] {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    };
    QList<DrillRow> out;
    out.reserve(count);
    for (int n = 0; n < count; ++n) {
        DrillRow d;
        d.type = type;
        d.startedMs = firstMs + qint64(n) * spacingMinutes * 60 * 1000;
        d.keys.reserve(100);
        const double progress = double(n) / std::max(1, count - 1);
        qint64 ms = 0;
        for (int i = 0; i < 100; ++i) {
            const int k = next() % int(keys.size());
            const QString &asked = keys.at(k);
            const int errorPerMille = 10 + (k * 37) % 120 - int(progress * 8);
            const bool miss = next() % 1000 < errorPerMille;
            const int pace = 180 + (k * 53) % 260 - int(progress * 60) + next() % 80;
            ms += pace;
            const QString typed = miss ? keys.at((k + 1 + next() % 2) % keys.size()) : asked;
            d.keys.append(KeystrokeRow{i, asked, asked, typed, ms});
            if (miss)
                ++d.misses;
            else
                ++d.hits;
        }
        d.elapsedSeconds = int(std::max<qint64>(1, (ms + 999) / 1000));
        d.endedMs = d.startedMs + ms;
        d.rate = double(d.hits) / d.elapsedSeconds;
        out.append(d);
    }
    return out;
}

} // namespace stats_fixture
