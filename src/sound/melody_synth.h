#pragma once
// The built-in General MIDI synthesizer (FluidSynth) that plays the melody when
// no MIDI output port exists. It renders into buffers on request, or plays
// through an audio driver.
//
// Messages are queued without a lock and applied by whoever renders next (the
// audio driver's thread, or render()), so the key path never waits for the
// synthesizer. The queue has one producer: the thread that calls send().
#include "sound/note_sink.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace pelko::sound {

class MelodySynth : public NoteSink
{
public:
    // A synthesizer with the soundfont loaded and no audio output, for
    // rendering offline; nullptr on any error (missing or broken soundfont).
    static std::unique_ptr<MelodySynth> create(const std::string &soundFont,
                                               double sampleRate = 44100.0);
    // The same playing through the first audio driver of the list that opens
    // (FluidSynth names: "pulseaudio", "jack", "alsa"); nullptr when none does.
    // The driver opens first, so a missing device fails before the soundfont loads.
    static std::unique_ptr<MelodySynth> createPlaying(const std::string &soundFont,
                                                      const std::vector<std::string> &drivers);
    ~MelodySynth() override;
    MelodySynth(const MelodySynth &) = delete;
    MelodySynth &operator=(const MelodySynth &) = delete;

    // Note on, note off and controller messages; dropped when the queue is full.
    void send(const midi::ShortMessage &m) override;
    // "synth:<driver>", or "synth" offline.
    std::string name() const override;
    const std::string &driverName() const { return m_Driver; }
    double sampleRate() const;

    // Renders the next frames into two mono buffers (offline use only).
    void render(float *left, float *right, int frames);
    // All notes off on every channel, at once.
    void reset();

private:
    MelodySynth() = default;
    bool makeSynth(const std::string &soundFont);
    void applyQueued();
    static int process(void *self, int len, int nfx, float *fx[], int nout, float *out[]);

    struct Fluid;
    std::unique_ptr<Fluid> f;
    std::string m_Driver;

    static constexpr unsigned kRoom = 256; // a power of two
    std::array<midi::ShortMessage, kRoom> m_Queue{};
    std::atomic<unsigned> m_Head{0}; // written by send()
    std::atomic<unsigned> m_Tail{0}; // written by the renderer
};

} // namespace pelko::sound
