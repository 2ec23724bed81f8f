/*
 * Works out the new contents of a drill type's log in memory, from the old file's bytes, the
 * finished drill and the type's past list and best text. appendDetailLog() checks the type, reads
 * the old records and settles the new one, then keepRecords() picks what stays and encodes the
 * file. A failure returns early with ok false and no file bytes.
 */
#include "records/append_log.h"

#include "records/detail_record.h"
#include "records/romaji_record.h"

namespace pelko::records {

AppendResult keepRecords(const QList<QByteArray> &oldRecords, const DetailRecord &newRecord,
                         const RecordList &pastList, const QByteArray &best, int maxLogSize)
{
    const int g = qBound(0, maxLogSize, kMaxLogSizeLimit);
    const int d = int(qMin<qsizetype>(oldRecords.size(), g));
    const QByteArray encodedNew = encodeRecord(newRecord);
    // Numbers the old records 0 to d-1 and the new one d, so one loop covers both.
    auto slot = [&](int i) -> const QByteArray & { return i < d ? oldRecords[i] : encodedNew; };

    // The newest g slots of 0..d, and no more of them than the list has entries.
    const int start = d > g - 1 ? d + 1 - g : 0;
    // With a limit of 20 and 20 old records, start is 1 and the oldest drops out. A limit of 0
    // gives d = 0 and start = 1, so nothing is kept.
    const qsizetype h = pastList.size();
    QList<const QByteArray *> kept;
    for (qsizetype i = start; i < start + h && i <= d; ++i) {
        const QByteArray &r = slot(int(i));
        if (!isEmptyEncodedRecord(r))
            kept.append(&r);
    }

    AppendResult result;
    result.ok = true;
    result.count = int(kept.size());
    result.fileBytes = writeLogEncoded(kept, pastList, best);
    // The list is cut only in memory, after the file got the whole list.
    result.pastList = pastList;
    if (result.pastList.size() > result.count)
        result.pastList.remove(0, result.pastList.size() - result.count);
    return result;
}

FinishedDrill finishedDrillOf(const DrillLog &log, int maxLogSize)
{
    FinishedDrill d;
    d.type = log.type;
    d.maxLogSize = maxLogSize;
    d.question = log.asked;
    d.display = log.shown;
    d.input = log.typed;
    if (log.missedKeys)
        d.record = buildRomajiRecord(*log.missedKeys);
    return d;
}

AppendResult appendDetailLog(QByteArrayView oldFile, const FinishedDrill &d, const RecordSet &records)
{
    AppendResult result;
    const RecordList *list = records.pastList(d.type);
    const QByteArray *best = records.bestStr(d.type);
    DrillBytes typed{};
    // The typed bytes are converted only when the caller brought no ready record.
    if (!list || !best || (!d.record && !convertInput(d.type, d.input, typed))) {
        result.error = QStringLiteral("drill type %1 has no log file").arg(d.type);
        return result;
    }

    const int g = qBound(0, d.maxLogSize, kMaxLogSizeLimit);
    QList<QByteArray> oldRecords;
    if (!oldFile.isEmpty()) {
        QString error;
        if (!readLogHeadEncoded(oldFile, g, oldRecords, &error)) {
            result.oldDamaged = true;
            result.error = error;
            return result;
        }
    }
    const DetailRecord record = d.record ? *d.record : buildDetailRecord(d.question, d.display, d.input, typed);
    return keepRecords(oldRecords, record, *list, *best, g);
}

} // namespace pelko::records
