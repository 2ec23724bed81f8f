#pragma once
// The dialogs and the drill name Windows faces; map them to the IPA fonts installed here.
#include <QFont>
#include <QString>

namespace pelko {

// Registers the substitutions once per process (safe to call repeatedly).
void registerFontSubstitutions();

// Face names used by the program.
QString minchoFace();   // "ＭＳ　明朝"
QString gothicFace();   // "MS Gothic"
QString pGothicFace();  // "ＭＳ Ｐゴシック"

// The face of menus, the menu bar and every widget without a font of its own:
// the IPA P Gothic stand-in of "MS UI Gothic" at the default size. Named
// explicitly so fontconfig never picks a Chinese face for the Japanese glyphs.
QFont uiFont();
// Makes uiFont() the application font (QMenuBar and QMenu included).
void applyUiFont();

// The installed family that stands in for a face name (the face itself when installed).
QString resolveFace(const QString &face);

// A font whose character cell (ascent + descent) is `cellHeight` pixels and whose
// average character width is about `avgWidth` pixels (0 keeps the natural width),
// like a GDI font made with positive height and a width.
QFont gdiFont(const QString &face, int cellHeight, int avgWidth, bool bold = false, bool italic = false);

} // namespace pelko
