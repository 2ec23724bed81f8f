#include "keyboard/keyboard_paint.h"

#include "platform/colorref.h"
#include "platform/fonts.h"
#include "platform/sjis.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>

#include <array>

namespace pelko::keyboard {

namespace {

QString legendText(const QByteArray &bytes)
{
    if (bytes.size() == 1)
        return byteToDisplay(static_cast<unsigned char>(bytes.at(0)));
    return fromSjis(bytes);
}

// Text written at the top-left of its character cell, the cell filled with `back`
// first, as an opaque GDI TextOut does.
void textOut(QPainter &p, const QPoint &topLeft, const QString &text, const FontSize &size,
             std::uint32_t color, std::uint32_t back)
{
    const QFont font = gdiFont(gothicFace(), size.height, size.width);
    const QFontMetrics fm(font);
    p.setFont(font);
    p.fillRect(QRect(topLeft, QSize(fm.horizontalAdvance(text), fm.height())), colorRef(back));
    p.setPen(colorRef(color));
    p.drawText(QPoint(topLeft.x(), topLeft.y() + fm.ascent()), text);
}

// The character cell textOut fills. The metrics of the guide's few font sizes
// are made once: a key repaint asks for two areas.
QRect textArea(const QPoint &topLeft, const QString &text, const FontSize &size)
{
    // Kept for the whole run (no font object outlives the application's fonts).
    static auto *metrics = new QHash<quint64, QFontMetrics>;
    const quint64 key = (quint64(quint32(size.height)) << 32) | quint32(size.width);
    auto it = metrics->constFind(key);
    if (it == metrics->constEnd())
        it = metrics->insert(key, QFontMetrics(gdiFont(gothicFace(), size.height, size.width)));
    return QRect(topLeft, QSize(it->horizontalAdvance(text), it->height()));
}

// A GDI Rectangle with a 1-pixel pen: outline on the outermost pixels, face inside.
void outlinedRect(QPainter &p, const QRect &r)
{
    p.fillRect(r, colorRef(kOutlineColor));
    p.fillRect(r.adjusted(1, 1, -1, -1), colorRef(kFaceColor));
}

} // namespace

void paintKeyCap(QPainter &p, const KeyCap &cap, bool lit)
{
    const QRect inset = cap.rect.adjusted(1, 1, -1, -1);
    p.fillRect(inset, colorRef(cap.color));
    textOut(p, cap.rect.topLeft() + kLegendOffset, legendText(cap.legend), kLegendFont,
            legendColorOn(cap.color, lit), cap.color);
}

void paintSpaceBar(QPainter &p, const SpaceBar &bar, bool lit)
{
    p.fillRect(bar.face, colorRef(kSpaceBarColor));
    textOut(p, bar.labelPos, bar.text, bar.font, legendColorOn(kSpaceBarColor, lit), kSpaceBarColor);
}

QRect keyCapArea(const KeyCap &cap)
{
    return cap.rect.adjusted(1, 1, -1, -1) | textArea(cap.rect.topLeft() + kLegendOffset, legendText(cap.legend), kLegendFont);
}

QRect spaceBarArea(const SpaceBar &bar) { return bar.face | textArea(bar.labelPos, bar.text, bar.font); }

void renderBoard(QPainter &p, int layout)
{
    const Board *b = board(layout);
    if (!b)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (b->background)
        p.fillRect(QRect(QPoint(0, 0), b->client), colorRef(*b->background));
    for (const QRect &r : b->outlined)
        outlinedRect(p, r);
    for (const KeyCap &cap : b->caps)
        paintKeyCap(p, cap, false);
    for (const QRect &r : b->enter)
        p.fillRect(r, colorRef(kFaceColor));
    if (b->space)
        paintSpaceBar(p, *b->space, false);
    p.restore();
}

void paintBoard(QPainter &p, int layout)
{
    const Board *b = board(layout);
    if (!b)
        return;
    // The unlit board depends on the layout alone: draw it once per layout (and
    // pixel ratio) and copy it, so a repaint while typing costs a blit, not fifty
    // text layouts. Where no key is drawn the picture is transparent and the
    // window's own background shows.
    struct Cached
    {
        QImage image;
        qreal ratio = 0;
    };
    static std::array<Cached, 3> cache;
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    Cached &c = cache[layout];
    if (c.image.isNull() || c.ratio != ratio) {
        c.image = QImage((QSizeF(b->client) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        c.image.setDevicePixelRatio(ratio);
        c.image.fill(Qt::transparent);
        QPainter ip(&c.image);
        renderBoard(ip, layout);
        c.ratio = ratio;
    }
    p.drawImage(QPoint(0, 0), c.image);
}

} // namespace pelko::keyboard
