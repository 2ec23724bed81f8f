#pragma once
// Signs that a MIDI or audio output may be there, read from the file system and
// the environment alone: no sound library is loaded to answer them. A "yes" is
// confirmed later by the libraries themselves (sound/quiet_probe.h); a "no"
// means there is nothing to try.
#include <string>
#include <vector>

namespace pelko::sound {

// The ALSA sequencer's device node is readable and writable.
bool sequencerNodePresent();

// A JACK server may be running: its socket exists for the server name clients
// connect to (JACK_DEFAULT_SERVER, else "default"), or a PipeWire socket is
// there that a PipeWire libjack would use.
bool jackServerMayRun();

// Which audio outputs look present; only these are ever tried.
struct AudioProbe
{
    bool pulse = false; // a PulseAudio (or PipeWire-pulse) server socket
    bool jack = false;  // a running JACK server
    bool alsa = false;  // an ALSA playback device node
};
AudioProbe probeAudio(bool jackRunning);

// FluidSynth audio driver names worth trying, best first.
std::vector<std::string> audioDrivers(const AudioProbe &probe);

} // namespace pelko::sound
