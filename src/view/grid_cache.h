#pragma once
// The drill grid as last painted: one image of all cells and what each cell shows.
// Painting compares each cell's wanted look with the remembered one and redraws
// only the cells that differ, so a key repaints two cells, not a hundred.
#include "platform/fonts.h"
#include "platform/sjis.h"

#include <QFontMetrics>
#include <QImage>
#include <QStaticText>
#include <array>
#include <cstdint>

// The drill font and the glyph texts, rebuilt only when the size changes.
struct CPelkoViewGlyphCache
{
    int fontH = -1, fontW = -1;
    QFont font;
    int ascent = 0;
    QStaticText glyph[256];
    bool ready[256] = {};

    void prepare(int h, int w)
    {
        if (h == fontH && w == fontW)
            return;
        fontH = h;
        fontW = w;
        font = pelko::gdiFont(pelko::minchoFace(), h, w, true, true);
        ascent = QFontMetrics(font).ascent();
        for (bool &r : ready)
            r = false;
    }
    const QStaticText &text(unsigned char b)
    {
        if (!ready[b]) {
            glyph[b].setText(pelko::byteToDisplay(b));
            glyph[b].setTextFormat(Qt::PlainText);
            glyph[b].setPerformanceHint(QStaticText::AggressiveCaching);
            glyph[b].prepare(QTransform(), font);
            ready[b] = true;
        }
        return glyph[b];
    }
};

struct CPelkoViewGridCache
{
    QImage image;                           // the grid area, in device pixels
    int width = -1, height = -1;            // the view size the image was made for
    qreal dpr = 0;
    std::array<std::uint32_t, 100> drawn{}; // look of each cell in the image (0: not drawn)
    CPelkoViewGlyphCache glyphs;

    // A new white image of `gridSize` when the view's size or pixel ratio changed;
    // every cell then counts as showing `blank`.
    void fit(int w, int h, QSize gridSize, qreal ratio, std::uint32_t blank)
    {
        if (width == w && height == h && dpr == ratio)
            return;
        image = QImage(gridSize * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        drawn.fill(blank);
        width = w;
        height = h;
        dpr = ratio;
    }
};
