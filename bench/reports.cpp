// The reports over four worst-case logs (limit 1000, 1000 records of 100
// mistypes each): gathering the score sheet's data, and one full drawing of the
// rate graph (1000 points) and of the key chart.
#include "drill/PelkoState.h"
#include "drill/drill_rules.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "records/detail_record.h"
#include "records/log_file.h"
#include "records/record_files.h"
#include "reports/CGraphDlg.h"
#include "reports/record_sheet.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pelko;

namespace {

constexpr int kRecords = 1000;

// A drill of `type` with every one of its 100 keys wrong.
records::DetailRecord worstRecord(int type)
{
    DrillBytes question{}, display{}, input{}, typed{};
    for (int i = 0; i < kDrillLength; ++i) {
        switch (type) {
        case 3:
            display[i] = (unsigned char)(0xB1 + i % 44);
            question[i] = 'a';
            input[i] = 's';
            break;
        case 4:
            display[i] = question[i] = (unsigned char)('0' + i % 10);
            input[i] = 'x';
            break;
        default:
            question[i] = (unsigned char)('a' + i % 26);
            display[i] = (unsigned char)('A' + i % 26);
            input[i] = (unsigned char)('a' + (i + 1) % 26);
        }
    }
    records::convertInput(type, input, typed);
    return records::buildDetailRecord(question, display, input, typed);
}

struct WorstLogs
{
    QTemporaryDir root;
    PelkoState state;

    WorstLogs()
    {
        qputenv("PELKO_DATA_DIR", root.path().toLocal8Bit());
        state.m_UserNameStr = QStringLiteral("bench");
        state.m_MaxLogSize = kRecords;
        QDir().mkpath(userFolder(state.m_UserNameStr));
        for (int t = 1; t <= 4; ++t) {
            records::LogFile log;
            const records::DetailRecord r = worstRecord(t);
            for (int i = 0; i < kRecords; ++i) {
                log.records.append(r);
                log.pastList.append(formatLf(0.5 + (i * 37 % 100) / 10.0));
            }
            log.best = formatLf(10.4);
            *state.pastList(t) = log.pastList;
            *state.bestStr(t) = log.best;
            records::writeFileAtomically(path(logFileName(t)), records::writeLog(log));
        }
    }
    QString path(const QString &name) const { return userFilePath(state.m_UserNameStr, name); }
};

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

} // namespace

BENCHMARK(BM_GatherScoreSheet)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawRateGraph)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawKeyChart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SetupKeyChart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
