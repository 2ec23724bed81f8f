#pragma once
// Painting of the keyboard guide's boards with a QPainter: pixel-exact fills and
// outlines, legends in a GDI-like "MS Gothic" cell on an opaque background.
#include "keyboard/keyboard_layout.h"

class QPainter;

namespace pelko::keyboard {

// One key cap: the rectangle inset by one pixel filled with the cap's colour, the
// legend in black (normal) or white (lit) on that colour.
void paintKeyCap(QPainter &p, const KeyCap &cap, bool lit);
// The space bar with its label in black (normal) or white (lit).
void paintSpaceBar(QPainter &p, const SpaceBar &bar, bool lit);
// The pixels paintKeyCap and paintSpaceBar may touch: what a repaint of a key covers.
QRect keyCapArea(const KeyCap &cap);
QRect spaceBarArea(const SpaceBar &bar);
// The whole board of a layout, every key unlit; nothing for a layout outside 0..2.
// paintBoard copies a picture drawn once by renderBoard.
void paintBoard(QPainter &p, int layout);
void renderBoard(QPainter &p, int layout);

} // namespace pelko::keyboard
