#include "sound/melody_synth.h"

#include <fluidsynth.h>

namespace pelko::sound {

struct MelodySynth::Fluid
{
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_audio_driver_t *driver = nullptr;

    ~Fluid()
    {
        if (driver)
            delete_fluid_audio_driver(driver);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

std::unique_ptr<MelodySynth> MelodySynth::create(const std::string &soundFont, double sampleRate)
{
    if (soundFont.empty())
        return nullptr;
    std::unique_ptr<MelodySynth> s(new MelodySynth);
    s->f = std::make_unique<Fluid>();
    Fluid &f = *s->f;
    f.settings = new_fluid_settings();
    if (!f.settings)
        return nullptr;
    fluid_settings_setnum(f.settings, "synth.sample-rate", sampleRate);
    // Pinning the samples in RAM needs privileges we do not ask for.
    fluid_settings_setint(f.settings, "synth.lock-memory", 0);
    fluid_settings_setstr(f.settings, "audio.jack.id", "Pelko");
    fluid_settings_setint(f.settings, "audio.jack.autoconnect", 1);
    f.synth = new_fluid_synth(f.settings);
    if (!f.synth)
        return nullptr;
    if (fluid_synth_sfload(f.synth, soundFont.c_str(), 1) == FLUID_FAILED)
        return nullptr;
    return s;
}

MelodySynth::~MelodySynth() = default;

bool MelodySynth::startAudio(const std::vector<std::string> &drivers)
{
    if (f->driver)
        return true;
    for (const std::string &name : drivers) {
        if (fluid_settings_setstr(f->settings, "audio.driver", name.c_str()) != FLUID_OK)
            continue;
        f->driver = new_fluid_audio_driver(f->settings, f->synth);
        if (f->driver) {
            m_Driver = name;
            return true;
        }
    }
    return false;
}

double MelodySynth::sampleRate() const
{
    double rate = 0;
    fluid_settings_getnum(f->settings, "synth.sample-rate", &rate);
    return rate;
}

void MelodySynth::send(const midi::ShortMessage &m)
{
    const int channel = m[0] & 0x0F;
    switch (m[0] & 0xF0) {
    case 0x90:
        if (m[2] > 0) {
            fluid_synth_noteon(f->synth, channel, m[1], m[2]);
            break;
        }
        [[fallthrough]]; // velocity 0 is a note off
    case 0x80:
        fluid_synth_noteoff(f->synth, channel, m[1]);
        break;
    case 0xB0:
        fluid_synth_cc(f->synth, channel, m[1], m[2]);
        break;
    default:
        break;
    }
}

void MelodySynth::render(float *left, float *right, int frames)
{
    fluid_synth_write_float(f->synth, frames, left, 0, 1, right, 0, 1);
}

void MelodySynth::reset()
{
    fluid_synth_all_notes_off(f->synth, -1);
}

} // namespace pelko::sound
