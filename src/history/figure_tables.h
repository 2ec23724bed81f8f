#pragma once
// The tables of per-key figures beside the drills (see key_figures.h):
// key_drills holds each drill's figures, key_days the sum of a type's drills
// that started on one UTC day. A period's per-key table is then the sum of its
// whole days plus the drills of the day it starts in, and no keystroke is read.
// Used by the history store inside its own transactions.
#include "history/history_stats.h"
#include "history/history_types.h"

#include <QList>
#include <QSqlError>
#include <functional>
#include <set>
#include <utility>

class QSqlDatabase;

namespace pelko::history::figure_tables {

// The statements that add the tables, ';'-separated.
extern const char kCreateSql[];

// The days whose sums a write changed, by type and UTC day.
using Days = std::set<std::pair<int, qint64>>;

// Fills the new tables from the keystrokes of every drill stored; progress(done,
// total) is called now and then. A drill whose keystrokes cannot be read counts
// as one without keystrokes.
QSqlError build(QSqlDatabase &db, const std::function<void(qint64, qint64)> &progress);

// Stores the figures of a drill just written (with its row id); its day goes
// into *touched.
QSqlError addDrill(QSqlDatabase &db, qint64 id, const DrillRow &drill, Days *touched);
// Makes the sum of each day again from the figures of its drills.
QSqlError sumDays(QSqlDatabase &db, const Days &days);

struct KeyTable
{
    QList<KeyStat> keys;
    QSqlError error;
    bool damaged = false; // stored figures that cannot be read
};
// The per-key table of the type's drills that started at or after fromMs.
KeyTable keyTable(QSqlDatabase &db, int type, qint64 fromMs);

} // namespace pelko::history::figure_tables
