// The keyboard guide's share of the key path: restore the typed key, light the next
// one and paint the guide offscreen; a paint of each board, and its first drawing.
#include "bench_limits.h"
#include "keyboard/CKeyBoardDlg.h"
#include "keyboard/keyboard_paint.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// Arg is the layout, which must match the pair of functions called in the loop: Alpha for 0, Kana
// for 1, Suuji for the rest.
void BM_GuideKeyStep(benchmark::State &state)
{
    const int layout = int(state.range(0));
    QWidget owner;
    // Declared after owner, so it is destroyed before the widget it was created on.
    CKeyBoardDlg guide;
    guide.Create(&owner);
    guide.ShowWindow();
    guide.SetLayout(layout);
    guide.DrawKeyBoard();
    QWidget *w = guide.window();
    QImage target(w->size(), QImage::Format_RGB32);
    const QByteArray keys = layout == 0 ? QByteArray("ASDFGHJKLQWERTYUIOPZXCVBNM")
                            : layout == 1 ? QByteArray("\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xA6\xDD")
                                          : QByteArray("0123456789");
    int i = 0;
    for (auto _ : state) {
        // The keys are walked in a ring: with the 26 letters, i = 25 restores 'M' and lights 'A'
        // again. The cast matters for the bytes above 0x7F, which a signed char would turn into
        // negative numbers.
        const auto prev = static_cast<unsigned char>(keys.at(i % keys.size()));
        const auto next = static_cast<unsigned char>(keys.at((i + 1) % keys.size()));
        switch (layout) {
        case 0: guide.RestoreAlphaKey(prev); guide.LightAlphaKey(next); break;
        case 1: guide.RestoreKanaKey(prev); guide.LightKanaKey(next); break;
        default: guide.RestoreSuujiKey(prev); guide.LightSuujiKey(next); break;
        }
        w->render(&target);
        benchmark::DoNotOptimize(target.constBits());
        ++i;
    }
}
BENCHMARK(BM_GuideKeyStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

void BM_PaintBoard(benchmark::State &state)
{
    const int layout = int(state.range(0));
    QImage target(450, 150, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        pelko::keyboard::paintBoard(p, layout);
        // The painter has to be finished before the image's bits are looked at and before the next
        // iteration opens a new painter on the same image.
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintBoard)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// The first paint of a board, drawn key by key (later paints copy this picture).
void BM_RenderBoard(benchmark::State &state)
{
    const int layout = int(state.range(0));
    QImage target(450, 150, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        // Calling renderBoard() directly bypasses the kept picture, so each iteration pays for the
        // full drawing and not just the first.
        pelko::keyboard::renderBoard(p, layout);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_RenderBoard)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

} // namespace
