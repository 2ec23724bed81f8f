#pragma once
// Where the melody player's output comes from on this system: a quick look that
// loads no sound library, then the opening itself on the player's opener thread.
// output_opener_posix.cpp loads the sound module (pelko-sound.so) to open a MIDI
// port or the built-in synthesizer; output_opener_win.cpp opens a WinMM MIDI output.
#include "sound/note_sink.h"
#include "sound/output_module.h"

#include <memory>
#include <optional>

namespace pelko::sound {

// What is worth trying; nullopt when nothing is (the player then stays closed).
std::optional<OutputPlan> planOutput();

struct OpenedSink
{
    std::unique_ptr<NoteSink> sink; // nullptr: nothing opened
    bool synth = false;             // the built-in synthesizer rather than a MIDI port
};

// Opens the output the plan allows; may take a while (drivers, the soundfont).
OpenedSink openOutput(const OutputPlan &plan);

} // namespace pelko::sound
