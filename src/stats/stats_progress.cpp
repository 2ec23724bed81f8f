/*
 * Computes the geometry of the daily progress graph and its legend as plain coordinates.
 * calcDayGraph first fixes both scales from all days, then maps each day to three points, thins
 * these into the drawn lines, and builds click columns, scale lines and labels from the same
 * positions. The helpers turn values into y, choose the spacing of lines and dates, and can be
 * called on their own. legendPlaces works apart from the graph but measures the same unit labels,
 * so that the legend keeps clear of them.
 */
#include "stats/stats_progress.h"

#include "stats/stats_text.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace pelko::stats {

namespace {
// The units over the scales: the rate on the left, the accuracy on the right.
QString rateUnitLabel() { return QCoreApplication::translate("stats", "［%1］").arg(perSecondUnit()); }
QString accuracyUnitLabel() { return QCoreApplication::translate("stats", "［正確さ］"); }
} // namespace

int dayX(int i, int n, int width)
{
    if (n == 1)
        return width / 2;
    return graph::spreadX(i, n, width);
}

int rateY(double rate, int top, int height)
{
    // Guards the division below; with no scale the point lies on the bottom edge.
    if (top <= 0)
        return height;
    const double v = std::clamp(graph::graphRate(rate), 0.0, double(top));
    // y grows downwards, hence the subtraction: a clamped value of 2.5 on a scale of 0..5 in a
    // height of 200 gives y 100.
    return height - int(std::lround(v * height / top));
}

int accuracyY(double percent, int low, int height)
{
    if (low >= 100)
        return 0;
    // A value that is not finite counts as 0 and so lands on the bottom edge; std::clamp would let
    // a NaN through to lround. With low 60 and height 200, 90% lies 150 above the bottom, at y 50.
    const double v = std::clamp(std::isfinite(percent) ? percent : 0.0, double(low), 100.0);
    return height - int(std::lround((v - low) * height / (100.0 - low)));
}

int accuracyLowOf(const QList<history::DayStat> &days)
{
    double lowest = 100.0;
    for (const history::DayStat &d : days)
        lowest = std::min(lowest, std::isfinite(d.accuracyPercent) ? d.accuracyPercent : 0.0);
    // A lowest day of 87.5 gives 80. A perfect 100 would give 100 and leave the scale without any
    // span, which the limit of 90 prevents.
    const int tens = int(std::floor(std::max(0.0, lowest) / 10.0)) * 10;
    return std::min(tens, 90);
}

int rateStep(int top)
{
    // The integer division rounds up: a top of 25 gives a step of 3, with lines at 0, 3 and so on
    // to 24.
    return top <= 10 ? 1 : (top + 9) / 10;
}

QString dateLabel(const QDate &d, const QDate &previousShown)
{
    if (!previousShown.isValid() || previousShown.year() != d.year())
        return QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month()).arg(d.day());
    return QStringLiteral("%1/%2").arg(d.month()).arg(d.day());
}

int dateStep(int days, int width, int labelWidth)
{
    if (days < 2 || width <= 0)
        return 1;
    const double spacing = double(width) / double(days - 1);
    // The 8 is the least gap between labels. For 31 days over 600 pixels the spacing is 20, so a
    // label 35 wide needs 43 / 20, rounded up to every 3rd day.
    return std::max(1, int(std::ceil((labelWidth + 8) / spacing)));
}

QList<QPoint> thinnedLine(const QList<QPoint> &points)
{
    QList<QPoint> out;
    const qsizetype n = points.size();
    for (qsizetype from = 0; from < n;) {
        qsizetype to = from + 1; // the run [from, to) on one x
        qsizetype low = from, high = from;
        while (to < n && points.at(to).x() == points.at(from).x()) {
            if (points.at(to).y() < points.at(high).y())
                high = to;
            if (points.at(to).y() > points.at(low).y())
                low = to;
            ++to;
        }
        // The extremes in the order the line meets them, each point once.
        const qsizetype keep[] = {from, std::min(low, high), std::max(low, high), to - 1};
        // The first point of a run is always new, as its x differs from the run before; testing i
        // == 0 first also keeps last() from being called on an empty list. A run of one point
        // names it four times and adds it once.
        for (qsizetype i = 0; i < 4; ++i)
            if (i == 0 || points.at(keep[i]) != out.last())
                out.append(points.at(keep[i]));
        from = to;
    }
    return out;
}

DayGraph calcDayGraph(const QList<history::DayStat> &days, int width, int height, const TextMetrics &m)
{
    DayGraph g;
    const int n = int(days.size());
    if (n == 0 || width <= 0 || height <= 0)
        return g;
    g.empty = false;
    QList<double> best;
    best.reserve(n);
    for (const history::DayStat &d : days)
        best.append(d.bestRate);
    // A top of at least 1 keeps the scale usable when all the rates are 0.
    g.top = std::max(1, graph::rateTop(best));
    g.accuracyLow = accuracyLowOf(days);

    g.xPos.reserve(n);
    for (int i = 0; i < n; ++i) {
        const history::DayStat &d = days.at(i);
        const int x = dayX(i, n, width);
        g.xPos.append(x);
        g.median.append(QPoint(x, rateY(d.medianRate, g.top, height)));
        g.best.append(QPoint(x, rateY(d.bestRate, g.top, height)));
        g.accuracy.append(QPoint(x, accuracyY(d.accuracyPercent, g.accuracyLow, height)));
    }
    g.medianLine = thinnedLine(g.median);
    g.bestLine = thinnedLine(g.best);
    g.accuracyLine = thinnedLine(g.accuracy);
    // Each column reaches halfway to its neighbours, so every x of the plot
    // belongs to exactly one day.
    for (int i = 0; i < n; ++i) {
        // QRect takes both corners as inclusive, hence the + 1. Days at x 0, 10 and 20 in a width
        // of 20 get 0..5, 6..15 and 16..20. The max below keeps a column from turning inside out
        // when neighbours share an x.
        const int left = i == 0 ? 0 : (g.xPos[i - 1] + g.xPos[i]) / 2 + 1;
        const int right = i == n - 1 ? width : (g.xPos[i] + g.xPos[i + 1]) / 2;
        g.columns.append(QRect(QPoint(left, 0), QPoint(std::max(left, right), height)));
    }

    const int th = m.height;
    const auto textWidth = [&](const QString &s) { return m.width ? m.width(s) : int(s.size()) * 7; };
    // Left scale: hits per second.
    const int step = rateStep(g.top);
    for (int v = 0; v <= g.top; v += step) {
        const int y = rateY(v, g.top, height);
        if (v > 0)
            g.dotted.append(QLine(0, y, width, y));
        const QString t = QString::number(double(v), 'f', 1);
        g.labels.append(graph::Label{QPoint(-textWidth(t) - 4, y - th / 2), t});
    }
    g.labels.append(graph::Label{QPoint(-textWidth(rateUnitLabel()) / 2, -th - 6), rateUnitLabel()});
    // Right scale: accuracy.
    const int accStep = (100 - g.accuracyLow) <= 50 ? ((100 - g.accuracyLow) <= 20 ? 5 : 10) : 20;
    for (int v = g.accuracyLow; v <= 100; v += accStep) {
        const int y = accuracyY(v, g.accuracyLow, height);
        g.labels.append(graph::Label{QPoint(width + 4, y - th / 2), QStringLiteral("%1%").arg(v)});
    }
    const QString accUnit = accuracyUnitLabel();
    g.labels.append(graph::Label{QPoint(width - textWidth(accUnit) / 2, -th - 6), accUnit});
    // Dates: as many as fit, the newest always written when there is room for it.
    const int labelWidth = textWidth(QStringLiteral("12/30"));
    const int every = dateStep(n, width, labelWidth);
    QDate shown;
    // Far enough left that the first date always passes the gap test.
    int lastRight = -1000000;
    for (int i = 0; i < n; ++i) {
        const bool newest = i == n - 1;
        if (i % every != 0 && !newest)
            continue;
        const QString t = dateLabel(days.at(i).date, shown);
        const int w = textWidth(t);
        // Keeps the middle of the label within the plot, so at either edge about half of it may
        // stick out.
        const int x = std::clamp(g.xPos[i] - w / 2, -w / 2, width - w / 2);
        // The newest day ignores the step but not this gap, so it is left out when it would crowd
        // the date before it.
        if (x < lastRight + 6)
            continue;
        g.labels.append(graph::Label{QPoint(x, height + 4), t});
        g.dotted.append(QLine(g.xPos[i], 0, g.xPos[i], height));
        // Set only for dates really written, so a year change on a skipped day still shows on the
        // next label.
        shown = days.at(i).date;
        lastRight = x + w;
    }
    return g;
}

QStringList legendTexts()
{
    const QString perSecond = perSecondUnit();
    return {QCoreApplication::translate("stats", "中央値(%1)").arg(perSecond),
            QCoreApplication::translate("stats", "最高(%1)").arg(perSecond), QCoreApplication::translate("stats", "正確さ(%)")};
}

QList<QPoint> legendPlaces(const QStringList &texts, int width, const TextMetrics &m, int rowHeight)
{
    const auto textWidth = [&](const QString &s) { return m.width ? m.width(s) : int(s.size()) * 7; };
    // The units sit centred over the plot's left and right edges.
    const int from = textWidth(rateUnitLabel()) / 2 + kLegendSpacing;
    const int to = width - textWidth(accuracyUnitLabel()) / 2 - kLegendSpacing;
    QList<QPoint> places;
    int x = from;
    int y = -m.height - 6;
    for (const QString &t : texts) {
        const int w = kLegendSample + kLegendGap + textWidth(t);
        // The first entry of a row is placed even if it is too wide, since moving it up would gain
        // nothing and leave an empty row.
        if (x > from && x + w > to) { // the next row up
            x = from;
            y -= rowHeight;
        }
        places.append(QPoint(x, y));
        x += w + kLegendSpacing;
    }
    return places;
}

int dayAt(const DayGraph &g, const QPoint &p)
{
    const QList<int> hits = graph::hitTest(g.columns, p);
    return hits.isEmpty() ? -1 : hits.first();
}

} // namespace pelko::stats
