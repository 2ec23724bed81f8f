#include "history/history_stats.h"

#include <QHash>
#include <algorithm>
#include <deque>
#include <limits>

namespace pelko::history {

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

struct KeyAccumulator
{
    int asked = 0;
    int misses = 0;
    QList<double> times;
    QHash<QString, int> typedInstead;
};

KeyStat finish(const QString &key, KeyAccumulator &a)
{
    KeyStat k;
    k.key = key;
    k.asked = a.asked;
    k.misses = a.misses;
    k.errorRatePercent = a.asked > 0 ? double(a.misses) * 100.0 / a.asked : 0;
    k.medianMs = a.times.isEmpty() ? -1 : median(std::move(a.times));
    QList<std::pair<QString, int>> instead;
    instead.reserve(a.typedInstead.size());
    for (auto it = a.typedInstead.cbegin(); it != a.typedInstead.cend(); ++it)
        instead.append({it.key(), it.value()});
    std::sort(instead.begin(), instead.end(), [](const auto &x, const auto &y) {
        return x.second != y.second ? x.second > y.second : x.first < y.first;
    });
    for (qsizetype i = 0; i < instead.size() && i < 2; ++i) {
        k.mixUps.append(instead.at(i).first);
        k.mixUpCounts.append(instead.at(i).second);
    }
    return k;
}

// The accumulator of a key. Keys read from the store share their text, so the
// address of the text finds the key without hashing it; the text itself is the
// fallback (all input strings live until the table is done, so an address
// always means one text).
class KeyIndex
{
public:
    KeyAccumulator &operator[](const QString &key)
    {
        const void *data = key.constData();
        if (KeyAccumulator *a = m_byData.value(data))
            return *a;
        KeyAccumulator *&byText = m_byText[key];
        if (!byText) {
            m_store.emplace_back();
            byText = &m_store.back();
            m_keys.append(key);
        }
        m_byData.insert(data, byText);
        return *byText;
    }
    qsizetype size() const { return m_keys.size(); }
    const QString &key(qsizetype i) const { return m_keys.at(i); }
    KeyAccumulator &at(qsizetype i) { return m_store[size_t(i)]; }

private:
    std::deque<KeyAccumulator> m_store;
    QStringList m_keys;
    QHash<QString, KeyAccumulator *> m_byText;
    QHash<const void *, KeyAccumulator *> m_byData;
};

QList<KeyStat> keyTableOf(const QList<DrillRow> &drills, qint64 fromMs)
{
    KeyIndex acc;
    for (const DrillRow &d : drills) {
        if (d.startedMs < fromMs)
            continue;
        qint64 previous = 0;
        for (const KeystrokeRow &k : d.keys) {
            KeyAccumulator &a = acc[k.asked];
            ++a.asked;
            if (k.hit())
                a.times.append(double(k.msSinceStart - previous));
            else {
                ++a.misses;
                ++a.typedInstead[k.typed];
            }
            previous = k.msSinceStart;
        }
    }
    QList<KeyStat> out;
    out.reserve(acc.size());
    for (qsizetype i = 0; i < acc.size(); ++i)
        out.append(finish(acc.key(i), acc.at(i)));
    std::sort(out.begin(), out.end(), [](const KeyStat &a, const KeyStat &b) { return a.key < b.key; });
    return out;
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

QList<DayStat> dailyProgress(const QList<DrillRow> &drills, const QTimeZone &zone)
{
    QList<DayStat> days;
    QHash<QDate, qsizetype> indexOf;
    QList<QList<double>> rates;
    QList<std::pair<qint64, qint64>> hitsAndKeys;
    // The zone's offset changes rarely; reuse it while a drill falls in the same hour.
    qint64 cachedHour = std::numeric_limits<qint64>::min();
    int cachedOffset = 0;
    for (qsizetype i = 0; i < drills.size(); ++i) {
        const DrillRow &d = drills.at(i);
        const qint64 hour = d.startedMs >= 0 ? d.startedMs / 3600000 : (d.startedMs - 3599999) / 3600000;
        if (hour != cachedHour) {
            cachedHour = hour;
            cachedOffset = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(d.startedMs, QTimeZone::utc()));
        }
        const QDate date = QDateTime::fromMSecsSinceEpoch(d.startedMs + qint64(cachedOffset) * 1000, QTimeZone::utc()).date();
        auto found = indexOf.constFind(date);
        qsizetype at;
        if (found == indexOf.constEnd()) {
            at = days.size();
            indexOf.insert(date, at);
            DayStat s;
            s.date = date;
            days.append(s);
            rates.append(QList<double>());
            hitsAndKeys.append({0, 0});
        } else {
            at = found.value();
        }
        DayStat &s = days[at];
        ++s.drills;
        s.bestRate = std::max(s.bestRate, d.rate);
        s.drillIndexes.append(int(i));
        rates[at].append(d.rate);
        hitsAndKeys[at].first += d.hits;
        hitsAndKeys[at].second += d.keyCount();
    }
    for (qsizetype i = 0; i < days.size(); ++i) {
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
    return {summarize(drills), keyTable(drills), dailyProgress(drills, zone)};
}

} // namespace pelko::history

namespace pelko::history {

Statistics computeStatistics(const StatsInput &input, const QTimeZone &zone)
{
    return {summarize(input.drills), input.keys ? *input.keys : keyTable(input.drills), dailyProgress(input.drills, zone)};
}

} // namespace pelko::history
