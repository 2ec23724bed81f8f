#pragma once
// The entry point of the sound module (pelko-sound.so), the only code that uses
// the sound libraries. CMidiSound loads it on its opener thread.
#include "sound/note_sink.h"

#include <string>

namespace pelko::sound {

// What the player's quick look found (sound/output_presence.h): the outputs
// worth trying, each confirmed by the module before it is used.
struct OutputPlan
{
    bool sequencer = false;    // the ALSA sequencer's node
    bool jack = false;         // a JACK server may be running
    bool pulse = false;        // an audio server socket
    bool alsaPlayback = false; // an ALSA playback node
    std::string soundFont;     // the synthesizer's font; empty: no synthesizer
};

// What opened: 0 nothing, 1 a MIDI port, 2 the synthesizer.
enum OpenedOutput { OpenedNone = 0, OpenedMidiPort = 1, OpenedSynth = 2 };

using OpenOutputFunction = NoteSink *(*)(const OutputPlan *plan, int *opened);
inline constexpr char kOpenOutputSymbol[] = "pelko_sound_open_output";

} // namespace pelko::sound

// Opens the last real MIDI output port (ALSA sequencer, then JACK), else the
// synthesizer playing through the first audio driver that works; nullptr when
// nothing opens. The caller owns the sink. Prints nothing.
extern "C" pelko::sound::NoteSink *pelko_sound_open_output(const pelko::sound::OutputPlan *plan,
                                                           int *opened);
