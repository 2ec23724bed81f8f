/*
 * Draws a drill type's keyboard as a heat map with its legend below, and maps a point back to a
 * key for the tooltip. setKeys() and setMode() store their input, rebuild m_Keys through
 * recompute() and ask for a repaint; painting and hit testing both read m_Keys, so they agree on
 * what is where. Keys are kept in board coordinates but legend items in widget coordinates, so
 * boardOrigin() has to be applied to the one and not to the other.
 */
#include "stats/CStatsBoard.h"

#include "keyboard/keyboard_paint.h"
#include "platform/colorref.h"
#include "platform/fonts.h"
#include "stats/stats_text.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

using namespace pelko;
using namespace pelko::stats;

namespace {

constexpr std::uint32_t kPlainLegend = 0x909090; // the legend of a key never asked

} // namespace

CStatsBoard::CStatsBoard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CStatsBoard"));
    setMouseTracking(true);
    recompute();
}

void CStatsBoard::setKeys(int type, const QList<history::KeyStat> &stats)
{
    m_Type = type;
    m_Stats = stats;
    recompute();
    updateGeometry();
    update();
}

void CStatsBoard::setMode(HeatMode mode)
{
    if (mode == m_Mode)
        return;
    m_Mode = mode;
    recompute();
    update();
}

void CStatsBoard::recompute()
{
    // Has to follow each change of type, figures or mode, since m_Keys is worked out from all
    // three.
    m_Keys = stats::heatKeys(m_Type, m_Stats, m_Mode);
}

QSize CStatsBoard::boardSize() const
{
    const keyboard::Board *b = keyboard::board(boardOfType(m_Type));
    // A type without a board gives an empty size, and paintEvent() then draws nothing.
    return b ? b->client : QSize();
}

int CStatsBoard::legendTop() const
{
    // The letters board is the tallest: keep the legend in one place for every type.
    return keyboard::board(keyboard::kAlphaBoard)->client.height() + kLegendGap;
}

QPoint CStatsBoard::boardOrigin() const
{
    // With a widget 1000 wide, a letters board of 600 and a pad of 200, left is 200 and the pad
    // starts at 400. In a widget narrower than the letters board left stops at 0, so that board is
    // cut on the right, not on both sides.
    const int boardsWidth = keyboard::board(keyboard::kAlphaBoard)->client.width();
    const int left = std::max(0, (width() - boardsWidth) / 2);
    // The numeric pad sits where the letters board's middle would be.
    return QPoint(left + (boardsWidth - boardSize().width()) / 2, 0);
}

QList<LegendItem> CStatsBoard::legendItems() const
{
    const QFontMetrics fm(font());
    const int titleWidth = fm.horizontalAdvance(legendTitle(m_Mode) + tr("："));
    const auto widthOf = [&fm](const QString &s) { return fm.horizontalAdvance(s); };
    // Laid out from 0,0 first, because the total width is needed to centre the row.
    QList<LegendItem> items = legendRow(legendEntries(m_Mode), 0, 0, kSwatch, widthOf);
    const int total = items.isEmpty() ? 0
                                      : items.last().textPos.x() + widthOf(items.last().entry.text);
    // Title and row are centred together: width 1000, title 100 and row 300 put the title at 300
    // and the row at 400.
    const int left = std::max(0, (width() - titleWidth - total) / 2) + titleWidth;
    const int top = legendTop();
    for (LegendItem &it : items) {
        it.swatch.translate(left, top);
        // Centres the text on the swatch: with a font 20 high and a swatch of 14 the text starts 3
        // above it.
        it.textPos += QPoint(left, top + (kSwatch - fm.height()) / 2);
    }
    return items;
}

int CStatsBoard::legendWidth() const
{
    // The wider of the two legends, so that switching the mode moves nothing.
    const QFontMetrics fm(font());
    const auto widthOf = [&fm](const QString &s) { return fm.horizontalAdvance(s); };
    int widest = 0;
    for (HeatMode mode : {HeatMode::ErrorRate, HeatMode::Speed}) {
        const QList<LegendItem> items = legendRow(legendEntries(mode), 0, 0, kSwatch, widthOf);
        const int w = widthOf(legendTitle(mode) + tr("：")) + items.last().textPos.x()
                      + widthOf(items.last().entry.text);
        widest = std::max(widest, w);
    }
    return widest;
}

QSize CStatsBoard::sizeHint() const
{
    const QFontMetrics fm(font());
    const QSize board = keyboard::board(keyboard::kAlphaBoard)->client;
    // The letters board sets the size whatever the type, so a change of type does not shift the
    // layout around the widget.
    return QSize(std::max(board.width(), legendWidth()) + 8, legendTop() + std::max(kSwatch, fm.height()) + 4);
}

int CStatsBoard::keyAt(const QPoint &p) const
{
    const QPoint inBoard = p - boardOrigin();
    for (int i = 0; i < m_Keys.size(); ++i)
        if (m_Keys.at(i).cap.rect.contains(inBoard))
            return i;
    return -1;
}

void CStatsBoard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const keyboard::Board *b = keyboard::board(boardOfType(m_Type));
    if (!b)
        return;
    p.save();
    p.translate(boardOrigin());
    p.setRenderHint(QPainter::Antialiasing, false);
    if (b->background)
        p.fillRect(QRect(QPoint(0, 0), b->client), colorRef(*b->background));
    for (const QRect &r : b->outlined) {
        // The smaller second fill leaves one pixel of the first colour as a frame.
        p.fillRect(r, colorRef(keyboard::kOutlineColor));
        p.fillRect(r.adjusted(1, 1, -1, -1), colorRef(keyboard::kFaceColor));
    }
    for (const QRect &r : b->enter)
        p.fillRect(r, colorRef(keyboard::kFaceColor));
    // Comes after the board's fixed parts, as the keys are painted over them.
    for (const HeatKey &k : m_Keys) {
        if (k.isSpace) {
            // The space bar in the colour of its figures, its label as on the guide.
            const keyboard::SpaceBar bar = keyboard::spaceBar(boardOfType(m_Type));
            if (k.asked) {
                p.fillRect(bar.face, colorRef(k.cap.color));
            } else {
                p.fillRect(bar.face, colorRef(keyboard::kOutlineColor));
                p.fillRect(bar.face.adjusted(1, 1, -1, -1), colorRef(kPlainColor));
            }
            p.setFont(gdiFont(gothicFace(), bar.font.height, bar.font.width));
            p.setPen(colorRef(k.asked ? keyboard::kLegendColor : kPlainLegend));
            // drawText takes the baseline while labelPos is the top of the text; the ascent makes
            // up the difference.
            p.drawText(bar.labelPos + QPoint(0, QFontMetrics(p.font()).ascent()), bar.text);
            continue;
        }
        if (k.asked) {
            keyboard::paintKeyCap(p, k.cap, false);
        } else {
            // A key never asked: a plain face and a grey legend, so the coloured keys stand out.
            p.fillRect(k.cap.rect.adjusted(1, 1, -1, -1), colorRef(kPlainColor));
            p.setFont(gdiFont(gothicFace(), keyboard::kLegendFont.height, keyboard::kLegendFont.width));
            p.setPen(colorRef(kPlainLegend));
            const QPoint at = k.cap.rect.topLeft() + keyboard::kLegendOffset;
            p.drawText(at + QPoint(0, QFontMetrics(p.font()).ascent()), k.text);
        }
    }
    // Drops the translation, because the legend items already carry widget coordinates.
    p.restore();

    // The legend: its title, then a swatch and a text per colour.
    const QList<LegendItem> items = legendItems();
    if (items.isEmpty())
        return;
    const QFontMetrics fm(font());
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QString title = legendTitle(m_Mode) + tr("：");
    const QPoint first = items.first().textPos;
    // The title ends where the first swatch begins; legendItems() has left its width free there.
    p.drawText(items.first().swatch.left() - fm.horizontalAdvance(title), first.y() + fm.ascent(), title);
    for (const LegendItem &it : items) {
        p.fillRect(it.swatch, colorRef(keyboard::kOutlineColor));
        p.fillRect(it.swatch.adjusted(1, 1, -1, -1), colorRef(it.entry.color));
        p.drawText(it.textPos.x(), it.textPos.y() + fm.ascent(), it.entry.text);
    }
}

bool CStatsBoard::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(e);
        const int i = keyAt(he->pos());
        // Between keys an earlier tip is taken down, and ignoring the event tells Qt that none was
        // shown.
        if (i < 0) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        const HeatKey &k = m_Keys.at(i);
        QString tip = k.text;
        // A key never asked has no figures worth showing, so the tip says just that.
        if (!k.asked)
            tip += tr("\n出題なし");
        else
            tip += tr("\n回数 %1  ミス %2\n誤り率 %3%\n中央値 %4 ms")
                       .arg(k.timesAsked)
                       .arg(k.misses)
                       .arg(oneDecimal(k.errorRatePercent), medianText(k.medianMs));
        QToolTip::showText(he->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(e);
}
