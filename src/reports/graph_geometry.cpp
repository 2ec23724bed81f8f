/*
 * Turns rates and miss counts into pixel positions, lines and labels, returned as plain values
 * with nothing painted or kept between calls. calcRateGraph and calcKeyGraph come first; rateAxes
 * and keyAxes then take their result and need the same width and height. Y grows downwards, so
 * values are subtracted from the height, while a scale list runs from 0 at the top to height at
 * the bottom. countMissKeys supplies the counts for the key chart, in an order that keySet and
 * keyIndex must share.
 */
#include "reports/graph_geometry.h"

#include "platform/kana_tables.h"
#include "platform/sjis.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pelko::graph {

namespace {

QString cFormat(const char *format, double v)
{
    // A longer result is cut to 63 characters plus the terminator instead of overrunning the
    // buffer; the format must take exactly one double.
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return QString::fromLatin1(buf);
}

} // namespace

QByteArray keySet(int type)
{
    static const QByteArray letters("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QByteArray digits("0123456789");
    switch (type) {
    case 1:
    case 2:
    case 5: return letters;
    case 3: return kana::drillKana(); // ｱ..ﾜ, then ｦ and ﾝ
    case 4: return digits;
    default: return QByteArray();
    }
}

int keyCount(int type) { return int(keySet(type).size()); }

int keyIndex(int type, unsigned char c)
{
    switch (type) {
    case 1:
    case 2:
    case 5: return (c >= 'A' && c <= 'Z') ? c - 'A' : -1;
    case 3:
        // This run fills bars 0..43 (0xDC - 0xB1 = 43). The two bytes outside it take bars 44 and
        // 45, the same order as the labels keyAxes draws from keySet.
        if (c >= 0xB1 && c <= 0xDC)
            return c - 0xB1;
        if (c == 0xA6)
            return 44;
        if (c == 0xDD)
            return 45;
        return -1;
    case 4: return (c >= '0' && c <= '9') ? c - '0' : -1;
    default: return -1;
    }
}

bool isIgnoredByte(int type, unsigned char c) { return (type == 1 || type == 2) && c == ' '; }

KeyCounts countMissKeys(int type, QByteArrayView missChars)
{
    KeyCounts out;
    // An unknown type gives an empty list here, and keyIndex then returns -1 for each byte, so
    // nothing is indexed.
    out.counts.fill(0, keyCount(type));
    for (char ch : missChars) {
        // Where char is signed, a kana byte such as 0xB1 is negative; the cast restores the value
        // the ranges in keyIndex expect.
        const auto c = static_cast<unsigned char>(ch);
        const int i = keyIndex(type, c);
        if (i >= 0)
            ++out.counts[i];
        else if (!isIgnoredByte(type, c))
            ++out.foreignBytes;
    }
    return out;
}

double graphRate(double rate)
{
    // Must come before the clamp, which would pass NaN through to the later conversions to int. An
    // infinite rate also becomes 0, not kMaxRate.
    if (!std::isfinite(rate))
        return 0.0;
    return std::clamp(rate, 0.0, kMaxRate);
}

int rateTop(const QList<double> &rates)
{
    double top = 0.0;
    for (double r : rates)
        top = std::max(top, graphRate(r));
    // Rounding up keeps the largest rate inside the scale: 3.2 gives 4, and even 0.01 gives 1. So
    // 0 means that no rate is above 0.
    return int(std::ceil(top));
}

int spreadX(int i, int n, int width)
{
    // A single entry stays at the left edge, which also avoids dividing by n - 1 = 0. With width
    // 300 and n = 4 the results are 0, 100, 200 and 300.
    if (i == 0 || n < 2)
        return 0;
    return int((double(width) / double(n - 1)) * double(i));
}

RateGraph calcRateGraph(const QList<double> &rates, int width, int height)
{
    RateGraph g;
    const int n = int(rates.size());
    if (n == 0)
        return g;
    g.top = rateTop(rates);
    // Leaves before the divisions by top below; the caller gets empty lists along with the result
    // code.
    if (g.top == 0) {
        g.result = RateResult::AllZero;
        return g;
    }
    g.xPos.reserve(n);
    g.points.reserve(n);
    g.hitRects.reserve(n);
    const double unit = double(height) / double(g.top);
    for (int i = 0; i < n; ++i) {
        const int x = spreadX(i, n, width);
        // With height 200 and top 4 a unit is 50 pixels, so a rate of 3.0 lands at y = 50. The
        // rate is limited just as in rateTop, so y stays within the plot.
        const int y = int(double(height) - unit * graphRate(rates.at(i)));
        g.xPos.append(x);
        g.points.append(QPoint(x, y));
        // Both corners belong to the rectangle, which makes the click target 5 by 5 pixels around
        // the point.
        g.hitRects.append(QRect(QPoint(x - 2, y - 2), QPoint(x + 2, y + 2)));
    }
    g.scale.reserve(g.top + 1);
    // Multiplying first keeps the rounding from adding up: height 200 and top 3 give 0, 66, 133
    // and 200, the last always the full height. The 64-bit product cannot overflow.
    for (int k = 0; k <= g.top; ++k)
        g.scale.append(int((qint64(k) * height) / g.top));
    g.result = RateResult::Ok;
    return g;
}

bool rectHolds(const QRect &r, const QPoint &p)
{
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

QList<int> hitTest(const QList<QRect> &hitRects, const QPoint &p)
{
    // Points lying close together have overlapping rectangles, so one click can return several
    // records.
    QList<int> hits;
    for (int i = 0; i < hitRects.size(); ++i)
        if (rectHolds(hitRects.at(i), p))
            hits.append(i);
    return hits;
}

KeyGraph calcKeyGraph(const QList<int> &counts, int width, int height)
{
    KeyGraph g;
    const int n = int(counts.size());
    int largest = 0;
    for (int c : counts)
        largest = std::max(largest, c);
    // The extra 1 prevents a division by zero when all counts are 0 and leaves room above the
    // tallest bar. Counts 0 and 3 at height 200 give top 4 and y values 200 and 50.
    g.top = largest + 1;
    const double unit = double(height) / double(g.top);
    g.xPos.reserve(n);
    g.points.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int x = spreadX(i, n, width);
        const int y = int(double(height) - unit * double(counts.at(i)));
        g.xPos.append(x);
        g.points.append(QPoint(x, y));
    }
    g.scale.reserve(g.top + 1);
    for (int k = 0; k <= g.top; ++k)
        g.scale.append(int((qint64(k) * height) / g.top));
    return g;
}

TimeArrow timeArrow(int newestX, int height, int textMiddle)
{
    const int y = height + 15;
    // newestX 300 gives left 225, text at 270 and tip at 266. newestX 40 is held at left 0, which
    // puts the text at 45 and the tip at 41.
    const int left = std::max(0, newestX - 75);
    const int textX = left + 45;
    const int tip = textX - 4, mid = y + textMiddle;
    TimeArrow a;
    a.lines = {QLine(left, mid, tip, mid), QLine(tip - 5, mid - 4, tip, mid), QLine(tip - 5, mid + 4, tip, mid)};
    a.caption = {QPoint(textX, y), QCoreApplication::translate("graph", "ＮＥＷ")};
    return a;
}

Axes rateAxes(const RateGraph &g, int width, int height, int textMiddle)
{
    Axes a;
    // Without a drawable graph the scale is empty, and reading it below would go out of bounds.
    if (g.result != RateResult::Ok || g.scale.size() != g.top + 1)
        return a;
    const int e = g.top;
    for (int k = 0; k <= e; ++k) {
        a.dotted.append(QLine(0, g.scale[k], width, g.scale[k]));
        // The label index runs backwards because value 0 belongs at the bottom, where scale[e]
        // equals the height.
        a.labels.append({QPoint(-25, g.scale[e - k] - 5), cFormat("%.1f", double(k))});
    }
    a.labels.append({QPoint(-25, g.scale[0] - 20), QCoreApplication::translate("graph", "［／秒］")});
    for (int x : g.xPos)
        a.dotted.append(QLine(x, 0, x, height));
    if (!g.xPos.isEmpty()) {
        const TimeArrow arrow = timeArrow(g.xPos.last(), height, textMiddle);
        a.solid.append(arrow.lines);
        a.labels.append(arrow.caption);
    }
    return a;
}

int keyScaleStep(int top, int height)
{
    const int d = std::max(1, height / 15);
    // Height 200 has room for 13 values, so top 40 gives step 3 and top 13 gives step 1. The
    // result is at least 1 for a top of 1 or more, which the loop in keyAxes needs to advance.
    return d < top ? top / d : 1;
}

Axes keyAxes(const KeyGraph &g, int type, int width, int height)
{
    Axes a;
    const int m = g.top;
    if (g.scale.size() != m + 1)
        return a;
    const int step = keyScaleStep(m, height);
    for (int k = 0; k <= m; k += step) {
        a.dotted.append(QLine(0, g.scale[k], width, g.scale[k]));
        a.labels.append({QPoint(-25, g.scale[m - k] - 7), QString::number(k)});
    }
    a.labels.append({QPoint(-25, g.scale[0] - 25), QCoreApplication::translate("graph", "［回］")});
    const int n = int(g.xPos.size());
    for (int j = 0; j + 1 < n; ++j)
        a.dotted.append(QLine(g.xPos[j], 0, g.xPos[j], height));
    const QByteArray keys = keySet(type);
    // Bounded by both lists, so counts made for another drill type cannot read past the keys.
    for (int i = 0; i < n && i < keys.size(); ++i) {
        a.labels.append({QPoint(g.xPos[i] - 5, height + 10),
                         byteToDisplay(static_cast<unsigned char>(keys[i]))});
    }
    return a;
}

QString titlePrefix(int type)
{
    switch (type) {
    case 1: return QCoreApplication::translate("graph", "グラフ(ランダム)―――");
    case 2: return QCoreApplication::translate("graph", "グラフ(ワード)―――");
    case 3: return QCoreApplication::translate("graph", "グラフ(かな)―――");
    case 4: return QCoreApplication::translate("graph", "グラフ(数字)―――");
    case 5: return QCoreApplication::translate("graph", "グラフ(ローマ字)―――");
    default: return QString();
    }
}

QString titleText(int type, int count)
{
    return QCoreApplication::translate("graph", "%1全%2件").arg(titlePrefix(type)).arg(count);
}

QString graphCaption(const QString &user, int type, int count)
{
    // The user name is joined outside the arg() calls of titleText, so a percent sign in it stays
    // as typed.
    return user + QStringLiteral("---") + titleText(type, count);
}

} // namespace pelko::graph
