#pragma once
// The columns of table drills that a drill without its keystrokes is read
// from, in the order drillOfRow takes them; the history store's queries select
// them first.
#include "history/history_types.h"

class QSqlQuery;

namespace pelko::history {

// "SELECT id, ..., rate": the columns before course_stage, which a history
// older than its column lacks (the query then selects 0 in its place).
extern const char kDrillColumns[];

// The drill in the current row of q: the columns of kDrillColumns, then the
// course stage.
DrillRow drillOfRow(const QSqlQuery &q);

} // namespace pelko::history
