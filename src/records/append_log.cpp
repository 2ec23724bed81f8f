#include "records/append_log.h"

#include "records/detail_record.h"

namespace pelko::records {

namespace {

const RecordList *pastListOf(const PelkoState &s, int type)
{
    switch (type) {
    case 1: return &s.m_RndLog;
    case 2: return &s.m_WordLog;
    case 3: return &s.m_KanaLog;
    case 4: return &s.m_SuujiLog;
    }
    return nullptr;
}

const QByteArray *bestStrOf(const PelkoState &s, int type)
{
    switch (type) {
    case 1: return &s.m_BestRndStr;
    case 2: return &s.m_BestWordStr;
    case 3: return &s.m_BestKanaStr;
    case 4: return &s.m_BestSuujiStr;
    }
    return nullptr;
}

} // namespace

AppendResult keepRecords(const QList<QByteArray> &oldRecords, const DetailRecord &newRecord,
                         const RecordList &pastList, const QByteArray &best, int maxLogSize)
{
    const int g = qBound(0, maxLogSize, kMaxLogSizeLimit);
    const int d = int(qMin<qsizetype>(oldRecords.size(), g));
    const QByteArray encodedNew = encodeRecord(newRecord);
    auto slot = [&](int i) -> const QByteArray & { return i < d ? oldRecords[i] : encodedNew; };

    // The newest g slots of 0..d, and no more of them than the list has entries.
    const int start = d > g - 1 ? d + 1 - g : 0;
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

AppendResult appendDetailLog(QByteArrayView oldFile, const PelkoState &s)
{
    AppendResult result;
    const RecordList *list = pastListOf(s, s.m_TypeFlug);
    const QByteArray *best = bestStrOf(s, s.m_TypeFlug);
    DrillBytes typed{};
    if (!list || !best || !convertInput(s.m_TypeFlug, s.m_Input, typed)) {
        result.error = QStringLiteral("drill type %1 has no log file").arg(s.m_TypeFlug);
        return result;
    }

    const int g = qBound(0, s.m_MaxLogSize, kMaxLogSizeLimit);
    QList<QByteArray> oldRecords;
    if (!oldFile.isEmpty()) {
        QString error;
        if (!readLogHeadEncoded(oldFile, g, oldRecords, &error)) {
            result.oldDamaged = true;
            result.error = error;
            return result;
        }
    }
    const DetailRecord record = buildDetailRecord(s.m_Question, s.m_Display, s.m_Input, typed);
    return keepRecords(oldRecords, record, *list, *best, g);
}

} // namespace pelko::records
