// The record files at their largest: 1000 kept records of 100 mistypes each.
// AppendDetailLog reads and rewrites such a file after every drill; start-up
// loads four of them.
#include "bench_limits.h"
#include "drill/PelkoState.h"
#include "drill/character_drill.h"
#include "drill/drill_rules.h"
#include "records/detail_record.h"
#include "records/log_file.h"
#include "records/record_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pelko;
using namespace pelko::records;

namespace {

// Serves both as the limit and as the number of records, so the log is exactly full. Quick mode
// does not shrink it.
constexpr int kRecords = 1000;

// The records with the bytes of a finished drill.
struct DrillState : PelkoState, DrillKeys
{
};

// A drill of type 1 with every one of its 100 keys wrong.
DrillState worstDrill()
{
    DrillState s;
    s.m_TypeFlug = 1;
    s.m_MaxLogSize = kRecords;
    for (int i = 0; i < kDrillLength; ++i) {
        s.m_Question[i] = 'a' + i % 26;
        s.m_Display[i] = 'A' + i % 26;
        // The typed letter is the one after the asked letter, wrapping at the end: key 0 asks 'a'
        // and gets 'b', key 25 asks 'z' and gets 'a'. The two cannot match, so the whole drill
        // consists of mistypes.
        s.m_Input[i] = 'a' + (i + 1) % 26;
    }
    s.m_InputPos = kDrillLength;
    return s;
}

// One record is repeated kRecords times. The rates beside the records run from 1.000 to 1.999, and
// the best is set above them at 2.0.
LogFile worstLog()
{
    const DrillState d = worstDrill();
    DrillBytes typed{};
    convertInput(1, d.m_Input, typed);
    const DetailRecord record = buildDetailRecord(d.m_Question, d.m_Display, d.m_Input, typed);
    LogFile log;
    for (int i = 0; i < kRecords; ++i) {
        log.records.append(record);
        log.pastList.append(formatLf(1.0 + i / 1000.0));
    }
    log.best = formatLf(2.0);
    return log;
}

// Returns false if the file cannot be opened, in which case nothing is written, or if fewer bytes
// are accepted than were given.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void BM_AppendDetailLog(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RndDetail.dat"));
    const LogFile log = worstLog();
    const QByteArray bytes = writeLog(log);
    if (!writeFile(path, bytes)) {
        state.SkipWithError("cannot write the log");
        return;
    }
    DrillState s = worstDrill();
    FinishedDrill finished;
    finished.type = s.m_TypeFlug;
    finished.maxLogSize = s.m_MaxLogSize;
    finished.question = s.m_Question;
    finished.display = s.m_Display;
    finished.input = s.m_Input;
    // The state gets the rates and the best that match the file on disk, as if the log had been
    // loaded.
    s.m_RndLog = log.pastList;
    s.m_BestRndStr = log.best;
    for (auto _ : state) {
        // As the finish does it: the rate joins the full list, then the log is rewritten.
        appendPastRecord(s.m_RndLog, formatLf(1.5), s.m_MaxLogSize);
        const AppendOutcome o = appendDetailLogFile(finished, s, path);
        // The list is already full, so an append must leave 1000 records again. Another count
        // would mean that later iterations work on a file of another size.
        if (!o.written || o.count != kRecords) {
            state.SkipWithError("append failed");
            return;
        }
    }
    state.counters["file_bytes"] = double(QFileInfo(path).size());
}

void BM_LoadRecords(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray bytes = writeLog(worstLog());
    for (int type = 1; type <= 4; ++type) {
        if (!writeFile(dir.filePath(logFileName(type)), bytes)) {
            state.SkipWithError("cannot write the logs");
            return;
        }
    }
    const auto pathOf = [&](const QString &name) { return dir.filePath(name); };
    for (auto _ : state) {
        // A fresh state per iteration, so no load finds records left by the one before.
        DrillState s;
        const auto outcomes = loadRecords(s, pathOf);
        if (s.m_SuujiLog.size() != kRecords || !outcomes[3].loaded) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(s.m_RndLog.constData());
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["files"] = 4;
}

} // namespace

// The count of 20 is fixed, so the library does not choose one by running time; limits() comes
// after it and replaces it with 1 in quick mode.
BENCHMARK(BM_AppendDetailLog)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(9)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_LoadRecords)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(9)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

BENCHMARK_MAIN();
