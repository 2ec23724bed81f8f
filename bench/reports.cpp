// The reports over four worst-case logs (limit 1000, 1000 records of 100
// mistypes each): gathering the score sheet's data, and one full drawing of the
// rate graph (1000 points) and of the key chart.
#include "bench_limits.h"
#include "drill/PelkoState.h"
#include "drill/drill_rules.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "records/detail_record.h"
#include "records/log_file.h"
#include "records/record_files.h"
#include "reports/CGraphDlg.h"
#include "reports/record_sheet.h"
#include "view/CPelkoDoc.h"
#include "view/CPelkoView.h"
#include "worst_logs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pelko;

namespace {

constexpr int kRecords = bench::kWorstRecords;

// The in-memory state and the log files of one user, both at the full limit. Constructing it
// changes PELKO_DATA_DIR for the whole process, and the folder is deleted with the object.
struct WorstLogs
{
    QTemporaryDir root;
    PelkoState state;

    WorstLogs()
    {
        // Must precede the userFolder() calls below, so that the paths lead into the temporary
        // folder and not to a real user's data.
        qputenv("PELKO_DATA_DIR", root.path().toLocal8Bit());
        state.m_UserNameStr = QStringLiteral("bench");
        state.m_MaxLogSize = kRecords;
        QDir().mkpath(userFolder(state.m_UserNameStr));
        for (int t = 1; t <= 4; ++t) {
            const records::LogFile log = bench::worstLog(t);
            *state.pastList(t) = log.pastList;
            *state.bestStr(t) = log.best;
        }
        bench::writeWorstLogs(userFolder(state.m_UserNameStr));
    }
    QString path(const QString &name) const { return userFilePath(state.m_UserNameStr, name); }
};

// Built on first use and shared from then on. A benchmark that touches user paths has to call this
// first, since the constructor is what redirects the data folder.
WorstLogs &logs()
{
    static WorstLogs w;
    return w;
}

void BM_GatherScoreSheet(benchmark::State &st)
{
    WorstLogs &w = logs();
    const sheet::PathOf pathOf = [&w](const QString &n) { return w.path(n); };
    qsizetype chars = 0;
    for (auto _ : st) {
        const sheet::SheetData d = sheet::gatherSheetData(w.state, pathOf);
        chars = d.missChars[0].size() + d.missChars[1].size() + d.missChars[2].size()
                + d.missChars[3].size();
        benchmark::DoNotOptimize(chars);
    }
    st.counters["miss_chars"] = double(chars);
}

// One paint of the whole dialog (background, plot area, axes, graph, buttons).
void drawOnce(CGraphDlg &g, QImage &img)
{
    // The image is reused between paints, so it is cleared first; otherwise a frame would be drawn
    // over the last one.
    img.fill(Qt::transparent);
    g.render(&img);
    benchmark::DoNotOptimize(img.constBits());
}

void BM_DrawRateGraph(benchmark::State &st)
{
    WorstLogs &w = logs();
    CGraphDlg g;
    for (const QByteArray &r : w.state.m_RndLog)
        g.m_pRate.append(parseRate(r));
    g.m_RateCount = int(g.m_pRate.size());
    g.m_GraphType = 1;
    g.m_GraphUserStr = w.state.m_UserNameStr;
    // The dialog is not executed here, so its set-up is called by hand, after the rates, their
    // count and the graph type are in place.
    g.OnInitDialog();
    QImage img(g.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st)
        drawOnce(g, img);
    st.counters["points"] = double(g.m_pPoint.size());
}

void BM_DrawKeyChart(benchmark::State &st)
{
    WorstLogs &w = logs();
    CGraphDlg g;
    g.m_GraphType = 3;
    // The log is read before the loop, so the figure covers the painting alone.
    g.setMissStr(3, records::gatherMissChars(w.path(logFileName(3)), kRecords));
    g.m_RateCount = kRecords;
    g.m_GraphFlug = 1;
    g.SetupGraph();
    QImage img(g.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st)
        drawOnce(g, img);
    st.counters["largest"] = double(g.m_pScale.size() - 2);
}

// Switching to the key chart: counting 100 000 miss characters and the geometry.
void BM_SetupKeyChart(benchmark::State &st)
{
    WorstLogs &w = logs();
    CGraphDlg g;
    g.m_GraphType = 3;
    g.setMissStr(3, records::gatherMissChars(w.path(logFileName(3)), kRecords));
    g.m_GraphFlug = 1;
    for (auto _ : st)
        g.SetupGraph();
}

// 成績 as the user opens it: the view's command over the user's logs to the
// sheet's first painted frame. Arg 1: four full logs; 0: a user without logs.
void BM_ScoreSheetOpen(benchmark::State &st)
{
    // Needed for the user without logs too: it is this call that redirects the data folder.
    WorstLogs &w = logs();
    const QString user = st.range(0) ? w.state.m_UserNameStr : QStringLiteral("bench-empty");
    QDir().mkpath(userFolder(user));
    CPelkoDoc doc;
    CPelkoView view(&doc);
    PelkoState &s = view.stateForTesting();
    s.m_UserNameStr = user;
    s.m_MaxLogSize = kRecords;
    s.m_SetDlgFlug = 0;
    s.m_KeyBoardDlgFlug = 0;
    s.m_BGMFlug = 0;
    view.LoadRecords();
    view.show();
    // Handles the events that show() left pending, so that they do not fall into the first
    // measurement.
    QApplication::processEvents();
    for (auto _ : st) {
        QElapsedTimer t;
        // Stays negative if the timer finds no modal window, which the check after OnRecord()
        // turns into an error.
        double ms = -1;
        // Queued before OnRecord() because that call does not return while the sheet is open; the
        // timer fires inside the sheet's own event loop. There it grabs the sheet, which forces a
        // full paint, takes the time, and closes the sheet so that OnRecord() can return.
        QTimer::singleShot(0, [&] {
            if (QWidget *sheet = QApplication::activeModalWidget()) {
                (void)sheet->grab();
                ms = double(t.nsecsElapsed()) / 1e6;
                sheet->close();
            }
        });
        t.start();
        view.OnRecord();
        if (ms < 0) {
            st.SkipWithError("the score sheet did not open");
            break;
        }
        // The library expects seconds: 12 ms is passed as 0.012.
        st.SetIterationTime(ms / 1000);
    }
}

} // namespace

// With manual time, the closing of the sheet and the rest of the loop body do not count.
BENCHMARK(BM_ScoreSheetOpen)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_GatherScoreSheet)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_DrawRateGraph)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_DrawKeyChart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_SetupKeyChart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
