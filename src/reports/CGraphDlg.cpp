/*
 * Shows one drill type's results as a line of rates or as bars of missed keys, and opens the miss
 * viewer when a record's dot is clicked. The type, user name, rates and miss texts must be in
 * place before exec(), which has SetupGraph compute the geometry into members; painting and mouse
 * handling then work from that stored geometry. m_GraphFlug selects the graph (0 rates, 1 keys)
 * and m_DataFlug is 1 when there is something to draw. Positions are relative to the plot area, so
 * the painter is translated and mouse positions are reduced by plotOrigin().
 */
#include "reports/CGraphDlg.h"

#include "platform/colorref.h"
#include "platform/dialogtemplate.h"
#include "platform/messagebox.h"
#include "reports/CMissTypeDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QFontMetrics>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimerEvent>
#include <qdrawutil.h>

using namespace pelko;
using namespace pelko::graph;

namespace {

// The bytes run blue, green, red from the high end, so 0x0000FF is red and 0xFF8080 a light blue.
constexpr std::uint32_t kBackColor = 0xC0C0C0;  // dialog background
constexpr std::uint32_t kGuideColor = 0x808080; // dotted scale and guide lines
constexpr std::uint32_t kLineColor = 0xFF8080;  // rate line and key bars (light blue)
constexpr std::uint32_t kDotColor = 0x0000FF;   // record dots and "ＮＯ　ＤＡＴＡ" (red)

QString interruptedText() { return QCoreApplication::translate("CGraphDlg", "予期せぬエラーです！\n処理を中断します。"); }

const DialogTemplate &graphTemplate()
{
    // The constructor looks the controls up by the numbers 1006, 1014 and 1015, so a change here
    // has to be made there too.
    static const DialogTemplate t{
        QT_TRANSLATE_NOOP("DialogTemplate", "グラフ"), 410, 319, "ＭＳ Ｐゴシック", 9,
        {
            {Ctl::WhiteRect, 1006, "", 25, 25, 355, 230, st::Sunken},
            {Ctl::PushButton, 1014, QT_TRANSLATE_NOOP("DialogTemplate", "閉じる"), 350, 295, 55, 20},
            {Ctl::PushButton, 1015, QT_TRANSLATE_NOOP("DialogTemplate", "グラフ切り替え"), 285, 295, 55, 20},
        }};
    return t;
}

QPen dottedPen()
{
    QPen pen(colorRef(kGuideColor), 1, Qt::CustomDashLine);
    pen.setDashPattern({3, 3});
    // A square cap would lengthen each dash by half a pixel at both ends and turn 3 on, 3 off into
    // 4 on, 2 off.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QPen widePen(std::uint32_t color)
{
    return QPen(colorRef(color), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The dotted guide lines. Up to a thousand of them, all of the same length, so
// one of each length is drawn with the pen and stamped in place of the others
// (the raster engine's dash stroking is the slow part of a full drawing).
void drawDottedLines(QPainter &p, const QList<QLine> &lines)
{
    const QPen pen = dottedPen();
    QHash<QPair<int, int>, QPixmap> stamps;
    for (const QLine &l : lines) {
        const int dx = l.dx(), dy = l.dy();
        // A stamp starts at its top left corner and reaches right or down, so slanted lines and
        // those running left or up are drawn directly.
        if ((dx != 0 && dy != 0) || dx < 0 || dy < 0) {
            p.setPen(pen);
            p.drawLine(l);
            continue;
        }
        // A length not met before gets a null pixmap from operator[], which is filled once through
        // the reference.
        QPixmap &stamp = stamps[qMakePair(dx, dy)];
        if (stamp.isNull()) {
            // Both end points belong to the line: a dx of 5 covers 6 pixels.
            stamp = QPixmap(dx + 1, dy + 1);
            stamp.fill(Qt::transparent);
            QPainter sp(&stamp);
            sp.setPen(pen);
            sp.drawLine(0, 0, dx, dy);
        }
        p.drawPixmap(l.p1(), stamp);
    }
}

// The line through the points. A wide pen over one long polyline costs the raster
// engine far more than over short pieces; pieces that share their end points,
// with round caps and joins, give the same line.
void drawWidePolyline(QPainter &p, const QList<QPoint> &points)
{
    constexpr int kPiece = 16;
    const int n = int(points.size());
    // Stepping by 15 makes the last point of a piece the first of the next. With 20 points the
    // pieces are 0 to 15 and 15 to 19; the test on i + 1 prevents a piece of a single point.
    for (int i = 0; i + 1 < n; i += kPiece - 1)
        p.drawPolyline(points.constData() + i, std::min(kPiece, n - i));
}

// The red dot of a record, drawn once and stamped at every point.
QPixmap recordDot(QPoint &offset)
{
    constexpr int kMargin = 2; // the 2-pixel pen reaches past the 4-pixel box
    QPixmap dot(4 + 2 * kMargin + 1, 4 + 2 * kMargin + 1);
    dot.fill(Qt::transparent);
    QPainter dp(&dot);
    dp.setPen(widePen(kDotColor));
    dp.setBrush(colorRef(kDotColor));
    dp.drawEllipse(QRect(kMargin, kMargin, 4, 4));
    // The circle starts kMargin inside the pixmap, so the caller shifts the stamp back by that
    // much to put the circle's box on the record's hit rectangle.
    offset = QPoint(-kMargin, -kMargin);
    return dot;
}

} // namespace

CGraphDlg::CGraphDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CGraphDlg"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    const BuiltDialog b = buildDialog(this, graphTemplate());
    m_GraphArea = b.control(1006);
    if (auto *f = qobject_cast<QFrame *>(m_GraphArea)) {
        // The dialog paints the plot area itself, so that the graph and its
        // labels are one picture that may reach past the area's edges.
        f->setFrameStyle(QFrame::NoFrame);
        f->setAutoFillBackground(false);
        // Lets moves and clicks over the plot reach the dialog, whose handlers do the hit testing.
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (auto *close = qobject_cast<QPushButton *>(b.control(1014))) {
        close->setAutoDefault(true);
        close->setDefault(true);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
    }
    if (auto *change = qobject_cast<QPushButton *>(b.control(1015))) {
        change->setAutoDefault(true);
        connect(change, &QPushButton::clicked, this, &CGraphDlg::OnChangeGraph);
    }
    // Without tracking, Qt reports moves only while a button is held, and the cursor would not
    // change on hovering over a dot.
    setMouseTracking(true);
}

void CGraphDlg::setMissStr(int type, const QByteArray &text)
{
    // Any other type is ignored here, and missStr() answers it with an empty text.
    switch (type) {
    case 1: m_RndMissStr = text; break;
    case 2: m_WordMissStr = text; break;
    case 3: m_KanaMissStr = text; break;
    case 4: m_SuujiMissStr = text; break;
    case 5: m_RomajiMissStr = text; break;
    }
}

const QByteArray &CGraphDlg::missStr() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const QByteArray none;
    switch (m_GraphType) {
    case 1: return m_RndMissStr;
    case 2: return m_WordMissStr;
    case 3: return m_KanaMissStr;
    case 4: return m_SuujiMissStr;
    case 5: return m_RomajiMissStr;
    }
    return none;
}

int CGraphDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CGraphDlg::OnInitDialog()
{
    // Each showing starts with the rate graph, whichever was shown last.
    m_GraphFlug = 0;
    SetupGraph();
}

QSize CGraphDlg::plotSize() const { return m_GraphArea ? m_GraphArea->size() : QSize(); }
QPoint CGraphDlg::plotOrigin() const { return m_GraphArea ? m_GraphArea->pos() : QPoint(); }

void CGraphDlg::clearGeometry()
{
    m_pXPos.clear();
    m_pScale.clear();
    m_pKeyMiss.clear();
    m_pPoint.clear();
    m_pHitRect.clear();
}

// Recomputes title and geometry from the inputs for the graph that m_GraphFlug selects. It has to
// run again after any change to them, since painting does not recalculate.
void CGraphDlg::SetupGraph()
{
    m_DataFlug = 0;
    clearGeometry();
    m_TitleStr = titleText(m_GraphType, m_RateCount);
    setWindowTitle(m_GraphUserStr + QStringLiteral("---") + m_TitleStr);
    const QSize size = plotSize();
    if (m_GraphFlug == 1) {
        m_KeyCount = keyCount(m_GraphType);
        const KeyCounts counts = countMissKeys(m_GraphType, missStr());
        m_pKeyMiss = counts.counts;
        // One report for the whole text: a foreign log may hold thousands of such bytes.
        if (counts.foreignBytes > 0)
            showMessage(this, interruptedText());
        const KeyGraph g = calcKeyGraph(m_pKeyMiss, size.width(), size.height());
        m_pXPos = g.xPos;
        m_pPoint = g.points;
        m_pScale = g.scale;
        m_DataFlug = 1;
    } else {
        // mid() copes with a list shorter than m_RateCount by returning what there is.
        const RateGraph g = calcRateGraph(m_pRate.mid(0, m_RateCount), size.width(), size.height());
        // After this message the result is still not Ok, so m_DataFlug becomes 0 and the plot
        // shows the no-data text.
        if (g.result == RateResult::AllZero)
            showMessage(this, interruptedText());
        m_pXPos = g.xPos;
        m_pPoint = g.points;
        m_pHitRect = g.hitRects;
        m_pScale = g.scale;
        m_DataFlug = g.result == RateResult::Ok ? 1 : 0;
    }
    // The hit rectangles have been replaced, so the hover state is dropped; the next mouse move
    // tests against the new ones.
    if (m_OnPoint) {
        m_OnPoint = false;
        unsetCursor();
    }
    // The dialog is repainted now and once more when the timer fires; calling start() again while
    // it runs restarts the delay.
    m_DrawTimer.start(kDrawDelayMs, this);
    update();
}

void CGraphDlg::OnChangeGraph()
{
    m_DataFlug = 0;
    clearGeometry();
    m_GraphFlug = m_GraphFlug == 0 ? 1 : 0;
    SetupGraph();
}

void CGraphDlg::OnTimer(int id)
{
    if (id != kDrawTimerId)
        return;
    update();
    // A QBasicTimer repeats until stopped, so this makes it fire once.
    m_DrawTimer.stop();
}

void CGraphDlg::timerEvent(QTimerEvent *e)
{
    // Qt assigns the running timer's number, which is mapped here to the fixed one that OnTimer
    // expects.
    if (e->timerId() == m_DrawTimer.timerId())
        OnTimer(kDrawTimerId);
    else
        QDialog::timerEvent(e);
}

RateGraph CGraphDlg::rateGeometry() const
{
    RateGraph g;
    g.result = m_DataFlug == 1 ? RateResult::Ok : RateResult::NoData;
    // top is not stored but derived from the scale: 11 entries give a top of 10.
    g.top = int(m_pScale.size()) - 1;
    g.xPos = m_pXPos;
    g.points = m_pPoint;
    g.hitRects = m_pHitRect;
    g.scale = m_pScale;
    return g;
}

KeyGraph CGraphDlg::keyGeometry() const
{
    KeyGraph g;
    g.top = int(m_pScale.size()) - 1;
    g.xPos = m_pXPos;
    g.points = m_pPoint;
    g.scale = m_pScale;
    return g;
}

void CGraphDlg::drawAxes(QPainter &p, const Axes &a) const
{
    p.setBrush(Qt::NoBrush);
    // The dotted lines come first so that the solid axes cover them where they meet.
    drawDottedLines(p, a.dotted);
    p.setPen(Qt::black);
    p.drawLines(a.solid);
    // Label positions give the top of the text while drawText wants the baseline, hence the added
    // ascent.
    const int ascent = QFontMetrics(p.font()).ascent();
    for (const Label &l : a.labels)
        p.drawText(l.pos.x(), l.pos.y() + ascent, l.text);
}

void CGraphDlg::DrawRateAxes(QPainter &p) const
{
    const QSize s = plotSize();
    const QFontMetrics fm(p.font());
    // The last argument is the distance from the top of the text to the middle of its capitals: an
    // ascent of 12 and a cap height of 9 give 12 - 4 = 8.
    drawAxes(p, rateAxes(rateGeometry(), s.width(), s.height(), fm.ascent() - fm.capHeight() / 2));
}

void CGraphDlg::DrawKeyAxes(QPainter &p) const
{
    const QSize s = plotSize();
    drawAxes(p, keyAxes(keyGeometry(), m_GraphType, s.width(), s.height()));
}

void CGraphDlg::DrawGraph(QPainter &p) const
{
    if (m_DataFlug != 1) {
        const QString text = QCoreApplication::translate("CGraphDlg", "ＮＯ　ＤＡＴＡ");
        const QFontMetrics fm(p.font());
        p.fillRect(QRect(QPoint(0, 0), QSize(fm.horizontalAdvance(text), fm.height())), Qt::white);
        p.setPen(colorRef(kDotColor));
        p.drawText(0, fm.ascent(), text);
        return;
    }
    const int height = plotSize().height();
    if (m_GraphFlug == 0) {
        DrawRateAxes(p);
        p.setPen(widePen(kLineColor));
        p.setBrush(Qt::NoBrush);
        // The line is drawn before the dots, which would otherwise be crossed by it.
        drawWidePolyline(p, m_pPoint);
        QPoint offset;
        const QPixmap dot = recordDot(offset);
        for (const QRect &r : m_pHitRect)
            p.drawPixmap(r.topLeft() + offset, dot);
    } else {
        DrawKeyAxes(p);
        p.setPen(widePen(kLineColor));
        QList<QLine> bars;
        bars.reserve(m_pPoint.size() * 3);
        for (const QPoint &pt : m_pPoint) {
            // y grows downwards, so a point at the plot's height lies on the base line.
            if (pt.y() >= height)
                continue; // no misses: no bar
            // Three lines of a 2-pixel pen, one pixel apart, merge into a bar about four pixels
            // wide: for x = 50 they stand at 49, 50 and 51.
            for (int dx = -1; dx <= 1; ++dx)
                bars.append(QLine(pt.x() + dx, height, pt.x() + dx, pt.y()));
        }
        p.drawLines(bars);
    }
}

void CGraphDlg::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), colorRef(kBackColor));
    if (!m_GraphArea)
        return;
    const QRect area = m_GraphArea->geometry();
    p.fillRect(area, Qt::white);
    qDrawShadePanel(&p, area, palette(), true, 1);
    // From here (0, 0) is the plot's corner. No clip is set, so labels with positions outside the
    // plot are still drawn.
    p.translate(area.topLeft());
    DrawGraph(p);
}

QCursor CGraphDlg::blockArrowCursor() const
{
    // The 64-pixel drawing keeps the arrow sharp on a doubled display.
    const bool doubled = devicePixelRatioF() >= 2.0;
    QPixmap art(doubled ? QStringLiteral(":/cursors/block_arrow@2x.png") : QStringLiteral(":/cursors/block_arrow.png"));
    // If the picture cannot be loaded, a standard arrow serves instead.
    if (art.isNull())
        return QCursor(Qt::UpArrowCursor);
    // At ratio 2 the 64-pixel picture counts as 32 wide, so the hot spot (16, 6) fits both
    // pictures.
    if (doubled)
        art.setDevicePixelRatio(2.0);
    return QCursor(art, 16, 6);
}

void CGraphDlg::OnMouseMove(const QPoint &plotPos)
{
    const bool on = m_GraphFlug == 0 && !hitTest(m_pHitRect, plotPos).isEmpty();
    // Acts on a change only, so the cursor picture is not loaded again at every move.
    if (on == m_OnPoint)
        return;
    m_OnPoint = on;
    if (on)
        setCursor(blockArrowCursor());
    else
        unsetCursor();
}

void CGraphDlg::OnLButtonDown(const QPoint &plotPos)
{
    if (m_GraphFlug != 0)
        return;
    // Every point under the click, oldest first; each opens the viewer in turn.
    const QList<int> hits = hitTest(m_pHitRect, plotPos);
    for (int i : hits) {
        m_MissTypeDlg.m_LogCount = m_RateCount;
        m_MissTypeDlg.m_LogType = m_GraphType;
        // The position of a hit rectangle is used as the record's index, so m_pHitRect has to keep
        // the order of the records.
        m_MissTypeDlg.m_LogIndex = i;
        m_MissTypeDlg.m_LogUserStr = m_GraphUserStr;
        m_MissTypeDlg.DoModal(this);
    }
}

void CGraphDlg::mouseMoveEvent(QMouseEvent *e)
{
    // Converts from dialog to plot coordinates: with the plot at (40, 40), a mouse at (50, 60) is
    // tested as (10, 20).
    OnMouseMove(e->position().toPoint() - plotOrigin());
    QDialog::mouseMoveEvent(e);
}

void CGraphDlg::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(e->position().toPoint() - plotOrigin());
    QDialog::mousePressEvent(e);
}
