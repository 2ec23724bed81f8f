#pragma once
// The drill grid as last painted: what each cell shows on screen. A key compares
// each cell's wanted look with the remembered one and repaints only the cells
// that differ, straight onto the window: two cells, not a hundred.
#include "drill/live_status.h"
#include "platform/fonts.h"
#include "view/glyph_set.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QRegion>
#include <QStaticText>
#include <array>
#include <cstdint>
#include <optional>

// The drill font and the glyph texts, rebuilt only when the size changes.
struct CPelkoViewGlyphCache
{
    int fontH = -1, fontW = -1;
    CPelkoViewGlyphSet glyphs; // of the drill font
    int ascent = 0;
    std::optional<QFont> small;
    QFont typed;
    int typedH = -1;

    void prepare(int h, int w)
    {
        if (h == fontH && w == fontW)
            return;
        fontH = h;
        fontW = w;
        glyphs.setFont(pelko::gdiFont(pelko::minchoFace(), h, w, true, true));
        ascent = QFontMetrics(glyphs.font).ascent();
        small.reset();
        typedH = -1;
    }
    // Small kana: three quarters of the drill font.
    const QFont &smallFont()
    {
        if (!small)
            small = pelko::gdiFont(pelko::minchoFace(), fontH * 3 / 4, fontW * 3 / 4, true, true);
        return *small;
    }
    // The romaji typed so far, `h` pixels high.
    const QFont &typedFont(int h)
    {
        if (h != typedH) {
            typed = pelko::gdiFont(pelko::gothicFace(), h, 0);
            typedH = h;
        }
        return typed;
    }
    const QFont &font() const { return glyphs.font; }
    const QStaticText &text(char16_t c) { return glyphs.glyph(c).text; }
};

// Cells painted once per look and copied from then on: a key copies two small
// pictures instead of stroking a circle and laying out a glyph. The pictures
// stay within a few megabytes; looks beyond that are painted each time.
struct CPelkoViewCellSprites
{
    QSize cell;
    qreal dpr = 0;
    qsizetype limit = 0; // pictures kept at this cell size
    QHash<std::uint32_t, QImage> byLook;

    void fit(QSize cellSize, qreal ratio)
    {
        if (cell == cellSize && dpr == ratio)
            return;
        byLook.clear();
        cell = cellSize;
        dpr = ratio;
        const qsizetype bytes = qsizetype(cellSize.width() * ratio + 1) * qsizetype(cellSize.height() * ratio + 1) * 4;
        limit = (qsizetype(4) << 20) / qMax<qsizetype>(bytes, 1);
    }
    const QImage *find(std::uint32_t look) const
    {
        const auto it = byLook.constFind(look);
        return it == byLook.constEnd() ? nullptr : &*it;
    }
    // A white picture for a new look, or null when the pictures are at their bound.
    QImage *add(std::uint32_t look)
    {
        if (byLook.size() >= limit || cell.isEmpty())
            return nullptr;
        QImage &img = byLook[look];
        img = QImage(cell * dpr, QImage::Format_RGB32);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::white);
        return &img;
    }
};

// The status text last laid out, for the strip it was laid out in: a key asks
// for its rectangle and then paints it, and both use the same layout. The text
// is set from glyphs laid out once per character: the figures change on every
// key, and shaping the whole line each time costs more than the cells do.
struct CPelkoViewStatusLayout
{
    QRect strip;
    QString text;
    int fontFor = -1; // the strip height the font was chosen for
    CPelkoViewGlyphSet glyphs;
    qreal lineHeight = 0;
    QList<std::pair<const CPelkoViewGlyphSet::Glyph *, QPointF>> placed; // each character's glyph and top left
    QRect box; // what painting it covers (empty: nothing)
    // Each character drawn once, grey on clear, at each quarter-pixel offset it
    // has been placed at: a key that changes a digit copies its picture instead
    // of drawing text (keyed by character | quarter << 16).
    QHash<std::uint32_t, QImage> sprites;
    qreal spriteDpr = 0;
    int spriteTop = 0; // the text's top in the strip the pictures were drawn for
};

// The status line under the grid as last painted. A key repaints only the
// characters that changed (the figures' digits) when the line keeps its
// length and places; otherwise the old and the new text's rectangles.
struct CPelkoViewStatusCache
{
    QString text; // the text on screen
    QList<qreal> xs; // where each of its characters starts
    QRect box;    // where it is painted (empty: nothing)
    bool known = false; // false: the strip may show a mix of texts, it is repainted whole
    CPelkoViewStatusLayout laid;
    // The figures last put into words, and the words: a key asks for the text
    // for its region and again for its paint.
    std::optional<pelko::LiveFigures> worded;
    QString words;
    std::optional<pelko::LiveStatusWords> templates; // translated once
};

struct CPelkoViewGridCache
{
    int width = -1, height = -1;            // the view size the cells were painted at
    qreal dpr = 0;
    std::array<std::uint32_t, 100> drawn{}; // look of each cell on screen (0: not known)
    CPelkoViewGlyphCache glyphs;
    CPelkoViewCellSprites sprites;
    CPelkoViewStatusCache status;

    // At a new view size or pixel ratio nothing on screen is known any more.
    void fit(int w, int h, qreal ratio)
    {
        if (width == w && height == h && dpr == ratio)
            return;
        drawn.fill(0);
        status.known = false;
        width = w;
        height = h;
        dpr = ratio;
    }
    bool fits(int w, int h, qreal ratio) const { return width == w && height == h && dpr == ratio; }
    // A cell painted only in part keeps its old look: it is painted whole next time.
    void painted(int i, const QRect &cell, const QRegion &region, std::uint32_t look)
    {
        if (drawn[i] != look && !QRegion(cell).subtracted(region).isEmpty())
            look = 0;
        drawn[i] = look;
    }
};
