#pragma once
// Geometry of the drill grid, derived from the view's client size.
#include <QRect>

namespace pelko {

struct GridGeometry
{
    int width = 0, height = 0;   // client size
    int cellW = 0, cellH = 0;
    int cols = 0, rows = 0;      // cells that fit (at most 10 each)
    int textOffset = 0;          // text top below the cell top
    int fontHeight = 0, fontWidth = 0;

    int cellCount() const { return cols * rows; }
    // Rectangle of drill position i (row by row); invalid when i is not drawn.
    QRect cell(int i) const;
};

GridGeometry gridGeometry(int width, int height);

} // namespace pelko
