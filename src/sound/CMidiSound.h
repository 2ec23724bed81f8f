#pragma once
// The key-click melody player: note-on and note-off short messages on channel 1.
// Closed until Open() succeeds; every note call does nothing while closed.
//
// Open() probes quickly for outputs and opens them on a thread of its own: the
// last real MIDI output port (ALSA sequencer, or a running JACK server), else
// the built-in synthesizer playing through the default audio output. Notes
// sent before the output is ready are dropped. With no output at all the
// player stays closed and silent. Nothing is ever printed.
#include <string>

class CMidiSound
{
public:
    CMidiSound();
    virtual ~CMidiSound(); // resets and closes the output

    // Opens the output; 1 on success, 0 otherwise (the program stays silent).
    int Open();
    // Note on, key 60 + k, velocity 127.
    void NoteOn(int k);
    // Note off of middle C.
    void NoteOff();

    enum class Output { None, MidiPort, Synth };
    // What plays the notes (None until the output is ready, and when none opened).
    Output GetOutput() const;
    // The MIDI port's name, or "synth:<driver>"; empty while nothing plays.
    std::string GetOutputName() const;
    // Waits up to timeoutMs for the output to accept notes; true when it does.
    bool WaitReady(int timeoutMs);

    int m_OpenFlug = 0;

private:
    void Send(const unsigned char *msg);
    struct Impl;
    Impl *d = nullptr;
};
