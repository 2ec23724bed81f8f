// STUB for the statistics window's tests and bench only: the history statistics
// written out in the plainest way, so that the window links and its figures can
// be checked before the history library is in the tree. The real implementation
// lives in src/history/history_stats.cpp; once it is built, CMake leaves this
// file out (see CMakeLists.txt here and bench/stats_window.cmake).
#include "history/history_stats.h"

#include <QHash>
#include <QMap>
#include <algorithm>

namespace pelko::history {

// Takes the list by value, so sorting leaves the caller's order alone. An odd count gives the
// middle value, an even one the mean of the two middle ones: 200 300 100 400 sorts to 100 200 300
// 400 and gives 250. An empty list gives 0, so a caller that must tell "no value" from 0 checks
// first, as keyTable() does.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

Speed speedOf(const DrillRow &d)
{
    // A drill shorter than a second counts as one second, which keeps both divisions away from
    // zero. The double also keeps hits / seconds from being an integer division: 4 hits in 10 s
    // are 0.4, not 0.
    const double seconds = std::max(1, d.elapsedSeconds);
    return Speed{d.keyCount() * 60.0 / seconds, d.hits / seconds};
}

Summary summarize(const QList<DrillRow> &drills)
{
    Summary s;
    s.drills = int(drills.size());
    for (const DrillRow &d : drills) {
        s.hits += d.hits;
        s.misses += d.misses;
        const Speed v = speedOf(d);
        s.best.keysPerMinute = std::max(s.best.keysPerMinute, v.keysPerMinute);
        s.best.hitsPerSecond = std::max(s.best.hitsPerSecond, v.hitsPerSecond);
    }
    s.keys = s.hits + s.misses;
    s.accuracyPercent = s.keys ? 100.0 * s.hits / s.keys : 0;
    if (!drills.isEmpty())
        s.last = speedOf(drills.last());
    // Index of the first of the last ten drills: 13 drills start at 3, while 3 drills give -7 and
    // are raised to 0. The size is signed, so the subtraction cannot wrap.
    const qsizetype first = std::max<qsizetype>(0, drills.size() - 10);
    for (qsizetype i = first; i < drills.size(); ++i) {
        const Speed v = speedOf(drills[i]);
        s.averageLast10.keysPerMinute += v.keysPerMinute;
        s.averageLast10.hitsPerSecond += v.hitsPerSecond;
    }
    if (drills.size() > first) {
        s.averageLast10.keysPerMinute /= double(drills.size() - first);
        s.averageLast10.hitsPerSecond /= double(drills.size() - first);
    }
    return s;
}

QList<KeyStat> keyTable(const QList<DrillRow> &drills)
{
    struct Acc
    {
        int asked = 0, misses = 0;
        QList<double> ms;
        QMap<QString, int> typed;
    };
    QMap<QString, Acc> byKey;
    for (const DrillRow &d : drills) {
        // Restarts with each drill, so the first keystroke is timed from the drill's start.
        qint64 previous = 0;
        for (const KeystrokeRow &k : d.keys) {
            Acc &a = byKey[k.asked];
            ++a.asked;
            // A hit is timed from the keystroke before it, whether that was a hit or a miss. With
            // s missed at 500 ms and hit at 800 ms, the hit counts 300 ms.
            if (k.hit())
                a.ms.append(double(k.msSinceStart - previous));
            else {
                ++a.misses;
                ++a.typed[k.typed];
            }
            previous = k.msSinceStart;
        }
    }
    QList<KeyStat> out;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        KeyStat s;
        s.key = it.key();
        s.asked = it->asked;
        s.misses = it->misses;
        // An entry is made only when a key is asked, so asked is at least 1 here.
        s.errorRatePercent = 100.0 * s.misses / s.asked;
        // -1 marks a key that was never hit; median() of its empty list would give 0, which looks
        // like a time.
        s.medianMs = it->ms.isEmpty() ? -1 : median(it->ms);
        QList<QPair<QString, int>> mix;
        for (auto t = it->typed.cbegin(); t != it->typed.cend(); ++t)
            mix.append({t.key(), t.value()});
        // The mix comes out of the map in key order, and the stable sort keeps that order among
        // equal counts, so ties do not depend on the order of the drills.
        std::stable_sort(mix.begin(), mix.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
        for (int i = 0; i < std::min<qsizetype>(2, mix.size()); ++i) {
            s.mixUps.append(mix[i].first);
            s.mixUpCounts.append(mix[i].second);
        }
        out.append(s);
    }
    return out;
}

QList<DayStat> dailyProgress(const QList<DrillRow> &drills, const QTimeZone &zone)
{
    QMap<QDate, DayStat> days;
    QHash<QDate, QList<double>> rates;
    QHash<QDate, QPair<qint64, qint64>> hitsKeys;
    for (int i = 0; i < drills.size(); ++i) {
        const DrillRow &d = drills[i];
        const QDate date = QDateTime::fromMSecsSinceEpoch(d.startedMs, zone).date();
        DayStat &day = days[date];
        day.date = date;
        ++day.drills;
        // The position in the list passed in, by which a day's drills are found again; it holds
        // only for that same list.
        day.drillIndexes.append(i);
        const double r = speedOf(d).hitsPerSecond;
        rates[date].append(r);
        day.bestRate = std::max(day.bestRate, r);
        hitsKeys[date].first += d.hits;
        hitsKeys[date].second += d.keyCount();
    }
    QList<DayStat> out;
    // The map runs in date order, so the days come out oldest first. A date without drills has no
    // entry.
    for (DayStat &day : days) {
        day.medianRate = median(rates.value(day.date));
        const auto hk = hitsKeys.value(day.date);
        day.accuracyPercent = hk.second ? 100.0 * hk.first / hk.second : 0;
        out.append(day);
    }
    return out;
}

Statistics computeStatistics(const QList<DrillRow> &drills, const QTimeZone &zone)
{
    return Statistics{summarize(drills), keyTable(drills), dailyProgress(drills, zone)};
}

} // namespace pelko::history
