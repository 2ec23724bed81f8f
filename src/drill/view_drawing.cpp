// Drawing of the drill grid: everything is painted from the view's fields.
#include "drill/CPelkoView.h"

#include "drill/grid_geometry.h"
#include "keyboard/CKeyBoardDlg.h"
#include "platform/colorref.h"
#include "platform/fonts.h"
#include "platform/sjis.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>

using namespace pelko;

namespace {

// Finger colours of the blind-master columns (COLORREF).
constexpr std::uint32_t kFingerColors[10] = {0xFF80FF, 0x8080FF, 0x0000FF, 0x0080FF, 0x0080FF,
                                             0x00FF00, 0x00FF00, 0xFF0000, 0xFF8080, 0xFFFF00};

// The drill font and the glyph texts, rebuilt only when the size changes.
struct GlyphCache
{
    // The -1 start differs from any non-negative size, so the first prepare builds the font.
    int fontH = -1, fontW = -1;
    QFont font;
    int ascent = 0;
    QStaticText glyph[256];
    bool ready[256] = {};

    // Must run before text in each paint, because text lays glyphs out with the font chosen here.
    void prepare(int h, int w)
    {
        if (h == fontH && w == fontW)
            return;
        fontH = h;
        fontW = w;
        font = gdiFont(minchoFace(), h, w, true, true);
        ascent = QFontMetrics(font).ascent();
        // The old layouts belong to the previous font. Clearing the flags lets text redo each
        // glyph when it is next drawn, not all 256 at once.
        for (bool &r : ready)
            r = false;
    }
    const QStaticText &text(unsigned char b)
    {
        if (!ready[b]) {
            glyph[b].setText(byteToDisplay(b));
            glyph[b].setTextFormat(Qt::PlainText);
            glyph[b].setPerformanceHint(QStaticText::AggressiveCaching);
            // Lays the glyph out ahead of drawing. This pays off only while the painter uses the
            // same font, which paintDrill sets from this cache.
            glyph[b].prepare(QTransform(), font);
            ready[b] = true;
        }
        return glyph[b];
    }
};

GlyphCache &glyphs()
{
    static GlyphCache c;
    return c;
}

} // namespace

void CPelkoView::paintEvent(QPaintEvent *)
{
    if (g_FirstDrawFlug == 1) {
        // Cleared before the call is queued, so further paints cannot queue it again. With this as
        // its context, Qt drops the call if the view is destroyed first.
        g_FirstDrawFlug = 0;
        // The companions are created once the first frame is on screen.
        QMetaObject::invokeMethod(this, [this] { OnFirstDraw(); }, Qt::QueuedConnection);
    }
    UpdateTitle();
    QPainter p(this);
    paintDrill(p);
    // After a drill ran out of time its next key stays lit on every repaint.
    if (m_PlayFlug == 0 && m_Question[0] != 0 && m_InputPos < kDrillLength)
        lightNextKey();
}

// Paints each cell in layers: finger colour, then the mark for its state, then the character. The
// current cell is tested before typed ones, so input stored at m_InputPos draws no mark.
void CPelkoView::paintDrill(QPainter &p) const
{
    const int W = width(), H = height();
    // Leaves the bottom 20 pixels alone; qMax stops a view lower than that from giving a negative
    // height.
    p.fillRect(QRect(0, 0, W, qMax(0, H - 20)), Qt::white);
    if (m_Question[0] == 0)
        return;
    const GridGeometry g = gridGeometry(W, H);
    const int n = qMin(kDrillLength, g.cellCount());
    if (n <= 0)
        return;
    GlyphCache &gc = glyphs();
    gc.prepare(g.fontHeight, g.fontWidth);
    p.setFont(gc.font);
    p.setRenderHint(QPainter::Antialiasing, false);

    // COLORREF keeps red in the low byte, so 0xFF0000 is blue and 0x0000FF is red.
    const QColor blue = colorRef(0xFF0000);
    const QColor red = colorRef(0x0000FF);
    const QPen circlePen(red, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    const QPen crossPen(red, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    const bool letters = m_TypeFlug == 1 || m_TypeFlug == 2;

    for (int i = 0; i < n; ++i) {
        const QRect r = g.cell(i);
        const int x = r.x(), y = r.y();
        // The colours repeat every ten cells: cell 12 takes entry 2.
        if (m_ModeFlug == 1)
            p.fillRect(r, colorRef(kFingerColors[i % 10]));
        const unsigned char c = m_Display[i], q = m_Question[i], t = m_Input[i];
        QColor textColor = Qt::black;
        if (i == m_InputPos) {
            if (letters && q == ' ') {
                p.fillRect(r, blue);
                continue;
            }
            textColor = (m_ModeFlug == 0 || m_TypeFlug == 4) ? blue : QColor(Qt::white);
        } else if (t != 0) {
            // Covers the finger colour, so a typed cell turns white in every mode.
            p.fillRect(r, Qt::white);
            if (t == q) {
                p.setPen(circlePen);
                p.setBrush(Qt::white);
                p.drawEllipse(QRectF(x + 0.5, y + 0.5, g.cellW - 1, g.cellH - 1));
            } else {
                p.setPen(crossPen);
                p.drawLine(x, y, x + g.cellW - 1, y + g.cellH - 1);
                p.drawLine(x + g.cellW - 1, y, x, y + g.cellH - 1);
            }
        }
        p.setPen(textColor);
        // drawStaticText places the text by its top left corner, not by its baseline.
        p.drawStaticText(QPointF(x, y + g.textOffset), gc.text(c));
    }
}

void CPelkoView::lightNextKey()
{
    if (m_KeyBoardDlgFlug != 1 || m_InputPos < 0 || m_InputPos >= kDrillLength || m_Question[0] == 0)
        return;
    const GridGeometry g = gridGeometry(width(), height());
    // A small window can have fewer cells than the drill; a key is lit only when its cell is on
    // the grid.
    if (m_InputPos >= g.cellCount())
        return;
    const unsigned char c = m_Display[m_InputPos];
    switch (m_TypeFlug) {
    case 1:
    case 2:
        if (m_Question[m_InputPos] == ' ')
            g_KeyBoardDlg.LightSpaceKey();
        else
            g_KeyBoardDlg.LightAlphaKey(c);
        break;
    case 3: g_KeyBoardDlg.LightKanaKey(c); break;
    case 4: g_KeyBoardDlg.LightSuujiKey(c); break;
    }
}

// Paints nothing itself: update schedules a paintEvent that reads the view's fields, so those must
// hold the new drill before control returns to the event loop. The question passed in serves only
// for the empty test.
void CPelkoView::DrawDrill(const DrillBytes &question, const DrillBytes &)
{
    if (question[0] == 0)
        return;
    lightNextKey();
    update();
}

void CPelkoView::ClearDrillArea()
{
    // The repaint blanks the grid only if m_Question[0] is 0 by then; otherwise the drill is drawn
    // again.
    update();
}
