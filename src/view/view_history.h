#pragma once
// The view's drill history: the store of the user's folder and the recorder of
// the drill under way (view_history.cpp).
#include "history/drill_recorder.h"
#include "history/history_store.h"

#include <memory>

struct CPelkoViewHistory
{
    std::unique_ptr<pelko::history::HistoryStore> store; // none before SetUpHistory
    pelko::history::DrillRecorder recorder;
    bool reported = false;  // a failure was shown this run: no second box
    bool openAtStart = false; // the start-up opens it after the first paint
    bool olderPending = false; // the pending file held drills of an earlier run too
};
