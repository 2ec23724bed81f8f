#pragma once
// The per-type log file ("RndDetail.dat" ...): N as int32, N detail records
// (string lists, oldest first), the past-record list, the best-record text.
// Nothing precedes or follows these fields; bytes after the best text are ignored.
#include "platform/drill_types.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace pelko {
// The log file name of a drill type: "RndDetail.dat" ... (empty outside 1..5).
QString logFileName(int type);
} // namespace pelko

namespace pelko::records {

// The most past records a type keeps (the score sheet's upper limit).
constexpr int kMaxLogSizeLimit = 1000;

// One drill: "START", the mistype lines (or the no-mistake line), the
// miss-character text (or "NODATA"), "END".
using DetailRecord = QList<QByteArray>;

struct LogFile
{
    QList<DetailRecord> records;
    RecordList pastList;
    QByteArray best = "0.0";

    bool operator==(const LogFile &) const = default;
};

// Reads a whole file. On damage returns false with *error set; `out` then holds
// what was read intact before the damage (records first, then the list).
bool readLog(QByteArrayView data, LogFile &out, QString *error = nullptr);

// Reads N and only the first min(N, limit) detail records, nothing after them
// (limit below 1 reads none). An N below 1 reads none; an N that the data
// cannot hold counts as damage.
bool readLogHead(QByteArrayView data, int limit, QList<DetailRecord> &records,
                 QString *error = nullptr);

// The same records in their encoded form (count and strings, as writeLog puts
// them): what the log writer needs to carry old records over without taking
// them apart. A record stored with longer prefixes than needed is re-encoded.
bool readLogHeadEncoded(QByteArrayView data, int limit, QList<QByteArray> &records,
                        QString *error = nullptr);
QByteArray encodeRecord(const DetailRecord &record);
// The second-to-last string (the miss-character text) of each of the same
// records that has at least two, without decoding the other strings.
bool readLogHeadMissTexts(QByteArrayView data, int limit, QList<QByteArray> &texts,
                          QString *error = nullptr);
// The encoding of a record without strings.
inline bool isEmptyEncodedRecord(const QByteArray &encoded) { return encoded == QByteArrayView("\0\0", 2); }

// Reads the past-record list and best text, stepping over the detail records
// without keeping them. Nothing in `list` / `best` changes on damage.
bool readLogSummary(QByteArrayView data, RecordList &list, QByteArray &best,
                    QString *error = nullptr);

// The file's bytes, N being the number of records.
QByteArray writeLog(const LogFile &log);
// Same, from encoded records.
QByteArray writeLogEncoded(const QList<const QByteArray *> &records, const RecordList &pastList,
                           const QByteArray &best);

} // namespace pelko::records
