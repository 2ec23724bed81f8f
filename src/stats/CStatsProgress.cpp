/*
 * Draws a per-day line graph with a legend above it, and turns clicks and hovering into day
 * indexes. recompute() derives the legend places, the top margin and the graph geometry from the
 * days, the font and the widget size; painting, clicks and tooltips then read that stored
 * geometry. It is laid out from the plot's top left corner, so mouse positions have
 * plotRect().topLeft() subtracted before a day is looked up.
 */
#include "stats/CStatsProgress.h"

#include "platform/colorref.h"
#include "stats/stats_text.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolTip>
#include <qdrawutil.h>

using namespace pelko;
using namespace pelko::stats;

namespace {

// The colours of the rate graph: light blue line, red dots, grey dotted guides.
constexpr std::uint32_t kGuideColor = 0x808080;
constexpr std::uint32_t kMedianColor = 0xFF8080;
constexpr std::uint32_t kDotColor = 0x0000FF;
constexpr std::uint32_t kBestColor = 0x804000;     // dark blue
constexpr std::uint32_t kAccuracyColor = 0x00A000; // green
constexpr std::uint32_t kSelectedColor = 0xC0F8FF; // pale yellow column
// Around the plot in the lines' picture: the pens reach past the plot's edges.
constexpr int kLineMargin = 4;
// The pictures of lines kept: one per type and period a user goes back to.
constexpr qsizetype kKeptLines = 4;

// An empty period, said as the day list says it.
QString noDaysText() { return QCoreApplication::translate("stats", "この期間のドリルはありません。"); }

QPen dottedPen()
{
    QPen pen(colorRef(kGuideColor), 1, Qt::CustomDashLine);
    pen.setDashPattern({3, 3});
    // Flat caps keep the dashes at 3 pixels; the default square cap would lengthen each by half
    // the pen width at both ends, leaving gaps of 2.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QPen widePen(std::uint32_t color, int width = 2)
{
    return QPen(colorRef(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

CStatsProgress::CStatsProgress(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CStatsProgress"));
    recompute();
}

void CStatsProgress::setDays(const QList<history::DayStat> &days)
{
    m_Days = days;
    m_Selected = -1;
    recompute();
    update();
}

void CStatsProgress::setSelectedDay(int day)
{
    // An index outside the list, such as 5 of 5 days, clears the selection. dayClicked() is not
    // emitted, so a slot of that signal can call this without a loop.
    m_Selected = (day >= 0 && day < m_Days.size()) ? day : -1;
    update();
}

QRect CStatsProgress::plotRect() const
{
    return rect().adjusted(kLeftMargin, m_TopMargin, -kRightMargin, -kBottomMargin);
}

QPoint CStatsProgress::dayPoint(int day) const
{
    if (day < 0 || day >= m_Graph.columns.size())
        return QPoint(-1, -1);
    return plotRect().topLeft() + m_Graph.columns.at(day).center();
}

// plotRect() reads m_TopMargin, so the legend must be placed first, from the width alone. At a
// widget width of 640 the legend gets 640 - 46 - 44 - 1 = 549 pixels, the same span as the graph
// below.
void CStatsProgress::recompute()
{
    const QFontMetrics fm(font());
    TextMetrics m{[fm](const QString &s) { return fm.horizontalAdvance(s); }, fm.height()};
    // The legend first: its rows decide how far down the plot starts.
    const int plotWidth = width() - kLeftMargin - kRightMargin - 1;
    const int rowHeight = fm.height() + 4;
    m_Legend = pelko::stats::legendPlaces(legendTexts(), plotWidth, m, rowHeight);
    // Legend places lie above the plot at negative y, and the last entry is taken as the topmost.
    // With it at -44 the margin grows to 48; at -20 the usual 40 stays.
    const int highest = m_Legend.isEmpty() ? 0 : -m_Legend.last().y();
    m_TopMargin = std::max(int(kTopMargin), highest + 4);
    const QRect plot = plotRect();
    m_Graph = calcDayGraph(m_Days, plot.width() - 1, plot.height() - 1, m);
}

void CStatsProgress::resizeEvent(QResizeEvent *e)
{
    recompute();
    QWidget::resizeEvent(e);
}

void CStatsProgress::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        const int day = dayAt(m_Graph, e->position().toPoint() - plotRect().topLeft());
        if (day >= 0) {
            // Selected before the signal, so a slot that asks selectedDay() gets the new day.
            setSelectedDay(day);
            emit dayClicked(day);
        }
    }
    QWidget::mousePressEvent(e);
}

bool CStatsProgress::event(QEvent *e)
{
    if (e->type() != QEvent::ToolTip)
        return QWidget::event(e);
    auto *he = static_cast<QHelpEvent *>(e);
    const int day = dayAt(m_Graph, he->pos() - plotRect().topLeft());
    if (day < 0) {
        // Off the days an old tip is taken down, and ignoring the event lets Qt offer it to the
        // parent widget.
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    const history::DayStat &d = m_Days.at(day);
    QToolTip::showText(he->globalPos(),
                       tr("%1  %2回\n中央値 %3 %6\n最高 %4 %6\n正確さ %5%")
                           .arg(d.date.toString(QStringLiteral("yyyy/M/d")))
                           .arg(d.drills)
                           .arg(QString::number(d.medianRate, 'f', 2), QString::number(d.bestRate, 'f', 2),
                                QString::number(d.accuracyPercent, 'f', 1), perSecondUnit()),
                       this);
    return true;
}

// Draws in plot coordinates, so the caller translates the painter first. The median comes last and
// stays on top where lines cross.
void CStatsProgress::drawLines(QPainter &p) const
{
    p.setBrush(Qt::NoBrush);
    p.setPen(widePen(kAccuracyColor, 1));
    p.drawPolyline(m_Graph.accuracyLine.constData(), int(m_Graph.accuracyLine.size()));
    p.setPen(widePen(kBestColor, 1));
    p.drawPolyline(m_Graph.bestLine.constData(), int(m_Graph.bestLine.size()));
    p.setPen(widePen(kMedianColor));
    p.drawPolyline(m_Graph.medianLine.constData(), int(m_Graph.medianLine.size()));
}

// A kept picture is reused only if all three lines, the size and the pixel ratio match. A hit
// moves to the front, so the one dropped beyond kKeptLines is the least recently used. The
// reference holds only until the next call, which may reorder the list.
const QImage &CStatsProgress::linesImage(const QRect &area)
{
    const qreal dpr = devicePixelRatioF();
    const QSize size = area.size() + QSize(2 * kLineMargin, 2 * kLineMargin);
    for (qsizetype i = 0; i < m_Lines.size(); ++i) {
        const Lines &l = m_Lines.at(i);
        if (l.size == size && l.dpr == dpr && l.median == m_Graph.medianLine && l.best == m_Graph.bestLine
            && l.accuracy == m_Graph.accuracyLine) {
            m_Lines.move(i, 0);
            return m_Lines.first().image;
        }
    }
    Lines l{m_Graph.medianLine, m_Graph.bestLine, m_Graph.accuracyLine, size, dpr,
            QImage(size * dpr, QImage::Format_ARGB32_Premultiplied)};
    l.image.setDevicePixelRatio(dpr);
    l.image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is moved into the list.
        QPainter p(&l.image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(kLineMargin, kLineMargin);
        drawLines(p);
    }
    m_Lines.prepend(std::move(l));
    while (m_Lines.size() > kKeptLines)
        m_Lines.removeLast();
    return m_Lines.first().image;
}

void CStatsProgress::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect area = plotRect();
    p.fillRect(area, Qt::white);
    qDrawShadePanel(&p, area.adjusted(-1, -1, 1, 1), palette(), true, 1);
    p.translate(area.topLeft());
    const QFontMetrics fm(font());
    if (m_Graph.empty) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(4, 4 + fm.ascent(), noDaysText());
        return;
    }
    // Filled first so guides, labels and lines stay visible over the column.
    if (m_Selected >= 0 && m_Selected < m_Graph.columns.size())
        p.fillRect(m_Graph.columns.at(m_Selected), colorRef(kSelectedColor));
    p.setPen(dottedPen());
    p.drawLines(m_Graph.dotted);
    p.setPen(palette().color(QPalette::WindowText));
    for (const graph::Label &l : m_Graph.labels)
        p.drawText(l.pos.x(), l.pos.y() + fm.ascent(), l.text);

    // Dots only while they stay apart: a long history reads as a line, whose
    // picture is kept.
    const bool dots = m_Graph.xPos.size() < 2 || area.width() / int(m_Graph.xPos.size()) >= 6;
    // With a plot 550 wide, 91 positions leave 6 pixels each and keep their dots, while 92 leave 5
    // and use the picture. Testing for fewer than 2 first also avoids dividing by zero.
    if (dots) {
        p.setRenderHint(QPainter::Antialiasing, true);
        drawLines(p);
    } else {
        const QImage &lines = linesImage(area);
        // Dividing by the pixel ratio turns the size back to logical units, and the negative
        // offset cancels the margin added in linesImage().
        p.drawImage(QRectF(-kLineMargin, -kLineMargin, lines.width() / lines.devicePixelRatio(),
                           lines.height() / lines.devicePixelRatio()),
                    lines);
        p.setRenderHint(QPainter::Antialiasing, true);
    }
    if (dots) {
        p.setPen(widePen(kDotColor));
        p.setBrush(colorRef(kDotColor));
        for (const QPoint &pt : m_Graph.median)
            p.drawEllipse(pt, 2, 2);
        p.setPen(widePen(kBestColor, 1));
        p.setBrush(colorRef(kBestColor));
        for (const QPoint &pt : m_Graph.best)
            p.drawRect(QRect(pt - QPoint(2, 2), QSize(4, 4)));
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    // What the lines are, above the plot.
    struct Key { std::uint32_t color; int width; };
    // Paired with legendTexts() and m_Legend by index, so the order must stay the same in all of
    // them.
    const Key keys[] = {{kMedianColor, 2}, {kBestColor, 1}, {kAccuracyColor, 1}};
    const QStringList texts = legendTexts();
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < int(std::size(keys)) && i < m_Legend.size() && i < texts.size(); ++i) {
        const QPoint at = m_Legend.at(i);
        p.setPen(widePen(keys[i].color, keys[i].width));
        p.drawLine(at.x(), at.y() + fm.height() / 2, at.x() + kLegendSample, at.y() + fm.height() / 2);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(at.x() + kLegendSample + kLegendGap, at.y() + fm.ascent(), texts.at(i));
    }
}
