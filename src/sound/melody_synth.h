#pragma once
// The built-in General MIDI synthesizer (FluidSynth) that plays the melody when
// no MIDI output port exists. It renders into buffers on request, or plays
// through an audio driver once startAudio() succeeds.
#include "sound/midi_messages.h"

#include <memory>
#include <string>
#include <vector>

namespace pelko::sound {

class MelodySynth
{
public:
    // A synthesizer with the soundfont loaded and no audio output; nullptr on
    // any error (missing or broken soundfont included). Prints nothing once
    // silenceLibraries() has run.
    static std::unique_ptr<MelodySynth> create(const std::string &soundFont,
                                               double sampleRate = 44100.0);
    ~MelodySynth();
    MelodySynth(const MelodySynth &) = delete;
    MelodySynth &operator=(const MelodySynth &) = delete;

    // Tries the FluidSynth audio drivers in order; true once one plays.
    bool startAudio(const std::vector<std::string> &drivers);
    // The driver that plays, empty while rendering offline.
    const std::string &driverName() const { return m_Driver; }
    double sampleRate() const;

    // Note on, note off and controller messages; safe from any thread.
    void send(const midi::ShortMessage &m);
    // Renders the next frames into two mono buffers (offline use only).
    void render(float *left, float *right, int frames);
    // All notes off on every channel.
    void reset();

private:
    MelodySynth() = default;
    struct Fluid;
    std::unique_ptr<Fluid> f;
    std::string m_Driver;
};

} // namespace pelko::sound
