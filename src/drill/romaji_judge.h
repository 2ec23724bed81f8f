#pragma once
// Judging romaji keystroke by keystroke against a text of kana, one kana per
// cell. A key is a hit when the keys typed for the remaining text, this one
// added, begin some spelling an input method accepts; otherwise it is a miss and
// nothing changes. Pure functions, no state beyond RomajiState.
#include <QString>
#include <QStringView>
#include <string>

namespace pelko::romaji {

struct RomajiState
{
    int cell = 0;        // first cell not yet complete
    std::string pending; // keys typed since that cell began (not yet a whole kana)
    bool operator==(const RomajiState &) const = default;
};

struct RomajiStep
{
    bool hit = false;
    int completed = 0; // cells this key completed (kya: 2; the second k of kk: 1 for っ)
    RomajiState next;  // the state after the key (the old one on a miss)
};

// One key. A cell is complete once every spelling the keys so far can still
// become agrees on it: "ki" completes き of きゃ; "n" before か waits for the k.
// A single n completes ん only before a consonant other than n and y, so ん at the
// very end of the text takes nn, n' or xn; っ at the end takes xtu/ltu/xtsu/ltsu.
RomajiStep step(const RomajiState &state, QStringView text, char key);

// True when every cell of the text is complete.
inline bool isDone(const RomajiState &state, QStringView text) { return state.cell >= text.size(); }

// The romaji to show under the current cell: the keys typed for it so far.
inline QString typedSoFar(const RomajiState &state) { return QString::fromLatin1(state.pending); }

// A spelling of the rest of the current chunk that continues the keys typed so
// far (its first key is the one to light on the guide). Hepburn forms and
// one-chunk syllables are preferred; っ doubles the next consonant where it can,
// ん is nn. Empty when the text is done.
std::string suggestedKeys(const RomajiState &state, QStringView text);

// A whole spelling of the text built from suggestedKeys, key by key.
std::string suggestedSpelling(QStringView text);

} // namespace pelko::romaji
