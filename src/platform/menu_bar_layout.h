#pragma once
// Where the entries of a menu bar stand when they wrap onto as many rows as the
// width needs.
#include <QList>
#include <QRect>
#include <QSize>

namespace pelko {

struct MenuBarLayout
{
    QList<QRect> entries; // one per size given, in the same order
    int height = 0;       // of the whole bar, margins included
};

// Lays `sizes` out left to right from (margin, margin), `spacing` apart, starting a
// new row when the next entry would pass width - margin. Every row is as high as the
// highest entry; an entry wider than the bar stands alone on its row. No entries
// give a bar of one empty row.
MenuBarLayout layoutMenuBar(const QList<QSize> &sizes, int width, int margin, int spacing);

} // namespace pelko
