#pragma once
// Statistics of the drill history as plain functions over plain rows. The input
// is the drills of one type and period, oldest first (as the store returns them);
// nothing here reads a file or a clock.
#include "history/history_types.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>

namespace pelko::history {

// Speed of one drill: keystrokes per minute of its elapsed time and hits per second.
struct Speed
{
    double keysPerMinute = 0.0;
    double hitsPerSecond = 0.0;
};
Speed speedOf(const DrillRow &d);

struct Summary
{
    int drills = 0;
    qint64 keys = 0;            // hits + misses over all drills
    qint64 hits = 0;
    qint64 misses = 0;
    double accuracyPercent = 0; // hits / keys * 100; 0 without keys
    Speed last;                 // the newest drill
    Speed averageLast10;        // mean over the newest ten (or fewer)
    Speed best;                 // the highest of each figure, each on its own
};
Summary summarize(const QList<DrillRow> &drills);

// One key of the per-key table. Figures come from the keystrokes: a keystroke
// asks its key once; it is a miss when the typed key differs.
struct KeyStat
{
    QString key;
    int asked = 0;
    int misses = 0;
    double errorRatePercent = 0; // misses / asked * 100
    // Median of the ms since the previous keystroke (the first keystroke of a
    // drill counts from the start of the drill, the space that started it), over
    // the hits on this key; -1 when there is none.
    double medianMs = -1;
    // The keys most often typed in its place, most frequent first (ties by key
    // text), at most two; with their counts.
    QStringList mixUps;
    QList<int> mixUpCounts;
};
// Sorted by key text (QString order). Keys never asked are absent. The sum of
// the drills' per-key figures (key_figures.h), as the history stores them.
QList<KeyStat> keyTable(const QList<DrillRow> &drills);

// Progress of one day. Days are calendar days in the given time zone (the
// program passes the local one: a user's evening drills belong to that evening).
struct DayStat
{
    QDate date;
    int drills = 0;
    double medianRate = 0;      // median of the drills' hits per second
    double bestRate = 0;
    double accuracyPercent = 0; // over the day's keys
    QList<int> drillIndexes;    // indexes into the input list, in input order
};
// One entry per day that has drills, oldest day first.
QList<DayStat> dailyProgress(const QList<DrillRow> &drills, const QTimeZone &zone);

// Per-key figures over the last 30 days before `nowMs` (drills of any one type
// passed in), as input to a weighting of weak keys: times asked, misses and the
// median ms, as in keyTable.
QList<KeyStat> weakKeyFigures(const QList<DrillRow> &drills, qint64 nowMs);

// Everything the statistics window shows for one type and period.
struct Statistics
{
    Summary summary;
    QList<KeyStat> keys;
    QList<DayStat> days;
};
Statistics computeStatistics(const QList<DrillRow> &drills, const QTimeZone &zone);

// What the statistics of one type and period are made from: the drills and,
// where the source keeps it ready (the history store does), the per-key table
// of the same drills; without it the table comes from the drills' keystrokes.
struct StatsInput
{
    StatsInput() = default;
    // A source may give the drills alone, with their keystrokes.
    StatsInput(QList<DrillRow> rows) : drills(std::move(rows)) {}
    QList<DrillRow> drills;
    std::optional<QList<KeyStat>> keys;
};
Statistics computeStatistics(const StatsInput &input, const QTimeZone &zone);

// Median of the values (mean of the two middle ones for an even count); 0 when empty.
double median(QList<double> values);

} // namespace pelko::history
