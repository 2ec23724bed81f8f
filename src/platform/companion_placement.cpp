#include "platform/companion_placement.h"

#include <algorithm>

namespace pelko {

namespace {
// lo..hi is where the start may lie; a window too large for it starts at lo.
int fitInside(int start, int length, int lo, int extent)
{
    const int hi = lo + extent - length;
    return hi < lo ? lo : std::clamp(start, lo, hi);
}
} // namespace

QPoint placeCompanion(const QRect &mainFrame, const QSize &size, CompanionSide side, const QRect &available)
{
    QPoint p = side == CompanionSide::Below ? QPoint(mainFrame.left(), mainFrame.bottom() + 1)
                                            : QPoint(mainFrame.right() + 1, mainFrame.top());
    if (available.isEmpty())
        return p;
    p.setX(fitInside(p.x(), size.width(), available.left(), available.width()));
    p.setY(fitInside(p.y(), size.height(), available.top(), available.height()));
    return p;
}

} // namespace pelko
