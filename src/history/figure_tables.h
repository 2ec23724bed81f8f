#pragma once
// The tables beside the drills from which the statistics come without reading
// a keystroke or a row per drill. Per-key figures (key_figures.h): key_drills
// holds each drill's, key_days the sum of a type's drills that started on one
// UTC day, key_totals the sum of all of a type's drills. A period's per-key
// table is then the sum of its whole days plus the drills of the day it starts
// in, and the whole history's is one row. day_drills holds each type's drills
// of one UTC day without their keystrokes, packed in one row (drill_pack.h).
// Used by the history store inside its own transactions.
#include "history/history_stats.h"
#include "history/history_types.h"
#include "history/key_figures.h"

#include <QList>
#include <QSqlError>
#include <functional>
#include <map>
#include <set>
#include <utility>

class QSqlDatabase;

namespace pelko::history::figure_tables {

// The statements that add key_drills and key_days, ';'-separated.
extern const char kCreateSql[];
// The statements that add key_totals and day_drills.
extern const char kTotalsAndDaysSql[];

// The days whose sums a write changed, by type and UTC day.
using Days = std::set<std::pair<int, qint64>>;

// Fills the new tables from the keystrokes of every drill stored; progress(done,
// total) is called now and then. A drill whose keystrokes cannot be read counts
// as one without keystrokes.
QSqlError build(QSqlDatabase &db, const std::function<void(qint64, qint64)> &progress);

// Fills key_totals from key_days and day_drills from the drills; progress as
// for build.
QSqlError buildTotalsAndDays(QSqlDatabase &db, const std::function<void(qint64, qint64)> &progress);

// Stores the figures of a drill just written (with its row id); its day goes
// into *touched, and its figures into *sum when given.
QSqlError addDrill(QSqlDatabase &db, qint64 id, const DrillRow &drill, Days *touched, KeyFigureSum *sum = nullptr);
// Makes the sum of each day again from the figures of its drills.
QSqlError sumDays(QSqlDatabase &db, const Days &days);

// What writing drills changed: their days, and the sum of their figures by type.
struct Written
{
    Days days;
    std::map<int, KeyFigureSum> figures;
};
QSqlError addDrill(QSqlDatabase &db, qint64 id, const DrillRow &drill, Written *written);
// Brings key_days, key_totals and day_drills up to what was written.
QSqlError storeWritten(QSqlDatabase &db, const Written &written);
// The same for one drill just written (with its row id): its day's sum and
// packed drills take it from their stored rows, without reading the day's
// other drills again, unless those rows are missing or cannot be read.
QSqlError storeDrill(QSqlDatabase &db, qint64 id, const DrillRow &drill, const Written &written);

struct KeyTable
{
    QList<KeyStat> keys;
    QSqlError error;
    bool damaged = false; // stored figures that cannot be read
};
// The per-key table of the type's drills that started at or after fromMs.
KeyTable keyTable(QSqlDatabase &db, int type, qint64 fromMs);
// The per-key table of all of the type's drills (from key_totals).
KeyTable keyTotals(QSqlDatabase &db, int type);

struct DayDrills
{
    QList<DrillRow> drills;
    QSqlError error;
    bool damaged = false; // packed drills that cannot be read
};
// The type's drills that started at or after fromMs, oldest first, without
// keystrokes (from day_drills).
DayDrills dayDrills(QSqlDatabase &db, int type, qint64 fromMs);

} // namespace pelko::history::figure_tables
