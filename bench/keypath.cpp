// One key of a running drill: the key event, then the part of the view it asks
// to repaint (and the guide, when shown) painted into an offscreen image, as the
// window's repaint would; and, beside it, a whole repaint of the drill area.
#include "bench_limits.h"
#include "view/CPelkoDoc.h"
#include "view/CPelkoView.h"
#include "drill/character_drill.h"
#include "drill/romaji_running.h"
#include "keyboard/CKeyBoardDlg.h"
#include "platform/messagebox.h"
#include "history/drill_recorder.h"
#include "support/modal_watcher.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <benchmark/benchmark.h>

namespace {

// The right key for the drill shown; the romaji drill takes the first key of
// the suggested spelling.
unsigned char rightKey(const CPelkoView &view)
{
    if (const auto *r = dynamic_cast<const pelko::RomajiRunningDrill *>(view.drill()))
        return pelko::romaji::nextKey(r->drill());
    const pelko::DrillKeys &k = dynamic_cast<const pelko::CharacterDrill &>(*view.drill()).keys();
    return k.m_Question[k.m_InputPos];
}

void runKeyPath(benchmark::State &state, int w, int h, bool guide, int type = 1, bool history = false, bool whole = false)
{
    pelko::MessageRecorder quiet;
    // A dialog's exec() would wait for a user who never comes: it is rejected,
    // and the benchmark fails instead of hanging.
    ModalWatcher guard;
    guard.onDialog = [](QDialog *d) { d->reject(); };
    CPelkoDoc doc;
    QWidget owner;
    CPelkoView view(&doc);
    // The guide follows the view as the frame connects it.
    CKeyBoardDlg keyBoard;
    QObject::connect(&view, &CPelkoView::guideKey, [&keyBoard](int kind, unsigned char c, bool light) {
        switch (kind) {
        case CPelkoView::AlphaKey: light ? keyBoard.LightAlphaKey(c) : keyBoard.RestoreAlphaKey(c); break;
        case CPelkoView::SpaceKey: light ? keyBoard.LightSpaceKey() : keyBoard.RestoreSpaceKey(); break;
        }
    });
    view.stateForTesting().m_UserNameStr = QStringLiteral("bench");
    view.stateForTesting().m_SetDlgFlug = 0;
    view.stateForTesting().m_BGMFlug = 0;
    view.stateForTesting().m_TimeFlug = 4;
    view.stateForTesting().m_TypeFlug = type;
    pelko::deriveCaptions(view.stateForTesting());
    view.stateForTesting().m_KeyBoardDlgFlug = 0;
    if (guide && keyBoard.Create(&owner)) {
        keyBoard.ShowWindow();
        keyBoard.SetLayout(0);
        keyBoard.DrawKeyBoard();
        view.stateForTesting().m_KeyBoardDlgFlug = 1;
    }
    if (history)
        view.SetUpHistory(); // every key then goes to the drill's recorder too
    view.resize(w, h);
    view.show();
    QApplication::processEvents();
    QImage image(view.size(), QImage::Format_RGB32);
    QWidget *guideWindow = guide ? keyBoard.window() : nullptr;
    QImage guideImage(guideWindow ? guideWindow->size() : QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    view.OnStart();
    for (auto _ : state) {
        // A new drill before the last key: one romaji key may complete up to
        // three cells (っ, a kana and a small ゃ), and the drill's end opens the
        // result dialog.
        if (view.drill()->currentCell() + 4 >= view.drill()->cellCount()) {
            state.PauseTiming();
            view.OnStop();
            view.OnStart();
            state.ResumeTiming();
        }
        const unsigned char c = rightKey(view);
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(QChar(char16_t(c))));
        QApplication::sendEvent(&view, &ev);
        const QRegion changed = whole ? QRegion(view.drillArea()) : view.changedDrillRegion();
        view.render(&image, changed.boundingRect().topLeft(), changed);
        if (guideWindow)
            guideWindow->render(&guideImage);
        benchmark::DoNotOptimize(image.constBits());
    }
    view.OnStop();
    if (guide)
        keyBoard.DestroyWindow();
    if (!guard.seen.isEmpty())
        state.SkipWithError("a drill ended and opened its result dialog");
}

void BM_KeyPath_392x400(benchmark::State &s) { runKeyPath(s, 392, 400, false); }
void BM_KeyPath_1920x1080(benchmark::State &s) { runKeyPath(s, 1920, 1080, false); }
// An expose of the whole drill area (a window uncovered), once per key.
void BM_WholeRepaint_1920x1080(benchmark::State &s) { runKeyPath(s, 1920, 1080, false, 1, false, true); }
void BM_KeyPath_1920x1080_WithGuide(benchmark::State &s) { runKeyPath(s, 1920, 1080, true); }
void BM_KeyPath_Romaji_1920x1080_WithGuide(benchmark::State &s) { runKeyPath(s, 1920, 1080, true, pelko::kRomajiType); }
void BM_KeyPath_392x400_Recorded(benchmark::State &s) { runKeyPath(s, 392, 400, false, 1, true); }
void BM_KeyPath_1920x1080_Recorded(benchmark::State &s) { runKeyPath(s, 1920, 1080, false, 1, true); }

// The recorder's own part of a key: the monotonic clock and one keystroke row.
void BM_RecorderKey(benchmark::State &state)
{
    pelko::history::DrillRecorder r;
    r.start(0);
    int pos = 0;
    for (auto _ : state) {
        if (pos == 100) {
            state.PauseTiming();
            r.start(0);
            pos = 0;
            state.ResumeTiming();
        }
        r.key(pos, 'a' + pos % 26, 'A' + pos % 26, 'a');
        ++pos;
    }
}

} // namespace

BENCHMARK(BM_KeyPath_392x400)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_KeyPath_1920x1080)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_WholeRepaint_1920x1080)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_KeyPath_392x400_Recorded)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_KeyPath_1920x1080_Recorded)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_RecorderKey)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_KeyPath_1920x1080_WithGuide)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
BENCHMARK(BM_KeyPath_Romaji_1920x1080_WithGuide)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);
