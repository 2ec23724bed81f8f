#pragma once
// The weak-key drill: the characters of a drill drawn with weights from the
// user's recent figures per key, so the keys one misses or hesitates on come up
// more often. The structure of each drill type stays; only the choice among its
// characters is weighted.
#include "drill/PelkoState.h"
#include "drill/drill_rules.h"
#include "drill/romaji_content.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pelko {

// What the history says about one key over the last 30 days: how often it was
// asked, how often a wrong key was typed for it and the median time to type it.
struct KeyStat
{
    unsigned char key = 0;
    int asked = 0;
    int misses = 0;
    double medianMs = 0.0;
};

// Samples a key is assumed to have at the set's average before its own count.
constexpr double kPriorSamples = 50.0;
// No key falls below this share of the average weight.
constexpr double kFloorWeight = 0.3;
// Nor rises above this many times the average.
constexpr double kCeilingWeight = 8.0;

// One weight per key of `keys`, in that order. The error rate and the median
// time of each key are pulled toward the set's averages by kPriorSamples, so a
// key seen a few times weighs about like the rest; a higher error rate and a
// slower time both raise the weight. The weights average 1 before the floor and
// the ceiling; with no samples for any key of the set they are all exactly 1.
std::vector<double> keyWeights(std::string_view keys, std::span<const KeyStat> stats);

// True when some key of `keys` has samples.
bool hasSamples(std::string_view keys, std::span<const KeyStat> stats);

// A normal drill of type 1..4 with weighted characters, from the sequence seeded
// with `seed`, in the same order of draws. With no samples for the type's keys it
// is makeQuestion itself, so byte for byte the normal drill.
bool makeWeakQuestion(int type, std::uint32_t seed, std::span<const KeyStat> stats, DrillBytes &buf);
// As buildDrill with mode 0, the characters from makeWeakQuestion.
BuildResult buildWeakDrill(int type, std::uint32_t seed, std::span<const KeyStat> stats, DrillBytes &question,
                           DrillBytes &display);

// Weights of the letter keys a..z for the romaji drill.
romaji::LetterWeights romajiLetterWeights(std::span<const KeyStat> stats);

} // namespace pelko
