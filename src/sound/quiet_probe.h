#pragma once
// Looks for MIDI and audio outputs without printing anything and without
// starting servers. alsa-lib, JACK, RtMidi and FluidSynth all write to the
// terminal by default; silenceLibraries() turns that off for the whole process.
#include "sound/output_presence.h"

namespace pelko::sound {

// Idempotent; call before any other use of the sound libraries.
void silenceLibraries();

// The ALSA sequencer exists (/dev/snd/seq readable and writable) and opens.
bool alsaSequencerUsable();

// A JACK server is already running (never starts one).
bool jackServerRunning();
// The running JACK server's sample rate; 0 when none runs.
unsigned jackSampleRate();

} // namespace pelko::sound
