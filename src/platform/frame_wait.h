#pragma once
// Placing a window in its window manager's frame. Before a window is mapped
// nobody knows the frame its window manager puts around it, so a window is
// placed twice: at once with the frame it has (none yet), and again once the
// frame is there.
#include <QMargins>
#include <functional>

class QWidget;

namespace pelko {

// The frame around a top-level window (zero before the window manager framed it,
// or without one).
QMargins frameMargins(const QWidget *window);

// Calls `step` with the window's frame, first at once, then every 50 ms for
// half a second and at doubling intervals of up to a second after that, until
// it returns true or about ten seconds have passed (no window manager frames
// the window). `step` sees the frame grow from nothing; it decides when it is
// done.
void untilFramed(QWidget *window, std::function<bool(const QMargins &frame)> step);

// Makes a top-level window no larger than its screen's work area, its frame
// taken as like that of `like` (a window already framed by the same window
// manager; none: no frame), and never smaller than its minimum size. Call it
// before the window shows.
void shrinkToWorkArea(QWidget *window, const QWidget *like);
// Once the window manager has framed the window, sizes and moves it so that
// the whole frame lies on the work area. Call it when the window shows.
void keepOnWorkArea(QWidget *window);

} // namespace pelko
