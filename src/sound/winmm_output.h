#pragma once
// The melody's output on Windows: a MIDI output device through WinMM (the
// system's own synthesizer, or a port a device or a loopback program adds).
#include "sound/note_sink.h"

#include <memory>

namespace pelko::sound {

// True when Windows lists at least one MIDI output device.
bool winMmOutputPresent();

// Opens the last MIDI output device Windows lists (devices added to the system's
// synthesizer come after it, as ports come after the system's on Linux); nullptr
// when none opens.
std::unique_ptr<NoteSink> openWinMmOutput();

} // namespace pelko::sound
