#pragma once
// One romaji drill as the view runs it: the 100 kana, the judge's state, the
// cells where a key was missed and every missed key for the log. Pure rules: a
// key goes in, what it did comes out.
#include "drill/romaji_judge.h"
#include "platform/drill_types.h"

#include <QList>
#include <QString>
#include <array>

namespace pelko::romaji {

// A missed keystroke: the cell, its kana, the key typed and the key asked (the
// first key of the suggested spelling; 0 when none).
struct RomajiMiss
{
    int cell = 0;
    char16_t kana = 0;
    unsigned char typed = 0;
    unsigned char asked = 0;
    bool operator==(const RomajiMiss &) const = default;
};

struct RomajiDrill
{
    QString text; // one kana per cell; empty: no drill
    RomajiState state;
    std::array<bool, kDrillLength> missed{}; // a key was missed on this cell
    int hits = 0;
    int misses = 0;
    QList<RomajiMiss> missList; // in order
    int textOffset = -1;        // where the drill began in the user's text (-1: not from it)

    bool done() const { return isDone(state, text); }
    int cellsDone() const { return state.cell; }
};

// Starts a drill over `kana` (at most kDrillLength cells are used).
void startDrill(RomajiDrill &d, const QString &kana, int textOffset = -1);

enum class KeyClass { Judged, Miss, Ignored };
// Printable ASCII (space included) is judged; Backspace, Tab and any other byte
// are misses; Enter and Esc are ignored.
KeyClass classifyKey(unsigned int ch);

struct KeyOutcome
{
    bool counted = false; // false: ignored key or finished drill, nothing changed
    bool hit = false;
    int cell = 0;         // the cell the key was typed on
    unsigned char asked = 0;
    int completed = 0;    // cells the key completed
};

// One key of the drill: a hit moves the judge on, a miss marks the cell and is
// kept for the log; the counters follow.
KeyOutcome typeKey(RomajiDrill &d, unsigned int ch);

// The key the guide lights for the next keystroke (0 when none): the first key
// of the suggested spelling.
unsigned char nextKey(const RomajiDrill &d);

} // namespace pelko::romaji
