/*
 * Places menu bar entries in rows, wrapping at the right margin.
 */
#include "platform/menu_bar_layout.h"

#include <algorithm>

namespace pelko {

MenuBarLayout layoutMenuBar(const QList<QSize> &sizes, int width, int margin, int spacing)
{
    MenuBarLayout l;
    int rowHeight = 0;
    for (const QSize &s : sizes)
        rowHeight = std::max(rowHeight, s.height());
    int x = margin, y = margin;
    bool rowEmpty = true;
    for (const QSize &s : sizes) {
        // With width 100, margin 2 and spacing 4, a second entry of 50 would end at 106, past 98,
        // and wraps. An empty row never wraps, however wide its entry.
        if (!rowEmpty && x + s.width() > width - margin) {
            x = margin;
            y += rowHeight + spacing;
            rowEmpty = true;
        }
        l.entries.append(QRect(x, y, s.width(), rowHeight));
        x += s.width() + spacing;
        rowEmpty = false;
    }
    l.height = y + rowHeight + margin;
    return l;
}

} // namespace pelko
