#pragma once
// The history's figures per key turned into the input of the weak-key drill:
// key texts back to drill bytes, the median time where there is one.
#include "drill/weak_keys.h"
#include "history/history_stats.h"

#include <vector>

namespace pelko::history {

// One pelko::KeyStat per figure whose key is a drill byte (ASCII or half-width
// katakana); other keys (romaji syllables) are left out. A key with no timed
// hit gets a median of 0, which the weighting reads as "no time".
std::vector<pelko::KeyStat> weakKeyStats(const QList<KeyStat> &figures);

// The keys with the highest error rate among the figures, highest first (ties:
// the key asked more often, then the key text), at most `count`; keys never
// missed are left out.
QList<KeyStat> weakestKeys(const QList<KeyStat> &figures, int count = 3);

} // namespace pelko::history
