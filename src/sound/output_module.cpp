#include "sound/output_module.h"

#include "sound/melody_synth.h"
#include "sound/port_sender.h"
#include "sound/quiet_probe.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <csignal>
#include <memory>

using pelko::sound::MelodySynth;
using pelko::sound::NoteSink;
using pelko::sound::PortSender;

namespace {

void ignoreRtMidiError(RtMidiError::Type, const std::string &, void *) {}

bool apiCompiled(RtMidi::Api api)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

// Opens the last real output port of one RtMidi API. Every call is guarded:
// after setErrorCallback, errors come back through the callback instead of
// being printed, and isPortOpen() tells whether the open worked.
std::unique_ptr<RtMidiOut> openLastPort(RtMidi::Api api, std::string &name)
{
    if (!apiCompiled(api))
        return nullptr;
    try {
        auto out = std::make_unique<RtMidiOut>(api, "Pelko");
        out->setErrorCallback(&ignoreRtMidiError, nullptr);
        const unsigned int count = out->getPortCount();
        std::vector<std::string> names;
        for (unsigned int i = 0; i < count; ++i)
            names.push_back(out->getPortName(i));
        const int port = pelko::midi::chooseOutputPort(names);
        if (port < 0 || unsigned(port) >= count)
            return nullptr;
        out->openPort(unsigned(port), "Pelko melody");
        if (!out->isPortOpen())
            return nullptr;
        name = names[size_t(port)];
        return out;
    } catch (...) {
        return nullptr;
    }
}

// When the JACK server quits, its clients get SIGPIPE (from the server, or from
// libjack writing to the closed socket); by default that ends the program.
void surviveJackShutdown()
{
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL
        && !(current.sa_flags & SA_SIGINFO))
        std::signal(SIGPIPE, SIG_IGN);
}

} // namespace

extern "C" NoteSink *pelko_sound_open_output(const pelko::sound::OutputPlan *plan, int *opened)
{
    using namespace pelko::sound;
    *opened = OpenedNone;
    silenceLibraries();
    // RtMidi prints and then throws when ALSA is missing, and crashes on JACK
    // calls without a server: each API is used only when its probe found it.
    const bool alsa = plan->sequencer && alsaSequencerUsable();
    const bool jack = plan->jack && jackServerRunning();
    if (jack)
        surviveJackShutdown();
    std::string name;
    std::unique_ptr<RtMidiOut> out;
    if (alsa)
        out = openLastPort(RtMidi::LINUX_ALSA, name);
    if (!out && jack)
        out = openLastPort(RtMidi::UNIX_JACK, name);
    if (out) {
        try {
            auto sender = std::make_unique<PortSender>(std::move(out), name);
            *opened = OpenedMidiPort;
            return sender.release();
        } catch (...) {
        }
    }
    AudioProbe audio;
    audio.pulse = plan->pulse;
    audio.jack = jack;
    audio.alsa = plan->alsaPlayback;
    const std::vector<std::string> drivers = audioDrivers(audio);
    if (drivers.empty() || plan->soundFont.empty())
        return nullptr;
    std::unique_ptr<NoteSink> synth = MelodySynth::createPlaying(plan->soundFont, drivers);
    if (synth)
        *opened = OpenedSynth;
    return synth.release();
}
