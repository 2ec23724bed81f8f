#pragma once
// What keeping a finished drill leaves to be told once its boxes are shown: the
// drill is kept (records, log, history) the moment it ends, and the boxes,
// the best-record box and any trouble with the files follow in their usual order.
#include "history/history_store.h"
#include "records/record_files.h"

#include <optional>

struct CPelkoViewKeptDrill
{
    bool unexpected = false; // the type keeps no records: nothing was kept
    bool newBest = false;    // the rate beat the best record it had before
    double previousBest = 0; // that record
    std::optional<pelko::records::AppendOutcome> log; // the log's write (none: no log for the type)
    pelko::history::StoreResult history;               // the history's write
};
