#pragma once
// The rules of a drill: generation of the 100 key and display characters, the
// melody draw, judging and the records kept per type. Pure functions.
#include "drill/PelkoState.h"
#include "platform/c_numbers.h"

#include <QString>
#include <cstdint>

namespace pelko {

// Character sets of the normal drills.
extern const char kLetters[];    // " abcdefghijklmnopqrstuvwxyz"
extern const char kConsonants[]; // " bcdfghjklmnpqrstvwxyz"
extern const char kVowels[];     // "aiueo"
extern const char kDigits[];     // "0123456789"

// Each routine seeds the C runtime sequence with `seed` first, as every drill does.
bool makeQuestion(int type, std::uint32_t seed, DrillBytes &buf);
bool makeBlindQuestion(int type, std::uint32_t seed, DrillBytes &buf);
// Types 1, 2: display from keys (upper case, space stays); 3: keys from kana
// (bytes outside the table leave dst as it was); 4: nothing. False outside 1..4.
bool convertQuestion(int type, const DrillBytes &src, DrillBytes &dst);
// 100 offsets drawn from 0, 2, 4, 5, 7, 9, 11, 12.
void drawMelody(std::uint32_t seed, std::array<int, kDrillLength> &melody);

// The drawn characters as the keys to type and the characters shown: types 1, 2
// draw keys (shown upper case), 3 draws kana (typed on their keys), 4 digits.
void splitQuestion(int type, const DrillBytes &buf, DrillBytes &question, DrillBytes &display);

enum class BuildResult { Ok, NoPattern, Error };
// Builds m_Question and m_Display for a type and mode, as a start does.
BuildResult buildDrill(int type, int mode, std::uint32_t seed, DrillBytes &question, DrillBytes &display);
// Message for a refused build: "このパターンはありません！" or "予期せぬエラーです！".
QString buildRefusalText(BuildResult r);

struct Judgement { int hits = 0; int misses = 0; };
Judgement judge(const DrillBytes &question, const DrillBytes &input, int inputPos);

// Hits per second. A drill that ended before the first tick counts as one second,
// so every rate is finite.
double hitRate(int hits, int elapsedSeconds);

// The guide's board for a drill type: 0 letters (the romaji drill too), 1 kana,
// 2 digits, -1 none.
int guideBoardOf(int type);

// Appends a past record; a full list (>= max entries) drops its oldest entry.
void appendPastRecord(RecordList &list, const QByteArray &text, int maxLogSize);

} // namespace pelko
