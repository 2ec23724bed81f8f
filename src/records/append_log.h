#pragma once
// What a finished drill does to its type's log file: the old file's first
// records, the new record and the current past-record list and best text make
// the new file; the list is then cut to the number of records kept.
#include "drill/drill_log.h"
#include "platform/record_values.h"
#include "records/log_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace pelko::records {

// A finished drill as its log needs it: the type, the limit of past records and
// the asked, shown and typed bytes.
struct FinishedDrill
{
    int type = 1;
    int maxLogSize = 20;
    DrillBytes question{};
    DrillBytes display{};
    DrillBytes input{};
    // A record the caller built (the romaji drill): used instead of one built
    // from the bytes above.
    std::optional<DetailRecord> record;
};

// The log's view of a drill the running drill describes: its bytes, or the
// record of its missed keystrokes.
FinishedDrill finishedDrillOf(const DrillLog &log, int maxLogSize);

struct AppendResult
{
    bool ok = false;         // false: type outside 1..5, or the old file is damaged
    bool oldDamaged = false; // the old file could not be read; it was not used
    QString error;
    QByteArray fileBytes;    // the new file
    int count = 0;           // records in the new file
    RecordList pastList;     // the type's list after the write (oldest entries dropped)
};

// The keeping rules over already read parts. `oldRecords` are the first D
// records of the old file, encoded (D = N, at most maxLogSize; none when there
// is no file).
AppendResult keepRecords(const QList<QByteArray> &oldRecords, const DetailRecord &newRecord,
                         const RecordList &pastList, const QByteArray &best, int maxLogSize);

// The whole step for a finished drill, with the records as they stand after the
// finish (its type's list and best). `oldFile` empty means no old file.
AppendResult appendDetailLog(QByteArrayView oldFile, const FinishedDrill &d, const RecordSet &records);

} // namespace pelko::records
