/*
 * Works out the totals, speeds, per-key table and daily figures of a list of drills.
 * computeStatistics joins three independent parts: the summary, the per-key table, which is not
 * computed when the input brings one along, and the progress by day. The last drill in the list is
 * taken as the newest, so callers must pass them oldest first. An empty list gives a summary of
 * zeros and no days.
 */
#include "history/history_stats.h"

#include "history/key_figures.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace pelko::history {

// Takes a copy because nth_element reorders it. For 4, 1, 3, 2 the upper middle value, at index 2,
// is 3; everything before it is then no larger, so the largest of that part, 2, is the lower
// middle value and the result is 2.5.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    const qsizetype n = values.size();
    auto mid = values.begin() + n / 2;
    std::nth_element(values.begin(), mid, values.end());
    if (n % 2 == 1)
        return *mid;
    const double upper = *mid;
    const double lower = *std::max_element(values.begin(), mid);
    return (lower + upper) / 2;
}

Speed speedOf(const DrillRow &d)
{
    // A drill of 0 seconds counts as one second, which avoids a division by zero.
    const int seconds = d.elapsedSeconds > 0 ? d.elapsedSeconds : 1;
    return {double(d.keyCount()) * 60.0 / seconds, d.rate};
}

Summary summarize(const QList<DrillRow> &drills)
{
    Summary s;
    s.drills = int(drills.size());
    for (const DrillRow &d : drills) {
        s.hits += d.hits;
        s.misses += d.misses;
        const Speed sp = speedOf(d);
        s.best.keysPerMinute = std::max(s.best.keysPerMinute, sp.keysPerMinute);
        s.best.hitsPerSecond = std::max(s.best.hitsPerSecond, sp.hitsPerSecond);
    }
    s.keys = s.hits + s.misses;
    s.accuracyPercent = s.keys > 0 ? double(s.hits) * 100.0 / double(s.keys) : 0;
    if (drills.isEmpty())
        return s;
    s.last = speedOf(drills.last());
    // With 12 drills this starts at index 2 and averages ten; with 3 it starts at 0 and divides by
    // 3. The return above for an empty list keeps n from being 0.
    const qsizetype from = std::max<qsizetype>(0, drills.size() - 10);
    for (qsizetype i = from; i < drills.size(); ++i) {
        const Speed sp = speedOf(drills.at(i));
        s.averageLast10.keysPerMinute += sp.keysPerMinute;
        s.averageLast10.hitsPerSecond += sp.hitsPerSecond;
    }
    const double n = double(drills.size() - from);
    s.averageLast10.keysPerMinute /= n;
    s.averageLast10.hitsPerSecond /= n;
    return s;
}

namespace {

QList<KeyStat> keyTableOf(const QList<DrillRow> &drills, qint64 fromMs)
{
    KeyFigureSum sum;
    for (const DrillRow &d : drills)
        if (d.startedMs >= fromMs)
            sum.add(d);
    return sum.keyStats();
}

} // namespace

QList<KeyStat> keyTable(const QList<DrillRow> &drills)
{
    return keyTableOf(drills, periodStartMs(Period::All, 0));
}

QList<KeyStat> weakKeyFigures(const QList<DrillRow> &drills, qint64 nowMs)
{
    return keyTableOf(drills, periodStartMs(Period::Last30Days, nowMs));
}

namespace {

// The zone's offset from UTC at an instant, asked of the zone once for each
// stretch between two of its transitions.
class ZoneOffsets
{
public:
    explicit ZoneOffsets(const QTimeZone &zone) : m_Zone(zone) {}

    int secondsAt(qint64 ms)
    {
        // The stretch starts out empty, so the first call asks the zone. It begins at the instant
        // asked for, not at the transition before it, so an earlier instant asks again: the result
        // is right in any order, and cheapest for drills sorted by time.
        if (ms < m_From || ms >= m_To) {
            const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
            m_Offset = m_Zone.offsetFromUtc(at);
            m_From = ms;
            m_To = std::numeric_limits<qint64>::max(); // no transition after: the offset holds on
            if (m_Zone.hasTransitions())
                if (const QTimeZone::OffsetData next = m_Zone.nextTransition(at); next.atUtc.isValid())
                    m_To = next.atUtc.toMSecsSinceEpoch();
        }
        return m_Offset;
    }

private:
    QTimeZone m_Zone;
    qint64 m_From = 0, m_To = 0; // [from, to): m_Offset holds
    int m_Offset = 0;
};

constexpr qint64 kDayMs = 86400000;
constexpr qint64 kJulianDayOfEpoch = 2440588; // 1970-01-01

} // namespace

QList<DayStat> dailyProgress(const QList<DrillRow> &drills, const QTimeZone &zone)
{
    QList<DayStat> days;
    QHash<qint64, qsizetype> indexOf; // by day number since the epoch
    QList<QList<double>> rates;
    QList<std::pair<qint64, qint64>> hitsAndKeys;
    ZoneOffsets offsets(zone);
    qint64 lastDay = std::numeric_limits<qint64>::min();
    qsizetype at = -1;
    for (qsizetype i = 0; i < drills.size(); ++i) {
        const DrillRow &d = drills.at(i);
        const qint64 local = d.startedMs + qint64(offsets.secondsAt(d.startedMs)) * 1000;
        // Rounds down before 1970 too, where plain division would round toward zero: -1 ms gives
        // day -1, 1969-12-31, and not day 0.
        const qint64 day = local >= 0 ? local / kDayMs : -((-local + kDayMs - 1) / kDayMs);
        // Consecutive drills of the same day skip the hash lookup and keep using the entry at
        // index at.
        if (day != lastDay) {
            lastDay = day;
            const auto found = indexOf.constFind(day);
            if (found == indexOf.constEnd()) {
                at = days.size();
                indexOf.insert(day, at);
                DayStat s;
                s.date = QDate::fromJulianDay(kJulianDayOfEpoch + day);
                days.append(s);
                rates.append(QList<double>());
                hitsAndKeys.append({0, 0});
            } else {
                at = found.value();
            }
        }
        // Taken after the append above, which may move the list's elements.
        DayStat &s = days[at];
        ++s.drills;
        s.bestRate = std::max(s.bestRate, d.rate);
        s.drillIndexes.append(int(i));
        rates[at].append(d.rate);
        hitsAndKeys[at].first += d.hits;
        hitsAndKeys[at].second += d.keyCount();
    }
    for (qsizetype i = 0; i < days.size(); ++i) {
        // Must come before the sort: rates and hitsAndKeys are in order of first appearance and
        // would no longer match days after it.
        days[i].medianRate = median(std::move(rates[i]));
        const auto [hits, keys] = hitsAndKeys.at(i);
        days[i].accuracyPercent = keys > 0 ? double(hits) * 100.0 / double(keys) : 0;
    }
    // Days in calendar order; the drill lists stay in input order.
    std::stable_sort(days.begin(), days.end(), [](const DayStat &a, const DayStat &b) { return a.date < b.date; });
    return days;
}

Statistics computeStatistics(const QList<DrillRow> &drills, const QTimeZone &zone)
{
    return computeStatistics(StatsInput(drills), zone);
}

Statistics computeStatistics(const StatsInput &input, const QTimeZone &zone)
{
    // A table given with the input is used as it is; it has to cover the same drills, since
    // nothing here compares the two.
    return {summarize(input.drills), input.keys ? *input.keys : keyTable(input.drills), dailyProgress(input.drills, zone)};
}

} // namespace pelko::history
