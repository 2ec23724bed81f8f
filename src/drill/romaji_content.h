#pragma once
// What the romaji drill asks: syllables drawn by their frequency in Japanese
// text, common words, or the user's own text. Every drill is kDrillLength kana,
// one per cell, full-width hiragana.
#include "drill/PelkoState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace pelko::romaji {

// Weight of each letter key a..z (1.0 each when nothing is known); see weak_keys.h.
using LetterWeights = std::array<double, 26>;

struct Syllable { std::u16string_view kana; int weight; };
// The syllables of the random drill and their weights (about per ten thousand kana).
std::span<const Syllable> syllables();

// Syllables drawn from the sequence seeded with `seed`. A two-kana syllable that
// would not fit in the last cell is drawn again, as is っ in the last cell or っ
// followed by a kana that does not start with a doubled consonant. With letter
// weights, each syllable's weight is scaled by the mean weight of the keys of its
// spelling; without them the draw is the plain frequency draw.
QString makeSyllables(std::uint32_t seed, const LetterWeights *weights = nullptr);

// At least 500 common words in hiragana, each once.
std::span<const std::u16string_view> commonWords();
// Whole words drawn until exactly kDrillLength kana: a word longer than the cells
// left is drawn again (the list has one-kana words, so the drill always fills).
// With `wordEnds`, the cell of each word's last kana, in order.
QString makeWords(std::uint32_t seed, const LetterWeights *weights = nullptr, QList<int> *wordEnds = nullptr);

// The user's own text, read from UTF-8: hiragana and katakana (full or half
// width, katakana turned into hiragana), ー and 。、「」！？・ are kept; a line
// "漢字<TAB>かんじ" gives its reading; a line with kanji and no reading is left
// out whole; anything else (spaces, ASCII, other symbols) is dropped. Lines join
// without a break.
struct UserText
{
    QString kana;         // empty when refused
    int skippedLines = 0; // lines with text that gave no kana
    QString error;        // why the text cannot be used (no hiragana at all, not UTF-8); empty when it can
};
UserText parseUserText(const QByteArray &utf8);

// kDrillLength kana of the text starting at `offset`, starting over from the
// beginning when the text ends (a short text repeats). Empty for an empty text.
QString textWindow(const QString &kana, int offset);
// Where the next drill starts after one that began at `offset` and completed
// `cellsDone` cells.
int nextTextOffset(const QString &kana, int offset, int cellsDone);

} // namespace pelko::romaji
