/*
 * Divides the client area into at most ten by ten cells, keeping 30 pixels of height out of the
 * cell size.
 */
#include "drill/grid_geometry.h"

namespace pelko {

GridGeometry gridGeometry(int w, int h)
{
    GridGeometry g;
    g.width = w;
    g.height = h;
    g.cellW = w / 10;
    g.cellH = (h - 30) / 10;
    g.textOffset = (h - 30) / 50;
    g.fontHeight = (h - 30) / 22;
    g.fontWidth = w / 22;
    if (h - 40 <= 0 || w - 10 <= 0 || g.cellW <= 0 || g.cellH <= 0)
        return g;
    // A width of 50 gives cellW 5 and columns starting at 0 to 35, so 8 fit.
    for (int x = 0; x < w - 10 && g.cols < 10; x += g.cellW)
        ++g.cols;
    for (int y = 0; y < h - 40 && g.rows < 10; y += g.cellH)
        ++g.rows;
    return g;
}

QRect GridGeometry::cell(int i) const
{
    // Also guards the division below, since cols may be 0.
    if (i < 0 || i >= cellCount())
        return QRect();
    const int r = i / cols, c = i % cols;
    return QRect(c * cellW, r * cellH, cellW, cellH);
}

} // namespace pelko
