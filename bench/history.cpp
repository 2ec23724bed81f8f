// The drill history at 10,000 drills (1,000,000 keystrokes), spread over four
// types and a year: writing one more drill, what the statistics window reads and
// computes for one type and period, the CSV export, and the cost of recording a
// key on the key path.
#include "bench_limits.h"
#include "history/drill_recorder.h"
#include "history/history_export.h"
#include "history/history_stats.h"
#include "history/history_store.h"
#include "history/keystroke_codec.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace pelko::history;

namespace {

// Not constexpr, since size() reads the environment; the value is fixed once at program start.
const int kDrills = pelko_bench::size(10000, 400);
constexpr int kTypes = 4;
constexpr qint64 kNow = 1797760000000; // 2026-12-20
constexpr qint64 kDay = 86400000;

// Maps a number to a key of the type's alphabet by remainder. Type 3 yields the 45 code points
// U+FF71 to U+FF9D, type 4 the digits. For the rest a v divisible by 6 gives a space and other
// values a letter, so v = 12 is a space and v = 27 is 'b'.
QString keyOf(int type, unsigned v)
{
    switch (type) {
    case 3: return QString(QChar(char16_t(0xFF71 + v % 45)));
    case 4: return QString(QChar(char16_t('0' + v % 10)));
    default: return v % 6 == 0 ? QStringLiteral(" ") : QString(QChar(char16_t('a' + v % 26)));
    }
}

// Builds drill i from i alone, with no clock or random source, so each run measures the same data.
// The types rotate 1, 2, 3, 4, which gives each a quarter of the drills.
DrillRow makeDrill(int i)
{
    DrillRow d;
    d.type = i % kTypes + 1;
    // With 10,000 drills the step is 3,153,600 ms, about 53 minutes, so drill 0 starts 365 days
    // before kNow and the last one a single step before it. Fewer drills lie further apart but
    // still cover the year.
    d.startedMs = kNow - 365 * kDay + qint64(i) * (365 * kDay / kDrills);
    d.timeLevel = 4;
    unsigned seed = unsigned(i) * 2654435761u;
    qint64 ms = 0;
    for (int p = 0; p < 100; ++p) {
        seed = seed * 214013u + 2531011u;
        const unsigned v = seed >> 16;
        const QString asked = keyOf(d.type, v);
        const bool miss = v % 20 == 0;
        // A chosen miss can still come out as the right key: for type 1, v = 120 asks for a space,
        // and 120 / 7 + 1 = 18 gives a space again. The counts below therefore compare the keys
        // instead of testing miss.
        const QString typed = miss ? keyOf(d.type, v / 7 + 1) : asked;
        ms += 150 + v % 400;
        d.keys.append({p, asked, asked, typed, ms});
        (typed == asked ? d.hits : d.misses)++;
    }
    // Adding one after the truncation keeps the divisor of the rate above zero; 34,200 ms becomes
    // 35 s, and 95 hits then give a rate of about 2.7.
    d.elapsedSeconds = int(ms / 1000) + 1;
    d.endedMs = d.startedMs + ms;
    d.rate = double(d.hits) / d.elapsedSeconds;
    return d;
}

struct History
{
    QTemporaryDir dir;
    QString path;
    History()
    {
        path = dir.filePath(HistoryStore::fileName());
        HistoryStore store(path);
        store.open();
        QList<DrillRow> drills;
        drills.reserve(kDrills);
        for (int i = 0; i < kDrills; ++i)
            drills.append(makeDrill(i));
        store.merge(drills);
    }
};

// Built on the first call and kept until the program ends, so it is filled once. A benchmark that
// writes must work on a copy.
History &history()
{
    static History h;
    return h;
}

void BM_AddDrill(benchmark::State &state)
{
    // On a copy, so that the drills written here do not grow the history the
    // other benchmarks read.
    QTemporaryDir dir;
    const QString copy = dir.filePath(HistoryStore::fileName());
    QFile::copy(history().path, copy);
    HistoryStore store(copy);
    store.open();
    DrillRow d = makeDrill(7);
    qint64 next = kNow;
    for (auto _ : state) {
        // Starts run from kNow + 1 upwards, so none coincides with one already in the history,
        // whose last drill starts before kNow.
        d.startedMs = ++next;
        const StoreResult r = store.addDrill(d);
        if (!r.ok())
            state.SkipWithError(r.message.toUtf8().constData());
    }
}
// limits() has to come last: in quick mode its Repetitions(1) replaces the 5 set earlier in the
// chain.
BENCHMARK(BM_AddDrill)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

void BM_OpenStore(benchmark::State &state)
{
    for (auto _ : state) {
        HistoryStore store(history().path);
        benchmark::DoNotOptimize(store.open().ok());
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// Arg: 0 all, 1 last 30 days, 2 last 7 days, for drill type 1 (2,500 drills in all).
void BM_StatisticsOfOneTypeAndPeriod(benchmark::State &state)
{
    HistoryStore store(history().path);
    store.open();
    const Period p = state.range(0) == 0 ? Period::All : state.range(0) == 1 ? Period::Last30Days : Period::Last7Days;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    qsizetype drills = 0;
    for (auto _ : state) {
        // kNow stands in for the clock, so the periods select the same drills on whatever day this
        // runs.
        const QList<DrillRow> rows = store.drills(1, p, kNow);
        const Statistics s = computeStatistics(rows, zone);
        drills = rows.size();
        benchmark::DoNotOptimize(s.summary.accuracyPercent);
    }
    state.counters["drills"] = double(drills);
}
BENCHMARK(BM_StatisticsOfOneTypeAndPeriod)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// The two halves of the above for the whole history, for where the time goes.
void BM_ReadAllDrills(benchmark::State &state)
{
    HistoryStore store(history().path);
    store.open();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.allDrills().size());
}
BENCHMARK(BM_ReadAllDrills)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

void BM_StatisticsOfAllDrills(benchmark::State &state)
{
    HistoryStore store(history().path);
    store.open();
    const QList<DrillRow> rows = store.allDrills();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (auto _ : state)
        benchmark::DoNotOptimize(computeStatistics(rows, zone).keys.size());
}
BENCHMARK(BM_StatisticsOfAllDrills)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

void BM_ExportCsv(benchmark::State &state)
{
    HistoryStore store(history().path);
    store.open();
    QTemporaryDir out;
    const QString file = out.filePath("history.csv");
    for (auto _ : state) {
        QString error;
        if (!writeExport(file, store.allDrills(), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// The call is the same as for CSV; the suffix of the file name is all that selects the format.
// Reading the drills is part of the measured time in both.
void BM_ExportJson(benchmark::State &state)
{
    HistoryStore store(history().path);
    store.open();
    QTemporaryDir out;
    const QString file = out.filePath("history.json");
    for (auto _ : state) {
        QString error;
        if (!writeExport(file, store.allDrills(), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
}
BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// The keystrokes of one drill from the text the store keeps.
void BM_DecodeOneDrill(benchmark::State &state)
{
    const QByteArray text = encodeKeystrokes(makeDrill(1).keys);
    QList<KeystrokeRow> keys;
    for (auto _ : state) {
        decodeKeystrokes(text, &keys);
        benchmark::DoNotOptimize(keys.size());
    }
}
BENCHMARK(BM_DecodeOneDrill)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// One key on the key path: a clock read and a row appended.
void BM_RecordKey(benchmark::State &state)
{
    DrillRecorder r;
    int pos = 0;
    r.start(kNow);
    for (auto _ : state) {
        // Restarting after 100 keys keeps the recorder at the size of one drill however many
        // iterations run; pausing keeps the restart out of the figure.
        if (pos == 100) {
            state.PauseTiming();
            r.start(kNow);
            pos = 0;
            state.ResumeTiming();
        }
        r.key(pos, 'a' + pos % 26, 'a' + pos % 26, 'a');
        ++pos;
    }
}
BENCHMARK(BM_RecordKey)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

} // namespace

BENCHMARK_MAIN();
