// Arbitrary bytes as a log file: every reader must answer without a crash, an
// overread or a huge allocation, and the readers must agree with each other.
#include "platform/c_numbers.h"
#include "records/append_log.h"
#include "records/log_file.h"

#include <cstdint>
#include <cstdlib>

using namespace pelko;
using namespace pelko::records;

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    LogFile log;
    QString error;
    const bool ok = readLog(bytes, log, &error);
    check(ok == error.isEmpty());
    if (ok) {
        // What was read writes back to something that reads the same.
        LogFile again;
        check(readLog(writeLog(log), again));
        check(again == log);
    }

    // The start-up reader steps over the records; it must see the same damage.
    RecordList list;
    QByteArray best;
    check(readLogSummary(bytes, list, best) == ok);
    if (ok) {
        check(list == log.pastList);
        check(best == log.best);
        parseRate(best);
    }

    // The writer's reader of the first records, plain and encoded.
    const int limit = size ? data[size - 1] % 24 : 0;
    QList<DetailRecord> head;
    QList<QByteArray> encoded;
    const bool headOk = readLogHead(bytes, limit, head);
    check(readLogHeadEncoded(bytes, limit, encoded) == headOk);
    if (headOk) {
        check(head.size() == encoded.size());
        for (qsizetype i = 0; i < head.size(); ++i)
            check(encoded[i] == encodeRecord(head[i]));
        if (ok)
            check(head == log.records.mid(0, head.size()));
    }

    // A finished drill appended to these bytes as the old file.
    FinishedDrill d;
    d.type = 1 + (size ? data[0] % 4 : 0);
    d.maxLogSize = limit;
    for (int i = 0; i < kDrillLength; ++i) {
        d.question[i] = 'a' + i % 26;
        d.display[i] = 'A' + i % 26;
        d.input[i] = std::size_t(i) < size ? data[i] : 0;
    }
    RecordSet s;
    for (int i = 0; i < limit / 2; ++i)
        s.pastList(d.type)->append(formatLf(i));
    const AppendResult r = appendDetailLog(bytes, d, s);
    check(r.ok == (size == 0 || headOk)); // no bytes: no old file
    if (r.ok) {
        LogFile written;
        check(readLog(r.fileBytes, written));
        check(written.records.size() == r.count);
        check(r.count <= limit);
        check(r.pastList.size() <= r.count);
    }
    return 0;
}
