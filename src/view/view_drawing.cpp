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
constexpr std::uint32_t kBlankCell = 0xFFFFFFFFu; // white, nothing on it

struct CellLook
{
    unsigned char c;
    CellState state;
    bool tint;
    QColor text;
    std::uint32_t key() const
    {
        const std::uint32_t colour = text == Qt::black ? 0 : text == Qt::white ? 1 : 2;
        return 1u + c + (std::uint32_t(state) << 8) + (std::uint32_t(tint) << 11) + (colour << 12);
    }
};

// The look of drill position i of n drawn cells, and its key (kBlankCell past n).
std::uint32_t lookOf(const PelkoState &s, int i, int n, CellLook &look)
{
    look = CellLook{0, Waiting, false, Qt::black};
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
            look.text = (s.m_ModeFlug == 0 || s.m_TypeFlug == 4) ? colorRef(0xFF0000) : QColor(Qt::white);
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
    const GridGeometry g = gridGeometry(W, H);
    const int n = qMin(kDrillLength, g.cellCount());
    if (m_State.m_TypeFlug == kRomajiType) {
        paintRomaji(p);
        return;
    }
    if (m_State.m_Question[0] == 0 || n <= 0) {
        p.fillRect(area, Qt::white);
        if (showsStartHint()) {
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.setFont(uiFont());
            p.drawText(area, Qt::AlignCenter, startHint());
        }
        return;
    }

    CPelkoViewGridCache &cache = *m_GridCache;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const int cells = g.cols * g.rows;
    cache.fit(W, H, QSize(g.cols * g.cellW, g.rows * g.cellH), dpr, kBlankCell);

    const QColor blue = colorRef(0xFF0000);
    const QColor red = colorRef(0x0000FF);
    QPainter ip;
    CPelkoViewGlyphCache &gc = cache.glyphs;
    for (int i = 0; i < cells && i < kDrillLength; ++i) {
        CellLook look;
        const std::uint32_t key = lookOf(m_State, i, n, look);
        if (cache.drawn[i] == key)
            continue;
        if (!ip.isActive()) {
            ip.begin(&cache.image);
            gc.prepare(g.fontHeight, g.fontWidth);
            ip.setFont(gc.font);
            ip.setRenderHint(QPainter::Antialiasing, false);
        }
        const QRect r = g.cell(i);
        cache.drawn[i] = key;
        if (key == kBlankCell) {
            ip.fillRect(r, Qt::white);
            continue;
        }
        const bool typed = look.state == Right || look.state == Wrong;
        ip.fillRect(r, look.tint && !typed ? colorRef(kFingerColors[i % 10]) : QColor(Qt::white));
        if (look.state == NextSpace) {
            ip.fillRect(r, blue);
            continue;
        }
        if (look.state == Right) {
            ip.setPen(QPen(red, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            ip.setBrush(Qt::white);
            ip.drawEllipse(QRectF(r.x() + 0.5, r.y() + 0.5, g.cellW - 1, g.cellH - 1));
        } else if (look.state == Wrong) {
            ip.setPen(QPen(red, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            ip.drawLine(r.x(), r.y(), r.x() + g.cellW - 1, r.y() + g.cellH - 1);
            ip.drawLine(r.x() + g.cellW - 1, r.y(), r.x(), r.y() + g.cellH - 1);
        }
        ip.setPen(look.text);
        ip.drawStaticText(QPointF(r.x(), r.y() + g.textOffset), gc.text(look.c));
    }
    if (ip.isActive())
        ip.end();

    // Only the asked-for part of the image goes to the window: a key repaints two cells.
    const int gw = g.cols * g.cellW, gh = g.rows * g.cellH;
    const QRect gridRect(0, 0, gw, gh);
    const QRegion wanted = region.isEmpty() ? QRegion(area) : region & area;
    for (const QRect &r : wanted & gridRect)
        p.drawImage(r, cache.image, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    if (gw < W)
        p.fillRect(QRect(gw, 0, W - gw, area.height()), Qt::white);
    if (gh < area.height())
        p.fillRect(QRect(0, gh, gw, area.height() - gh), Qt::white);
}

QRegion CPelkoView::changedDrillRegion() const
{
    const int W = width(), H = height();
    const GridGeometry g = gridGeometry(W, H);
    const CPelkoViewGridCache &cache = *m_GridCache;
    // A grid not yet drawn at this size repaints whole.
    if (cache.width != W || cache.height != H || cache.dpr != devicePixelRatioF())
        return drillArea();
    const int n = qMin(kDrillLength, g.cellCount());
    QRegion changed;
    CellLook look;
    for (int i = 0; i < g.cols * g.rows && i < kDrillLength; ++i)
        if (cache.drawn[i] != lookOf(m_State, i, n, look))
            changed += g.cell(i);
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
