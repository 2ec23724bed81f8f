#pragma once
// The drill grid as last painted: one image of all cells and what each cell shows.
// Painting compares each cell's wanted look with the remembered one and redraws
// only the cells that differ, so a key repaints two cells, not a hundred.
#include <QImage>
#include <array>
#include <cstdint>

struct CPelkoViewGridCache
{
    QImage image;                           // the grid area, in device pixels
    int width = -1, height = -1;            // the view size the image was made for
    qreal dpr = 0;
    std::array<std::uint32_t, 100> drawn{}; // look of each cell in the image (0: not drawn)
};
