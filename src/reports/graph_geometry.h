#pragma once
// Geometry of the two graphs of "グラフ": the rate graph (one point per past
// record, oldest left) and the key chart (one bar per key of the drill type),
// their scales, guide lines and labels, and the click test of the rate graph.
// Every coordinate is in the plot area: x 0..width, y 0..height (top to bottom).
#include <QByteArray>
#include <QByteArrayView>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace pelko::graph {

// --- key chart: keys and counting

// The keys of a drill type in bar order (Shift-JIS bytes): A..Z for types 1, 2 and
// 5 (romaji), the 46 half-width kana for type 3, 0..9 for type 4; empty outside 1..5.
QByteArray keySet(int type);
int keyCount(int type); // 26, 46, 10 (0 outside 1..5)
// The bar of one byte of a miss-character text, or -1 when it is outside the key
// set. A space belongs to no bar but is no error either (see isIgnoredByte).
int keyIndex(int type, unsigned char c);
// Types 1 and 2 have spaces in their drills, so a space in the text counts nowhere.
bool isIgnoredByte(int type, unsigned char c);

struct KeyCounts
{
    QList<int> counts;   // one counter per bar
    int foreignBytes = 0; // bytes outside the key set (not counted)
};
KeyCounts countMissKeys(int type, QByteArrayView missChars);

// --- rate graph

// Rates as the graph takes them: a value that is not finite or lies outside the
// range a drill can reach (0..100 hits per second) is brought into it, so that a
// damaged list cannot make the scale absurdly large.
constexpr double kMaxRate = 100.0;
double graphRate(double rate);

// The scale's top value e: the ceiling of the largest rate (0 when there is none).
int rateTop(const QList<double> &rates);

enum class RateResult {
    Ok,      // drawable
    NoData,  // no record
    AllZero, // every rate is 0.0: nothing to scale
};

struct RateGraph
{
    RateResult result = RateResult::NoData;
    int top = 0;              // e
    QList<int> xPos;          // one per record
    QList<QPoint> points;     // one per record
    QList<QRect> hitRects;    // (x-2, y-2)..(x+2, y+2), edges included
    QList<int> scale;         // entry k = k * height / e, k = 0..e
};
RateGraph calcRateGraph(const QList<double> &rates, int width, int height);

// The x of entry i of n across the width: 0 for the first, then steps of
// width / (n - 1) computed in floating point and truncated.
int spreadX(int i, int n, int width);

// Indices of the points whose click rectangle holds p (edges included), in
// increasing order.
QList<int> hitTest(const QList<QRect> &hitRects, const QPoint &p);
bool rectHolds(const QRect &r, const QPoint &p); // left <= x <= right, top <= y <= bottom

// --- key chart

struct KeyGraph
{
    int top = 1;          // M: largest count + 1
    QList<int> xPos;      // one per bar
    QList<QPoint> points; // top of each bar (y == height: no bar)
    QList<int> scale;     // entry k = k * height / M, k = 0..M
};
KeyGraph calcKeyGraph(const QList<int> &counts, int width, int height);

// --- axes: dotted lines and the labels around the plot area

struct Label
{
    QPoint pos;   // top-left of the text
    QString text;
    bool operator==(const Label &) const = default;
};

struct Axes
{
    QList<QLine> dotted; // grey dotted scale and guide lines
    QList<QLine> solid;  // black lines (the time arrow)
    QList<Label> labels;
};

// Scale lines and labels "%.1f" for 0..e, the unit "［／秒］", a guide line per
// record and the time arrow "――→ＮＥＷ" under the newest record (`textMiddle`:
// see timeArrow).
Axes rateAxes(const RateGraph &g, int width, int height, int textMiddle = 6);
// Scale lines and labels "%d" (thinned when they do not fit at 15 pixels each),
// the unit "［回］", guide lines for every bar but the last, the key labels.
Axes keyAxes(const KeyGraph &g, int type, int width, int height);

// The thinning step of the key chart's scale: 1 when all M + 1 values fit at 15
// pixels each, else M / (height / 15). Height below 15 counts as 15.
int keyScaleStep(int top, int height);

// The time arrow "――→ＮＥＷ" on the line y = height + 15, ending on the newest
// record's x: "ＮＥＷ" at newestX - 30, the arrow from newestX - 75 up to it, drawn
// as one unbroken shaft with a head (text dashes would leave gaps between them).
// Its left end never passes the plot's left edge (x 0): with few records the whole
// arrow moves right. `textMiddle` is the height of the text's middle below its top.
struct TimeArrow
{
    QList<QLine> lines; // the shaft, then the two strokes of the head
    Label caption;      // "ＮＥＷ"
    bool operator==(const TimeArrow &) const = default;
};
TimeArrow timeArrow(int newestX, int height, int textMiddle);

// "グラフ(ランダム)―――" ... (empty outside 1..5)
QString titlePrefix(int type);
// m_TitleStr: prefix + "全" + count + "件"
QString titleText(int type, int count);
// The window text: user + "---" + m_TitleStr.
QString graphCaption(const QString &user, int type, int count);

} // namespace pelko::graph
