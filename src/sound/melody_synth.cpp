#include "sound/melody_synth.h"

#include "sound/quiet_probe.h"

#include <fluidsynth.h>

namespace pelko::sound {

struct MelodySynth::Fluid
{
    fluid_settings_t *settings = nullptr;
    std::atomic<fluid_synth_t *> synth{nullptr}; // read by the audio thread
    fluid_audio_driver_t *driver = nullptr;

    ~Fluid()
    {
        if (driver)
            delete_fluid_audio_driver(driver); // no audio callback after this
        if (fluid_synth_t *s = synth.exchange(nullptr))
            delete_fluid_synth(s);
        if (settings)
            delete_fluid_settings(settings);
    }
};

namespace {

fluid_settings_t *newSettings(double sampleRate)
{
    fluid_settings_t *settings = new_fluid_settings();
    if (!settings)
        return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    // The default gain (0.2) leaves a note some 28 dB below full scale; at 0.8
    // the notes of a fast typist, ringing together, still peak near 0.45.
    fluid_settings_setnum(settings, "synth.gain", 0.8);
    // Pinning the samples in RAM needs privileges we do not ask for.
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setstr(settings, "audio.jack.id", "Pelko");
    fluid_settings_setint(settings, "audio.jack.autoconnect", 1);
    return settings;
}

} // namespace

bool MelodySynth::makeSynth(const std::string &soundFont)
{
    if (soundFont.empty())
        return false;
    fluid_synth_t *synth = new_fluid_synth(f->settings);
    if (!synth)
        return false;
    if (fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        return false;
    }
    f->synth.store(synth, std::memory_order_release);
    return true;
}

std::unique_ptr<MelodySynth> MelodySynth::create(const std::string &soundFont, double sampleRate)
{
    std::unique_ptr<MelodySynth> s(new MelodySynth);
    s->f = std::make_unique<Fluid>();
    s->f->settings = newSettings(sampleRate);
    if (!s->f->settings || !s->makeSynth(soundFont))
        return nullptr;
    return s;
}

std::unique_ptr<MelodySynth> MelodySynth::createPlaying(const std::string &soundFont,
                                                        const std::vector<std::string> &drivers)
{
    if (soundFont.empty())
        return nullptr;
    std::unique_ptr<MelodySynth> s(new MelodySynth);
    s->f = std::make_unique<Fluid>();
    s->f->settings = newSettings(44100.0);
    if (!s->f->settings)
        return nullptr;
    for (const std::string &name : drivers) {
        if (fluid_settings_setstr(s->f->settings, "audio.driver", name.c_str()) != FLUID_OK)
            continue;
        // JACK plays at the server's rate and, with our own callback, does not
        // tell the synthesizer: render at that rate or every note is off pitch.
        double rate = 44100.0;
        if (name == "jack") {
            rate = jackSampleRate();
            if (rate <= 0)
                continue;
        }
        if (fluid_settings_setnum(s->f->settings, "synth.sample-rate", rate) != FLUID_OK)
            continue; // a rate the synthesizer cannot render
        // Until the synthesizer exists the callback plays silence.
        s->f->driver = new_fluid_audio_driver2(s->f->settings, &MelodySynth::process, s.get());
        if (s->f->driver) {
            s->m_Driver = name;
            break;
        }
    }
    if (!s->f->driver || !s->makeSynth(soundFont))
        return nullptr;
    return s;
}

MelodySynth::~MelodySynth()
{
    reset();
    f.reset(); // stops the audio callback before the queue goes
}

std::string MelodySynth::name() const
{
    return m_Driver.empty() ? std::string("synth") : "synth:" + m_Driver;
}

double MelodySynth::sampleRate() const
{
    double rate = 0;
    fluid_settings_getnum(f->settings, "synth.sample-rate", &rate);
    return rate;
}

void MelodySynth::send(const midi::ShortMessage &m)
{
    const unsigned head = m_Head.load(std::memory_order_relaxed);
    if (head - m_Tail.load(std::memory_order_acquire) >= kRoom)
        return; // full: the renderer has stopped taking messages
    m_Queue[head % kRoom] = m;
    m_Head.store(head + 1, std::memory_order_release);
}

void MelodySynth::applyQueued()
{
    fluid_synth_t *synth = f->synth.load(std::memory_order_acquire);
    if (!synth)
        return;
    unsigned tail = m_Tail.load(std::memory_order_relaxed);
    const unsigned head = m_Head.load(std::memory_order_acquire);
    for (; tail != head; ++tail) {
        const midi::ShortMessage &m = m_Queue[tail % kRoom];
        const int channel = m[0] & 0x0F;
        switch (m[0] & 0xF0) {
        case 0x90:
            if (m[2] > 0) {
                fluid_synth_noteon(synth, channel, m[1], m[2]);
                break;
            }
            [[fallthrough]]; // velocity 0 is a note off
        case 0x80:
            fluid_synth_noteoff(synth, channel, m[1]);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, m[1], m[2]);
            break;
        default:
            break;
        }
    }
    m_Tail.store(tail, std::memory_order_release);
}

int MelodySynth::process(void *self, int len, int nfx, float *fx[], int nout, float *out[])
{
    auto *s = static_cast<MelodySynth *>(self);
    fluid_synth_t *synth = s->f->synth.load(std::memory_order_acquire);
    if (!synth)
        return FLUID_OK; // the buffers come zeroed: silence
    s->applyQueued();
    if (nfx == 0 && nout >= 2) {
        // No effect buffers of their own: mix reverb and chorus into the dry ones.
        float *mixed[4] = {out[0], out[1], out[0], out[1]};
        return fluid_synth_process(synth, len, 4, mixed, nout, out);
    }
    return fluid_synth_process(synth, len, nfx, fx, nout, out);
}

void MelodySynth::render(float *left, float *right, int frames)
{
    applyQueued();
    fluid_synth_write_float(f->synth.load(), frames, left, 0, 1, right, 0, 1);
}

void MelodySynth::reset()
{
    if (fluid_synth_t *synth = f ? f->synth.load() : nullptr)
        fluid_synth_all_notes_off(synth, -1);
}

} // namespace pelko::sound
