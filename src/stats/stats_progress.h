#pragma once
// Geometry of the statistics window's progress graph: one column per day with
// drills, oldest left; the median and best hits per second on the left scale,
// the accuracy on the right one; dates under the plot. Coordinates are in the
// plot area, x 0..width and y 0..height (top to bottom), as in the rate graph;
// labels lie outside it.
#include "history/history_stats.h"
#include "reports/graph_geometry.h"

#include <QDate>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace pelko::stats {

struct TextMetrics
{
    std::function<int(const QString &)> width;
    int height = 12;
};

struct DayGraph
{
    bool empty = true;       // no day: nothing but a line saying so
    int top = 1;             // top of the rate scale, hits per second
    int accuracyLow = 90;    // bottom of the accuracy scale, percent (its top is 100)
    QList<int> xPos;         // one per day
    QList<QPoint> median;    // one per day
    QList<QPoint> best;
    QList<QPoint> accuracy;
    // The three lines as drawn: the same lines through fewer points once days
    // share a pixel column (thinnedLine).
    QList<QPoint> medianLine;
    QList<QPoint> bestLine;
    QList<QPoint> accuracyLine;
    QList<QRect> columns;    // the click area of each day, the plot's full height
    QList<QLine> dotted;     // scale lines
    QList<graph::Label> labels; // both scales, their units and the dates
};

// The day's x: the days spread over the width as the rate graph spreads its
// records; a single day sits in the middle.
int dayX(int i, int n, int width);
// The y of a rate on a scale of 0..top, and of an accuracy on accuracyLow..100;
// values outside the scale are brought onto its edges.
int rateY(double rate, int top, int height);
int accuracyY(double percent, int low, int height);
// The bottom of the accuracy scale: the tens below the lowest day, at most 90.
int accuracyLowOf(const QList<history::DayStat> &days);
// The step between the rate scale's lines: 1 up to 10, then top / 10 rounded up.
int rateStep(int top);
// "12/20"; "2026/12/20" for the first date shown and whenever the year changes.
QString dateLabel(const QDate &d, const QDate &previousShown);
// Every how many days a date is written so that the labels do not touch.
int dateStep(int days, int width, int labelWidth);

// A line through points of rising x, with as few points as draw the same line:
// of a run of points on one x, the first, the highest, the lowest and the last,
// in their order. The pen then covers the same pixels (a stroke along one x
// covers the span between its extremes, whatever the points in between), and a
// graph of thousands of days draws a few points per pixel column.
QList<QPoint> thinnedLine(const QList<QPoint> &points);

DayGraph calcDayGraph(const QList<history::DayStat> &days, int width, int height, const TextMetrics &m);

// The day whose column holds p, or -1.
int dayAt(const DayGraph &g, const QPoint &p);

// What the lines are: the median, the best rate and the accuracy.
QStringList legendTexts();
constexpr int kLegendSample = 18; // the line drawn before each text
constexpr int kLegendGap = 4;     // between the line and its text
constexpr int kLegendSpacing = 16; // between two entries

// Where each legend entry starts (the left of its line) above a plot `width`
// wide: on the row of the scales' units, between them, one entry after the
// other; entries that do not fit go on rows above. y is the top of the row,
// negative, `rowHeight` apart; texts of `m`'s widths.
QList<QPoint> legendPlaces(const QStringList &texts, int width, const TextMetrics &m, int rowHeight);

} // namespace pelko::stats
