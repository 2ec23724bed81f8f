#pragma once
// Importing a JSON export into a history: the file is read a piece at a time
// (any export this program writes, up to kMaxImportBytes), each drill checked,
// and the drills not already there added in one transaction; a bad field, a
// failed write or a cancel keeps nothing.
#include "history/history_store.h"

#include <QString>
#include <functional>

namespace pelko::history {

struct ImportOutcome
{
    bool ok = false;
    bool cancelled = false;
    QString error; // why nothing was imported (one line)
    int added = 0;
    int skipped = 0; // already in the history
    QString asidePath; // where a damaged history went when the store was opened for this
};

// Called now and then with the bytes read so far and the file's size; false
// cancels the import.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

// The store is opened (when it is not yet) only once the file reads as an export.
ImportOutcome importExportFile(const QString &file, HistoryStore &store, const ImportProgress &progress = {});

} // namespace pelko::history
