#pragma once
// Where a companion window (keyboard guide, settings panel) opens when no place
// of its own was kept: beside the main window, on the same screen.
#include <QRect>
#include <QSize>

namespace pelko {

enum class CompanionSide { Below, Right };

// The top-left of a window of `size` placed just below or just right of
// `mainFrame` (both outer rectangles), aligned on its left or top edge, then moved
// inside `available` (the screen's work area); when it is larger than the work
// area it starts at the work area's top-left.
QPoint placeCompanion(const QRect &mainFrame, const QSize &size, CompanionSide side, const QRect &available);

} // namespace pelko
