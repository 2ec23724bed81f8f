#include "sound/output_opener.h"

#include "sound/winmm_output.h"

namespace pelko::sound {

// Windows has no quick look: listing the MIDI outputs loads their drivers. The
// opener thread lists and opens them (the system's synthesizer is always one, so
// no built-in synthesizer is needed); with none the player stays silent.
std::optional<OutputPlan> planOutput() { return OutputPlan{}; }

OpenedSink openOutput(const OutputPlan &)
{
    return OpenedSink{openWinMmOutput(), false};
}

} // namespace pelko::sound
