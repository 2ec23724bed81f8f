// Drawing of the drill grid: everything is painted from the view's fields.
#include "view/CPelkoView.h"

#include "view/grid_cache.h"
#include "view/view_history.h"
#include "drill/grid_geometry.h"
#include "help/welcome_text.h"
#include "drill/romaji_table.h"
#include "platform/colorref.h"
#include "platform/fonts.h"
#include "platform/sjis.h"
#include "platform/startup_probe.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QTimer>

using namespace pelko;

namespace {

// Finger colours of the blind-master columns (COLORREF).
constexpr std::uint32_t kFingerColors[10] = {0xFF80FF, 0x8080FF, 0x0000FF, 0x0080FF, 0x0080FF,
                                             0x00FF00, 0x00FF00, 0xFF0000, 0xFF8080, 0xFFFF00};

} // namespace

void CPelkoView::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    paintDrill(p, e->region());
}

bool CPelkoView::event(QEvent *e)
{
    const bool done = QWidget::event(e);
    // The start-up measurement notes the end of the first paint (only when asked for).
    if (e->type() == QEvent::Paint) {
        startupProbeFirstPaint();
        // The start-up's logs are read once the first frame is out.
        if (m_RecordsLoad)
            QTimer::singleShot(0, this, [this] { startLoadingRecords(); });
        // So is the history, with what a run that ended early left for it.
        if (m_History->openAtStart)
            QTimer::singleShot(0, this, [this] {
                if (m_History->openAtStart)
                    TakePendingHistory();
            });
        // The course's progress is read from the history once the first frame is out.
        if (m_StartedUp && !m_CourseProgressRead) {
            m_CourseProgressRead = true;
            QTimer::singleShot(0, this, [this] { refreshCourseProgress(); });
        }
    }
    return done;
}

namespace {

constexpr std::uint32_t kBlankCell = 0xFFFFFFFFu; // white, nothing on it
constexpr QRgb kWordEndGrey = 0xFF909090;         // the mark after a word's last kana

// The look of a cell as a number: equal numbers paint equal pixels (0 stays
// "not known"; the column of a tinted cell is added for its picture).
std::uint32_t lookKey(const DrillCell &c)
{
    return 0x80000000u | c.ch | std::uint32_t(c.mark) << 16 | std::uint32_t(c.ink) << 18
           | std::uint32_t(c.spaceNext) << 20 | std::uint32_t(c.tinted) << 21 | std::uint32_t(c.wordEnd) << 26;
}

// The look of drill position i of n drawn cells (kBlankCell past n).
std::uint32_t lookOf(const RunningDrill &d, int i, int n, DrillCell &cell)
{
    if (i >= n)
        return kBlankCell;
    cell = d.cell(i);
    return lookKey(cell);
}

bool isSmallKana(char16_t c) { return c == u'っ' || romaji::isSmallTail(c); }

} // namespace

void CPelkoView::paintDrill(QPainter &p, const QRegion &region) const
{
    const int W = width(), H = height();
    const QRect area(0, 0, W, qMax(0, H - 20));
    const QRegion wanted = region.isEmpty() ? QRegion(area) : region & area;
    const GridGeometry g = gridGeometry(W, H);
    const int n = m_Drill ? qMin(m_Drill->cellCount(), g.cellCount()) : 0;
    CPelkoViewGridCache &cache = *m_GridCache;
    cache.fit(W, H, devicePixelRatioF());
    for (const QRect &r : wanted)
        p.fillRect(r, Qt::white);
    if (n <= 0) {
        // The grid is gone from the painted part of the screen.
        for (int i = 0; i < g.cellCount(); ++i)
            if (wanted.intersects(g.cell(i)))
                cache.drawn[i] = 0;
        if (wanted.intersects(statusArea()))
            cache.status.known = false;
        if (showsWelcome()) {
            paintWelcome(p, area);
        } else if (showsStartHint()) {
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.setFont(uiFont());
            p.drawText(area, Qt::AlignCenter, startHint());
        }
        return;
    }

    CPelkoViewGlyphCache &gc = cache.glyphs;
    gc.prepare(g.fontHeight, g.fontWidth);
    cache.sprites.fit(QSize(g.cellW, g.cellH), devicePixelRatioF());
    p.setFont(gc.font());
    p.setRenderHint(QPainter::Antialiasing, false);
    const int typing = m_Drill->showsTyping() ? m_Drill->currentCell() : -1;
    // The spelling guide under the kana replaces the typed keys of the current cell.
    const int guideFrom = m_State.m_RomajiGuideFlug == 1 && typing >= 0 ? typing : n;
    // Only the cells in the asked-for part are painted: a key repaints two.
    for (int i = 0; i < g.cellCount(); ++i) {
        const QRect r = g.cell(i);
        if (!wanted.intersects(r))
            continue;
        DrillCell cell;
        const std::uint32_t key = lookOf(*m_Drill, i, n, cell);
        if (key != kBlankCell) {
            // A tinted cell's colour is that of its column.
            const std::uint32_t sprite = cell.tinted ? key | std::uint32_t(i % 10 + 1) << 22 : key;
            if (const QImage *img = cache.sprites.find(sprite)) {
                p.drawImage(r.topLeft(), *img);
            } else if (QImage *made = cache.sprites.add(sprite)) {
                QPainter sp(made);
                sp.setFont(gc.font());
                paintCell(sp, g, QRect(QPoint(0, 0), r.size()), i, cell);
                sp.end();
                p.drawImage(r.topLeft(), *made);
            } else {
                // A cell's marks stay inside it, so cells paint alike in any order.
                p.setClipRect(r);
                paintCell(p, g, r, i, cell);
                p.setClipping(false);
            }
            if (i >= guideFrom)
                paintGuide(p, g, r, i);
            else if (i == typing)
                paintTyped(p, g, r);
        }
        cache.painted(i, r, wanted, key);
    }
    if (wanted.intersects(statusArea()))
        paintStatus(p, wanted);
}

void CPelkoView::paintCell(QPainter &p, const GridGeometry &g, const QRect &r, int i, const DrillCell &cell) const
{
    if (cell.tinted && cell.mark == CellMark::None)
        p.fillRect(r, colorRef(kFingerColors[i % 10]));
    const QColor red = colorRef(0x0000FF);
    if (cell.spaceNext) {
        p.fillRect(r, colorRef(0xFF0000));
        return;
    }
    if (cell.mark == CellMark::Circle) {
        p.setPen(QPen(red, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(r.x() + 0.5, r.y() + 0.5, g.cellW - 1, g.cellH - 1));
    } else if (cell.mark == CellMark::Cross) {
        p.setPen(QPen(red, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(r.x(), r.y(), r.x() + g.cellW - 1, r.y() + g.cellH - 1);
        p.drawLine(r.x() + g.cellW - 1, r.y(), r.x(), r.y() + g.cellH - 1);
    }
    p.setPen(cell.ink == CellInk::Blue ? colorRef(0xFF0000) : cell.ink == CellInk::White ? QColor(Qt::white) : QColor(Qt::black));
    if (cell.wordEnd) {
        // Where a word ends: a thin grey bar down the cell's right edge.
        const int h = g.cellH / 2;
        p.fillRect(QRect(r.x() + g.cellW - 2, r.y() + (g.cellH - h) / 2, 2, h), QColor(kWordEndGrey));
    }
    if (cell.ch == 0)
        return;
    CPelkoViewGlyphCache &gc = m_GridCache->glyphs;
    if (isSmallKana(cell.ch)) {
        // Small kana at three quarters of the drill font, on the same baseline,
        // so that きゃ never reads as きや.
        p.setFont(gc.smallFont());
        p.drawText(QPointF(r.x() + g.fontWidth / 4, r.y() + g.textOffset + gc.ascent), QString(QChar(cell.ch)));
        p.setFont(gc.font());
        return;
    }
    p.drawStaticText(QPointF(r.x(), r.y() + g.textOffset), gc.text(cell.ch));
}

void CPelkoView::paintTyped(QPainter &p, const GridGeometry &g, const QRect &r) const
{
    // The keys typed so far for the current cell, small, in the cell's free
    // bottom strip below the character.
    const QString typed = m_Drill->typedSoFar();
    if (typed.isEmpty())
        return;
    CPelkoViewGlyphCache &gc = m_GridCache->glyphs;
    const int top = r.y() + g.textOffset + g.fontHeight;
    const int h = qMax(6, r.bottom() - top);
    p.setFont(gc.typedFont(h));
    p.setPen(colorRef(0xFF0000));
    p.drawText(QRect(r.x(), top, r.width(), h + 1) & r, Qt::AlignHCenter | Qt::AlignVCenter, typed);
    p.setFont(gc.font());
}

QRegion CPelkoView::changedDrillRegion() const
{
    const int W = width(), H = height();
    const GridGeometry g = gridGeometry(W, H);
    const CPelkoViewGridCache &cache = *m_GridCache;
    // A grid not yet painted at this size repaints whole.
    if (!cache.fits(W, H, devicePixelRatioF()))
        return drillArea();
    const int n = m_Drill ? qMin(m_Drill->cellCount(), g.cellCount()) : 0;
    QRegion changed;
    DrillCell cell;
    for (int i = 0; i < g.cellCount(); ++i)
        if (cache.drawn[i] != (m_Drill ? lookOf(*m_Drill, i, n, cell) : 0u))
            changed += g.cell(i);
    // The keys typed so far show in the current cell without changing its look.
    if (m_Drill && m_Drill->showsTyping() && m_Drill->currentCell() < n)
        changed += g.cell(m_Drill->currentCell());
    // The status line under the grid follows every key.
    return changed + statusChange();
}

QString CPelkoView::startHint() { return pelko::startHintText(); }

void CPelkoView::DrawDrill()
{
    if (!m_Drill)
        return;
    lightNextKey();
    // The cells whose look differs from the painted grid (after a key: the typed
    // cell and the new current one).
    update(changedDrillRegion());
}

void CPelkoView::ClearDrillArea()
{
    update(drillArea());
}

QRect CPelkoView::drillArea() const
{
    // Everything above the 20-pixel progress bar: the bar repaints only when it moves.
    return QRect(0, 0, width(), qMax(0, height() - 20));
}
