/*
 * Pairs the start of a SELECT with the function that turns its current row into a drill; the two
 * agree by column position alone.
 */
#include "history/drill_columns.h"

#include <QSqlQuery>
#include <QVariant>

namespace pelko::history {

const char kDrillColumns[] =
    "SELECT id, started_ms, ended_ms, type, blind_master, weak_keys, time_level, hits, misses,"
    " elapsed_s, rate";

// Indexes 0 to 10 are the eleven columns of kDrillColumns and 11 is the stage the query adds. A
// column inserted in the middle shifts all the reads after it.
DrillRow drillOfRow(const QSqlQuery &q)
{
    DrillRow d;
    d.id = q.value(0).toLongLong();
    d.startedMs = q.value(1).toLongLong();
    d.endedMs = q.value(2).toLongLong();
    d.type = q.value(3).toInt();
    d.blindMaster = q.value(4).toInt() != 0;
    d.weakKeys = q.value(5).toInt() != 0;
    d.timeLevel = q.value(6).toInt();
    d.hits = q.value(7).toInt();
    d.misses = q.value(8).toInt();
    d.elapsedSeconds = q.value(9).toInt();
    d.rate = q.value(10).toDouble();
    d.courseStage = q.value(11).toInt();
    return d;
}

} // namespace pelko::history
