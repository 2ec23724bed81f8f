#pragma once
// The statistics window's keyboard: the guide's board of a drill type with each
// key coloured by its error rate or by its median time, and the legend of the
// colours. Plain data from the per-key figures; nothing here paints.
// Colours are COLORREF values 0x00BBGGRR, as on the guide.
#include "history/history_stats.h"
#include "keyboard/keyboard_layout.h"

#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace pelko::stats {

enum class HeatMode { ErrorRate, Speed };

// The board a drill type is drawn on: the letters board for 1, 2 and 5 (romaji),
// the kana board for 3, the numeric pad for 4; -1 outside 1..5.
int boardOfType(int type);

// Where a key of the per-key table sits on a board: its key cap, or the space bar
// (isSpace), or nothing for a key the board does not have. Letters are found in
// either case; on the kana board a kana is found on its key (ｦ on the key of ﾜ)
// and a letter or sign on the key at the same place of the letters board.
struct BoardSpot
{
    QRect rect;
    bool isSpace = false;
    friend bool operator==(const BoardSpot &, const BoardSpot &) = default;
};
std::optional<BoardSpot> spotOf(int layout, const QString &key);

// One key of the board with the figures of the table's keys that land on it.
// Two keys on one cap (ｦ and ﾜ, a and A) add their counts; the median shown is
// the mean of their medians weighted by their hits.
struct HeatKey
{
    keyboard::KeyCap cap;     // rect, legend and the colour to fill it with
    bool isSpace = false;     // the space bar (cap.legend holds its label bytes)
    QString text;             // the legend as shown
    bool asked = false;       // false: plain, never asked
    int timesAsked = 0;
    int misses = 0;
    double errorRatePercent = 0;
    double medianMs = -1;     // -1: no hit on this key
    QStringList keys;         // the table's keys on this cap
};

// Every key cap and the space bar of the board of `type`, coloured for `mode`.
// Keys never asked (and, by speed, keys never hit) keep the plain face.
QList<HeatKey> heatKeys(int type, const QList<history::KeyStat> &stats, HeatMode mode);

// The face of a key no one has asked: white.
constexpr std::uint32_t kPlainColor = 0xFFFFFF;

// The colour steps, from good (green) to bad (red).
constexpr int kHeatSteps = 6;
std::uint32_t stepColor(int step);
// The step of an error rate: 0 for 0%, then up to 2, 5, 10, 20 and above 20%.
int errorRateStep(double percent);
// The step of a median time: up to 150, 200, 300, 400, 600 ms and above.
int speedStep(double medianMs);
// The colour a key takes for its figures (kPlainColor when it has none to show).
std::uint32_t heatColor(HeatMode mode, bool asked, double errorRatePercent, double medianMs);

struct LegendEntry
{
    std::uint32_t color = 0;
    QString text;
    friend bool operator==(const LegendEntry &, const LegendEntry &) = default;
};
// The legend of a mode: its title, then one entry per step and the plain face.
QString legendTitle(HeatMode mode);
QList<LegendEntry> legendEntries(HeatMode mode);

// The legend laid out in a row under the board: a swatch and its text per entry.
struct LegendItem
{
    QRect swatch;
    QPoint textPos; // top-left of the text
    LegendEntry entry;
};
// `textWidth` tells how wide a text is drawn; items start at x after the title.
QList<LegendItem> legendRow(const QList<LegendEntry> &entries, int x, int y, int swatchSize,
                            const std::function<int(const QString &)> &textWidth);

} // namespace pelko::stats
