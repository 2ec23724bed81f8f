#pragma once
// Where a companion window (keyboard guide, settings panel) opens: beside the
// main window when no place of its own was kept, and always with its title bar
// on the screen's work area.
#include <QList>
#include <QRect>
#include <QSize>

namespace pelko {

enum class CompanionSide { Below, Right, Above, Left };

// The top-left of a window of `size` beside `mainFrame` (both outer rectangles):
// on `side` first, aligned on the main window's left or top edge, then on the
// opposite side and the two others, each moved inside `available` (the screen's
// work area); then the same sides of each window in `others` (companions already
// shown). The first that covers neither the main window nor any of `others` wins.
// When none does, the one covering the least of the main window, and then the
// least of the others, kept within the rows of `mayCover` (the part of the main
// window between its menu bar and its bottom rows) as far as it fits. A window
// larger than the work area starts at the work area's top-left.
QPoint placeCompanion(const QRect &mainFrame, const QSize &size, CompanionSide side, const QRect &available,
                      const QRect &mayCover = QRect(), const QList<QRect> &others = {});

// A kept top-left moved so that the window of `size` lies inside `available`,
// its title bar above all (a window larger than the work area starts at its top-left).
QPoint keepOnScreen(const QPoint &topLeft, const QSize &size, const QRect &available);

// The main window's kept outer rectangle made to fit `available`: no larger than
// it, then moved inside it.
QRect fitOnScreen(const QRect &frame, const QRect &available);

} // namespace pelko
