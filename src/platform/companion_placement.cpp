/*
 * Chooses where a secondary window goes so that it stays on the screen and covers as little as
 * possible. placeCompanion tries the four sides of the main window, then those of the other
 * windows, and takes the first free spot. If there is none, it falls back on the candidate with
 * the least overlap.
 */
#include "platform/companion_placement.h"

#include <algorithm>
#include <utility>

namespace pelko {

namespace {
// lo..hi is where the start may lie; a window too large for it starts at lo.
int fitInside(int start, int length, int lo, int extent)
{
    // With lo 0, extent 1000 and length 300, hi is 700 and a start of 900 becomes 700. A length of
    // 1200 makes hi -200, a range std::clamp must not be given.
    const int hi = lo + extent - length;
    return hi < lo ? lo : std::clamp(start, lo, hi);
}

QPoint beside(const QRect &main, const QSize &size, CompanionSide side)
{
    switch (side) {
    // QRect::bottom() is the last row inside the rectangle, so + 1 makes the two windows touch
    // without overlapping.
    case CompanionSide::Below: return QPoint(main.left(), main.bottom() + 1);
    case CompanionSide::Above: return QPoint(main.left(), main.top() - size.height());
    case CompanionSide::Right: return QPoint(main.right() + 1, main.top());
    case CompanionSide::Left: return QPoint(main.left() - size.width(), main.top());
    }
    return main.topLeft();
}

CompanionSide opposite(CompanionSide s)
{
    switch (s) {
    case CompanionSide::Below: return CompanionSide::Above;
    case CompanionSide::Above: return CompanionSide::Below;
    case CompanionSide::Right: return CompanionSide::Left;
    case CompanionSide::Left: return CompanionSide::Right;
    }
    return s;
}

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect i = a.intersected(b);
    // Widened before multiplying, so a large area cannot overflow int.
    return i.isEmpty() ? 0 : qint64(i.width()) * i.height();
}
} // namespace

QPoint keepOnScreen(const QPoint &p, const QSize &size, const QRect &available)
{
    if (available.isEmpty())
        return p;
    return QPoint(fitInside(p.x(), size.width(), available.left(), available.width()),
                  fitInside(p.y(), size.height(), available.top(), available.height()));
}

QRect fitOnScreen(const QRect &frame, const QRect &available)
{
    if (available.isEmpty())
        return frame;
    const QSize size = frame.size().boundedTo(available.size());
    return QRect(keepOnScreen(frame.topLeft(), size, available), size);
}

QPoint placeCompanion(const QRect &mainFrame, const QSize &size, CompanionSide side, const QRect &available,
                      const QRect &mayCover, const QList<QRect> &others)
{
    const bool vertical = side == CompanionSide::Below || side == CompanionSide::Above;
    const CompanionSide order[] = {side, opposite(side), vertical ? CompanionSide::Right : CompanionSide::Below,
                                   vertical ? CompanionSide::Left : CompanionSide::Above};
    // A side that covers some of the main window keeps off its menu bar and its
    // bottom rows; of those, the one that covers the least.
    const auto offBars = [&](QPoint p) {
        // A window taller than mayCover cannot fit within it, and the clamp below would get its
        // bounds reversed.
        if (mayCover.isEmpty() || size.height() > mayCover.height())
            return p;
        p.setY(std::clamp(p.y(), mayCover.top(), mayCover.bottom() + 1 - size.height()));
        return keepOnScreen(p, size, available);
    };
    const auto coveredOthers = [&](const QRect &r) {
        qint64 sum = 0;
        for (const QRect &o : others)
            sum += overlap(r, o);
        return sum;
    };
    QList<QRect> anchors{mainFrame};
    anchors += others;
    QPoint best;
    std::pair<qint64, qint64> bestCover{-1, -1};
    for (const QRect &anchor : anchors) {
        for (CompanionSide s : order) {
            // Moving the window back onto the screen can push it over its anchor, so overlap is
            // measured only afterwards.
            QPoint p = keepOnScreen(beside(anchor, size, s), size, available);
            if (overlap(QRect(p, size), mainFrame) == 0 && coveredOthers(QRect(p, size)) == 0)
                return p;
            if (overlap(QRect(p, size), mainFrame) > 0)
                p = offBars(p);
            // Pairs compare by the first member, so covering less of the main window wins and the
            // other windows only break ties. On equal cover the earlier candidate stays, which
            // favours the requested side.
            const std::pair<qint64, qint64> cover{overlap(QRect(p, size), mainFrame), coveredOthers(QRect(p, size))};
            if (bestCover.first < 0 || cover < bestCover) {
                best = p;
                bestCover = cover;
            }
        }
    }
    return best;
}

} // namespace pelko
