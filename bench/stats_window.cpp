// The statistics window over a history of 10,000 drills of 100 keys each (one
// million keystrokes) per type, from an in-memory source: opening it to the
// first painted frame, switching the type, and the window's own part of both
// (table, board and graph set from figures computed beforehand, then painted),
// besides the statistics alone.
#include "bench_limits.h"
#include "stats_fixture.h"

#include "platform/fonts.h"
#include "stats/CKeyStatsModel.h"
#include "stats/CStatsBoard.h"
#include "stats/CStatsDlg.h"
#include "stats/CStatsProgress.h"

#include "history/history_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QImage>
#include <QPixmap>
#include <benchmark/benchmark.h>

using namespace pelko;
using namespace pelko::history;

namespace {

const int kDrills = pelko_bench::size(10000, 300);

struct History
{
    QList<DrillRow> normal;
    QList<DrillRow> digits;
    Statistics normalStats;
    Statistics digitsStats;
    History()
    {
        // Twenty drills a day: 500 days with drills.
        const qint64 first = stats_fixture::utcMs(2025, 1, 1, 6, 0);
        normal = stats_fixture::syntheticDrills(1, kDrills, first, 72);
        digits = stats_fixture::syntheticDrills(4, kDrills, first + 30 * 60000, 72);
        normalStats = computeStatistics(normal, QTimeZone::systemTimeZone());
        digitsStats = computeStatistics(digits, QTimeZone::systemTimeZone());
    }
    CStatsDlg::Source source() const
    {
        return [this](int type, Period) { return type == 4 ? digits : normal; };
    }
};

const History &history()
{
    static const History h;
    return h;
}

void BM_OpenToFirstFrame(benchmark::State &state)
{
    const History &h = history();
    for (auto _ : state) {
        auto *dlg = new CStatsDlg(h.source());
        dlg->show();
        const QPixmap frame = dlg->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        delete dlg;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// Each iteration: the window switches between two drill types and is painted whole.
void switchTypes(benchmark::State &state, CStatsDlg &dlg)
{
    int type = 1;
    for (auto _ : state) {
        type = type == 1 ? 4 : 1;
        dlg.setType(type);
        const QPixmap frame = dlg.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}

void BM_SwitchType(benchmark::State &state)
{
    const History &h = history();
    CStatsDlg dlg(h.source());
    dlg.show();
    switchTypes(state, dlg);
}
BENCHMARK(BM_SwitchType)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// The statistics alone.
void BM_ComputeStatistics(benchmark::State &state)
{
    const History &h = history();
    for (auto _ : state) {
        const Statistics s = computeStatistics(h.normal, QTimeZone::systemTimeZone());
        benchmark::DoNotOptimize(s.keys.size());
    }
}
BENCHMARK(BM_ComputeStatistics)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// The window's own part of an open: build the widgets, give them computed
// figures, paint the whole window once.
void BM_StatsWidgetsOpen(benchmark::State &state)
{
    const History &h = history();
    for (auto _ : state) {
        auto *dlg = new CStatsDlg(CStatsDlg::Source());
        dlg->show(); // an empty source: nothing to compute
        dlg->keyModel()->setKeys(h.normalStats.keys);
        dlg->board()->setKeys(1, h.normalStats.keys);
        dlg->progress()->setDays(h.normalStats.days);
        const QPixmap frame = dlg->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        delete dlg;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StatsWidgetsOpen)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// The window's own part of a switch: new figures into the table, board and graph,
// and a repaint of the whole window.
void BM_StatsWidgetsSwitch(benchmark::State &state)
{
    const History &h = history();
    CStatsDlg dlg{CStatsDlg::Source()};
    dlg.show();
    bool digits = false;
    for (auto _ : state) {
        digits = !digits;
        const Statistics &s = digits ? h.digitsStats : h.normalStats;
        dlg.keyModel()->setKeys(s.keys);
        dlg.board()->setKeys(digits ? 4 : 1, s.keys);
        dlg.progress()->setDays(s.days);
        const QPixmap frame = dlg.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}
BENCHMARK(BM_StatsWidgetsSwitch)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// The same history in a real store on a temporary file, read as the program
// reads it (a connection of its own per read, on a pool thread): opening to the
// first painted frame ("読み込み中…"), and to the first frame with the figures.
struct StoredHistory
{
    QTemporaryDir dir;
    QString path;
    StoredHistory()
    {
        path = dir.filePath(HistoryStore::fileName());
        HistoryStore s(path);
        s.open();
        s.merge(history().normal);
    }
    CStatsDlg::Source source() const
    {
        return [p = path](int type, Period period) {
            HistoryStore reader(p);
            if (!reader.open().ok())
                return StatsInput();
            return reader.statsInput(type, period, QDateTime::currentMSecsSinceEpoch());
        };
    }
};

const StoredHistory &storedHistory()
{
    static const StoredHistory h;
    return h;
}

void BM_StoreOpenToFirstFrame(benchmark::State &state)
{
    const StoredHistory &h = storedHistory();
    for (auto _ : state) {
        auto *dlg = new CStatsDlg(h.source());
        dlg->setBackgroundLoading(true);
        dlg->show();
        const QPixmap frame = dlg->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        while (dlg->loading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        delete dlg;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreOpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

void BM_StoreOpenToFiguresShown(benchmark::State &state)
{
    const StoredHistory &h = storedHistory();
    for (auto _ : state) {
        auto *dlg = new CStatsDlg(h.source());
        dlg->setBackgroundLoading(true);
        dlg->show();
        while (dlg->loading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const QPixmap frame = dlg->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        delete dlg;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreOpenToFiguresShown)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// Switching between two types already seen in this window: from the cache.
void BM_StoreSwitchTypeSeen(benchmark::State &state)
{
    const StoredHistory &h = storedHistory();
    CStatsDlg dlg(h.source());
    dlg.setBackgroundLoading(true);
    dlg.show();
    for (int t : {4, 1}) {
        dlg.setType(t);
        while (dlg.loading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    switchTypes(state, dlg);
}
BENCHMARK(BM_StoreSwitchTypeSeen)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// The longest the window does not answer while it loads: the main thread's
// longest stretch between two events, from show until the figures are shown.
void BM_StoreLongestStallWhileLoading(benchmark::State &state)
{
    const StoredHistory &h = storedHistory();
    for (auto _ : state) {
        auto *dlg = new CStatsDlg(h.source());
        dlg->setBackgroundLoading(true);
        QElapsedTimer t;
        t.start();
        dlg->show();
        (void)dlg->grab();
        qint64 longest = t.restart();
        while (dlg->loading()) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
            longest = std::max(longest, t.restart());
        }
        (void)dlg->grab();
        longest = std::max(longest, t.restart());
        state.SetIterationTime(double(longest) / 1000.0);
        delete dlg;
    }
}
BENCHMARK(BM_StoreLongestStallWhileLoading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

} // namespace
