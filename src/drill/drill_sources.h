#pragma once
// What makes a drill, apart from the drill it makes: the character generator
// (with ブラインドマスター), the weak-key draw, the romaji syllables or words and
// the user's own text. The view asks chooseSource for the source its settings
// name and runs what the source makes; a new source is one more class here and
// one more case in chooseSource, and nothing in the view.
#include "drill/PelkoState.h"
#include "drill/drill_rules.h"
#include "drill/running_drill.h"
#include "drill/weak_keys.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pelko {

class DrillSource
{
public:
    virtual ~DrillSource() = default;
    // A new drill from the sequence seeded with `seed`, timed by `timeLimit`
    // seconds (0: none); null with the reason when there is none to be had.
    virtual std::unique_ptr<RunningDrill> make(std::uint32_t seed, int timeLimit, BuildResult &result) = 0;
    // The drills it makes are weighted toward the user's weak keys (the history marks them).
    virtual bool weakKeys() const { return false; }
    // The course stage its drills practise (0: not a course drill).
    virtual int courseStage() const { return 0; }
    // A drill it made reached its log: where the next one begins is kept in `s`.
    virtual void finished(const RunningDrill &, PelkoState &) {}
};

// The figures per key the weak-key draw uses, read only when a drill is drawn.
using WeakStats = std::function<std::vector<KeyStat>()>;

// The source the settings of `s` name: the type, ブラインドマスター, the
// weak-key mode, words and the user's text.
std::unique_ptr<DrillSource> chooseSource(const PelkoState &s, WeakStats weakStats);

} // namespace pelko
