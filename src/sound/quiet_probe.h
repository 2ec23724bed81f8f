#pragma once
// Looks for MIDI and audio outputs without printing anything and without
// starting servers. alsa-lib, JACK, RtMidi and FluidSynth all write to the
// terminal by default; silenceLibraries() turns that off for the whole process.
#include <string>
#include <vector>

namespace pelko::sound {

// Idempotent; call before any other use of the sound libraries.
void silenceLibraries();

// The ALSA sequencer exists (/dev/snd/seq readable and writable) and opens.
bool alsaSequencerUsable();

// A JACK server is already running (never starts one).
bool jackServerRunning();
// The running JACK server's sample rate; 0 when none runs.
unsigned jackSampleRate();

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
