#pragma once
// The key-click melody player: note-on and note-off short messages on channel 1.
// Closed until Open() succeeds; every note call does nothing while closed.
//
// Open() uses the last real MIDI output port (ALSA sequencer, or a running JACK
// server). Without one, it starts the built-in synthesizer on a background
// thread and the notes play through the default audio output once it is ready;
// notes sent before that are dropped. With no output at all the player stays
// closed and silent. Nothing is ever printed.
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
    // What Open() chose (Synth also while the synthesizer is still loading).
    Output GetOutput() const;
    // The MIDI port's name, or "synth:<driver>" once the synthesizer plays.
    std::string GetOutputName() const;
    // Waits up to timeoutMs for the output to accept notes; true when it does.
    bool WaitReady(int timeoutMs);

    int m_OpenFlug = 0;

private:
    void Send(const unsigned char *msg);
    struct Impl;
    Impl *d = nullptr;
};

extern CMidiSound g_MidiSound;
