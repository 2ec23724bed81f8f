#pragma once
// What a pressed key carries to the drill: the single byte the platform's
// character message would hold, or no character at all.
#include <QString>
#include <Qt>

namespace pelko {

// No character: the key is not typed (Alt combinations, Delete, function and
// cursor keys, lone modifiers).
inline constexpr int kNoCharacter = -1;

// The byte typed by `key` with `modifiers` and the event's `text`:
// - anything with Alt held carries nothing (a system key);
// - Delete carries nothing; Shift+Tab (Backtab) carries a Tab (9);
// - Ctrl with a letter gives 1..26, with @ [ \ ] ^ _ gives 0, 27..31;
// - ASCII is its own byte; half-width katakana U+FF61..U+FF9F and the
//   full-width kana and punctuation a JIS kana keyboard reports for one key
//   (U+30A1..U+30FC, 。「」、・ ゛゜, and the hiragana of the same kana) give
//   0xA1..0xDF;
// - any other single character gives '?'.
int keyToByte(int key, Qt::KeyboardModifiers modifiers, const QString &text);

// The half-width byte of a full-width katakana or hiragana, or kana punctuation,
// that one key of a kana keyboard produces, or 0 (voiced kana such as ガ come
// from two keys).
unsigned char fullWidthKanaByte(char16_t c);

} // namespace pelko
