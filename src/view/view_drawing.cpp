// Drawing of the drill grid: everything is painted from the view's fields.
#include "view/CPelkoView.h"

#include "view/grid_cache.h"
#include "drill/grid_geometry.h"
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
    }
    return done;
}

namespace {
enum CellState : std::uint32_t { Waiting, Next, NextSpace, Right, Wrong };
enum TextColour : std::uint32_t { BlackText, WhiteText, BlueText };
constexpr std::uint32_t kBlankCell = 0xFFFFFFFFu; // white, nothing on it
} // namespace

// What one cell of a letter, kana or digit drill shows.
struct CPelkoViewCellLook
{
    unsigned char c;
    CellState state;
    bool tint;
    TextColour text;
    std::uint32_t key() const
    {
        return 1u + c + (std::uint32_t(state) << 8) + (std::uint32_t(tint) << 11) + (std::uint32_t(text) << 12);
    }
};
using CellLook = CPelkoViewCellLook;

namespace {

// The look of drill position i of n drawn cells, and its key (kBlankCell past n).
std::uint32_t lookOf(const PelkoState &s, int i, int n, CellLook &look)
{
    look = CellLook{0, Waiting, false, BlackText};
    if (i >= n)
        return kBlankCell;
    const bool letters = s.m_TypeFlug == 1 || s.m_TypeFlug == 2;
    const unsigned char q = s.m_Question[i], t = s.m_Input[i];
    look.c = s.m_Display[i];
    look.tint = s.m_ModeFlug == 1;
    if (i == s.m_InputPos) {
        if (letters && q == ' ') {
            look.state = NextSpace;
        } else {
            look.state = Next;
            look.text = (s.m_ModeFlug == 0 || s.m_TypeFlug == 4) ? BlueText : WhiteText;
        }
    } else if (t != 0) {
        look.state = t == q ? Right : Wrong;
    }
    return look.key();
}

} // namespace

void CPelkoView::paintDrill(QPainter &p, const QRegion &region) const
{
    const int W = width(), H = height();
    const QRect area(0, 0, W, qMax(0, H - 20));
    const QRegion wanted = region.isEmpty() ? QRegion(area) : region & area;
    const GridGeometry g = gridGeometry(W, H);
    const bool romaji = m_State.m_TypeFlug == kRomajiType;
    const int n = qMin(romaji ? int(m_State.m_Romaji.text.size()) : kDrillLength, g.cellCount());
    CPelkoViewGridCache &cache = *m_GridCache;
    cache.fit(W, H, devicePixelRatioF());
    for (const QRect &r : wanted)
        p.fillRect(r, Qt::white);
    const bool empty = romaji ? m_State.m_Romaji.text.isEmpty() : m_State.m_Question[0] == 0;
    if (empty || n <= 0) {
        // The grid is gone from the painted part of the screen.
        for (int i = 0; i < g.cellCount(); ++i)
            if (wanted.intersects(g.cell(i)))
                cache.drawn[i] = 0;
        if (!romaji && showsStartHint()) {
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.setFont(uiFont());
            p.drawText(area, Qt::AlignCenter, startHint());
        }
        return;
    }

    CPelkoViewGlyphCache &gc = cache.glyphs;
    gc.prepare(g.fontHeight, g.fontWidth);
    cache.sprites.fit(QSize(g.cellW, g.cellH), devicePixelRatioF());
    p.setFont(gc.font);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cur = m_State.m_Romaji.state.cell;
    // Only the cells in the asked-for part are painted: a key repaints two.
    for (int i = 0; i < g.cellCount(); ++i) {
        const QRect r = g.cell(i);
        if (!wanted.intersects(r))
            continue;
        CellLook look{0, Waiting, false, BlackText};
        const std::uint32_t key = romaji ? romajiCellKey(i, n) : lookOf(m_State, i, n, look);
        if (key != kBlankCell) {
            // A tinted cell's colour is that of its column.
            const std::uint32_t sprite = look.tint ? key | std::uint32_t(i % 10 + 1) << 16 : key;
            const auto paintBody = [&](QPainter &on, const QRect &at) {
                romaji ? paintRomajiCell(on, g, at, i) : paintCell(on, g, at, i, look);
            };
            if (const QImage *img = cache.sprites.find(sprite)) {
                p.drawImage(r.topLeft(), *img);
            } else if (QImage *made = cache.sprites.add(sprite)) {
                QPainter sp(made);
                sp.setFont(gc.font);
                paintBody(sp, QRect(QPoint(0, 0), r.size()));
                sp.end();
                p.drawImage(r.topLeft(), *made);
            } else {
                // A cell's marks stay inside it, so cells paint alike in any order.
                p.setClipRect(r);
                paintBody(p, r);
                p.setClipping(false);
            }
            if (romaji && i == cur)
                paintRomajiTyped(p, g, r);
        }
        cache.painted(i, r, wanted, key);
    }
}

void CPelkoView::paintCell(QPainter &p, const GridGeometry &g, const QRect &r, int i, const CPelkoViewCellLook &look) const
{
    const bool typed = look.state == Right || look.state == Wrong;
    if (look.tint && !typed)
        p.fillRect(r, colorRef(kFingerColors[i % 10]));
    const QColor red = colorRef(0x0000FF);
    if (look.state == NextSpace) {
        p.fillRect(r, colorRef(0xFF0000));
        return;
    }
    if (look.state == Right) {
        p.setPen(QPen(red, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(r.x() + 0.5, r.y() + 0.5, g.cellW - 1, g.cellH - 1));
    } else if (look.state == Wrong) {
        p.setPen(QPen(red, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(r.x(), r.y(), r.x() + g.cellW - 1, r.y() + g.cellH - 1);
        p.drawLine(r.x() + g.cellW - 1, r.y(), r.x(), r.y() + g.cellH - 1);
    }
    p.setPen(look.text == BlueText ? colorRef(0xFF0000) : look.text == WhiteText ? QColor(Qt::white) : QColor(Qt::black));
    p.drawStaticText(QPointF(r.x(), r.y() + g.textOffset), m_GridCache->glyphs.text(look.c));
}

QRegion CPelkoView::changedDrillRegion() const
{
    const int W = width(), H = height();
    const GridGeometry g = gridGeometry(W, H);
    const CPelkoViewGridCache &cache = *m_GridCache;
    // A grid not yet painted at this size repaints whole.
    if (!cache.fits(W, H, devicePixelRatioF()))
        return drillArea();
    const bool romaji = m_State.m_TypeFlug == kRomajiType;
    const int n = qMin(romaji ? int(m_State.m_Romaji.text.size()) : kDrillLength, g.cellCount());
    QRegion changed;
    CellLook look;
    for (int i = 0; i < g.cellCount(); ++i)
        if (cache.drawn[i] != (romaji ? romajiCellKey(i, n) : lookOf(m_State, i, n, look)))
            changed += g.cell(i);
    // The romaji typed so far shows in the current cell without changing its look.
    if (romaji && m_State.m_Romaji.state.cell < n)
        changed += g.cell(m_State.m_Romaji.state.cell);
    return changed;
}

QString CPelkoView::startHint() { return QStringLiteral("スペースキーで開始します"); }

void CPelkoView::lightNextKey()
{
    if (m_State.m_TypeFlug == kRomajiType) {
        lightRomajiKey();
        return;
    }
    if (m_State.m_KeyBoardDlgFlug != 1 || m_State.m_InputPos < 0 || m_State.m_InputPos >= kDrillLength || m_State.m_Question[0] == 0)
        return;
    const GridGeometry g = gridGeometry(width(), height());
    if (m_State.m_InputPos >= g.cellCount())
        return;
    guideKeyAt(m_State.m_InputPos, true);
}

void CPelkoView::DrawDrill(const DrillBytes &question, const DrillBytes &)
{
    if (question[0] == 0 && m_State.m_TypeFlug != kRomajiType)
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
