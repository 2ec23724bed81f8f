/*
 * Converts between the bytes of a log and its records, past-record list and best text. The readers
 * go through the fields in file order, since nothing in the data tells where a later field starts.
 * A read error stays in the archive::Reader, so the loops and callbacks only have to stop, and
 * finish turns that state into the result and message. The writers must put out count, records,
 * list and best text in the same order.
 */
#include "records/log_file.h"

#include "records/archive.h"

#include <limits>

namespace pelko {

QString logFileName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("RndDetail.dat");
    case 2: return QStringLiteral("WordDetail.dat");
    case 3: return QStringLiteral("KanaDetail.dat");
    case 4: return QStringLiteral("SuujiDetail.dat");
    case 5: return QStringLiteral("RomajiDetail.dat");
    }
    return QString();
}

} // namespace pelko

namespace pelko::records {

namespace {

// Reads N and checks it against the data: each record takes at least its
// two-byte count, the list its count and the best text its prefix. A count below
// 1 means no records; the list and best text follow it all the same.
bool readRecordCount(archive::Reader &in, qint32 &n)
{
    if (!in.readInt32(n))
        return false;
    n = qMax(n, 0);
    // Widened to 64 bits because n * 2 can overflow a qint32. The 3 is the list's two-byte count
    // plus the best text's one-byte prefix: with 10 bytes left, n = 3 needs 9 and passes, n = 4
    // needs 11 and fails.
    if (qint64(n) * 2 + 3 > in.remaining())
        return in.fail(QStringLiteral("record count %1 cannot fit in the file").arg(n));
    return true;
}

// Reads N, then hands each of the first min(N, limit) records' start to `one`,
// which reads it and returns false to stop (after a read error).
template <class ReadOne>
void readRecords(archive::Reader &in, qint32 limit, ReadOne one)
{
    qint32 n = 0;
    if (!readRecordCount(in, n))
        return;
    // With a limit below N the reader stops among the records, so only a caller that takes them
    // all, as readLog does, may read the list next.
    const qint32 d = qMax(0, qMin(n, limit));
    for (qint32 i = 0; i < d; ++i)
        if (!one())
            return;
}

bool finish(const archive::Reader &in, QString *error)
{
    if (error)
        *error = in.ok() ? QString() : in.errorString();
    return in.ok();
}

} // namespace

bool readLog(QByteArrayView data, LogFile &out, QString *error)
{
    out = LogFile();
    archive::Reader in(data);
    readRecords(in, std::numeric_limits<qint32>::max(), [&] {
        DetailRecord r;
        if (!in.readStringList(r))
            return false;
        out.records.append(std::move(r));
        return true;
    });
    RecordList list;
    QByteArray best;
    // List and best text are read into locals and moved over together: if the best text fails, the
    // list stays empty and the best text "0.0".
    if (in.ok() && in.readStringList(list) && in.readString(best)) {
        out.pastList = std::move(list);
        out.best = std::move(best);
    }
    return finish(in, error);
}

bool readLogHead(QByteArrayView data, int limit, QList<DetailRecord> &records, QString *error)
{
    records.clear();
    // Caps only the memory reserved, not the number of records read, so a huge limit costs nothing
    // up front.
    records.reserve(qMin(limit, kMaxLogSizeLimit + 1));
    archive::Reader in(data);
    readRecords(in, limit, [&] {
        DetailRecord r;
        if (!in.readStringList(r))
            return false;
        records.append(std::move(r));
        return true;
    });
    return finish(in, error);
}

bool readLogHeadEncoded(QByteArrayView data, int limit, QList<QByteArray> &records, QString *error)
{
    records.clear();
    records.reserve(qMin(limit, kMaxLogSizeLimit + 1));
    archive::Reader in(data);
    readRecords(in, limit, [&] {
        const qsizetype begin = in.pos();
        bool shortest = true;
        if (!in.skipStringList(&shortest))
            return false;
        const QByteArrayView bytes = data.sliced(begin, in.pos() - begin);
        // A 3-byte string stored behind 0xFF and a uint16 instead of the single byte 3 clears
        // `shortest`; such a record is decoded and encoded again, others are copied byte for byte.
        if (shortest) {
            records.append(bytes.toByteArray());
        } else {
            archive::Reader again(bytes);
            DetailRecord r;
            again.readStringList(r);
            records.append(encodeRecord(r));
        }
        return true;
    });
    return finish(in, error);
}

bool readLogHeadMissTexts(QByteArrayView data, int limit, QList<QByteArray> &texts, QString *error)
{
    texts.clear();
    texts.reserve(qMin(limit, kMaxLogSizeLimit + 1));
    archive::Reader in(data);
    readRecords(in, limit, [&] {
        QByteArray miss;
        bool present = false;
        // Counting from the end finds the text however many mistype lines precede it. A record
        // with fewer than two strings adds nothing, so indexes in `texts` need not match record
        // numbers.
        if (!in.readListItemFromEnd(2, miss, present))
            return false;
        if (present)
            texts.append(std::move(miss));
        return true;
    });
    return finish(in, error);
}

QByteArray encodeRecord(const DetailRecord &record)
{
    QByteArray bytes;
    bytes.reserve(archive::Writer::stringListSize(record));
    archive::Writer(bytes).writeStringList(record);
    return bytes;
}

bool readLogSummary(QByteArrayView data, RecordList &list, QByteArray &best, QString *error)
{
    archive::Reader in(data);
    qint32 n = 0;
    if (readRecordCount(in, n)) {
        // A failed skip ends the loop, and the error kept in the reader makes the list read below
        // fail too, so no separate check is needed.
        for (qint32 i = 0; i < n && in.skipStringList(); ++i) {
        }
        RecordList l;
        QByteArray b;
        if (in.readStringList(l) && in.readString(b)) {
            list = std::move(l);
            best = std::move(b);
        }
    }
    return finish(in, error);
}

QByteArray writeLogEncoded(const QList<const QByteArray *> &records, const RecordList &pastList,
                           const QByteArray &best)
{
    qsizetype size = 4 + archive::Writer::stringListSize(pastList) + archive::Writer::stringSize(best);
    for (const QByteArray *r : records)
        size += r->size();
    QByteArray bytes;
    bytes.reserve(size);
    archive::Writer out(bytes);
    out.writeInt32(qint32(records.size()));
    // The writer appends to this same array, so the raw bytes land between the count and the list.
    // Each entry must be exactly one encoded record, or N would no longer match.
    for (const QByteArray *r : records)
        bytes.append(*r);
    out.writeStringList(pastList);
    out.writeString(best);
    return bytes;
}

QByteArray writeLog(const LogFile &log)
{
    QByteArray bytes;
    archive::Writer out(bytes);
    out.writeInt32(qint32(log.records.size()));
    for (const DetailRecord &r : log.records)
        out.writeStringList(r);
    out.writeStringList(log.pastList);
    out.writeString(log.best);
    return bytes;
}

} // namespace pelko::records
