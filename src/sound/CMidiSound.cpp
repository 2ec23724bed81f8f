#include "sound/CMidiSound.h"

#include "sound/melody_synth.h"
#include "sound/midi_messages.h"
#include "sound/port_sender.h"
#include "sound/quiet_probe.h"
#include "sound/soundfont.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>

using pelko::midi::ShortMessage;
using pelko::sound::MelodySynth;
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

// libjack writes to the server's socket from its own threads; when the server
// quits, that write would end the whole program with SIGPIPE.
void surviveJackShutdown()
{
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL
        && !(current.sa_flags & SA_SIGINFO))
        std::signal(SIGPIPE, SIG_IGN);
}

} // namespace

struct CMidiSound::Impl
{
    Output output = Output::None;
    std::unique_ptr<PortSender> port;
    std::string portName;

    // The synthesizer is built by the loader thread and handed over through
    // `ready`: the key path only reads the atomic pointer, it never waits.
    std::thread loader;
    std::unique_ptr<MelodySynth> synthOwner;
    std::atomic<MelodySynth *> ready{nullptr};
    std::mutex mutex;
    std::condition_variable settled;
    bool done = false;

    void load(const std::string &soundFont, const std::vector<std::string> &drivers)
    {
        std::unique_ptr<MelodySynth> synth = MelodySynth::create(soundFont);
        if (synth && !synth->startAudio(drivers))
            synth.reset();
        std::lock_guard lock(mutex);
        synthOwner = std::move(synth);
        ready.store(synthOwner.get(), std::memory_order_release);
        done = true;
        settled.notify_all();
    }
};

CMidiSound g_MidiSound;

CMidiSound::CMidiSound() = default;

CMidiSound::~CMidiSound()
{
    if (!d)
        return;
    if (d->loader.joinable())
        d->loader.join();
    d->port.reset(); // sends all notes off and closes the port
    if (MelodySynth *synth = d->ready.exchange(nullptr))
        synth->reset();
    d->synthOwner.reset();
    m_OpenFlug = 0;
    delete d;
    d = nullptr;
}

int CMidiSound::Open()
{
    if (d) // opened once per run
        return m_OpenFlug;
    d = new Impl;
    pelko::sound::silenceLibraries();

    // RtMidi prints and then throws when ALSA is missing, and crashes on JACK
    // calls without a server: use each API only after a quiet probe found it.
    std::string name;
    std::unique_ptr<RtMidiOut> out;
    if (pelko::sound::alsaSequencerUsable())
        out = openLastPort(RtMidi::LINUX_ALSA, name);
    bool jack = false;
    if (!out) {
        jack = pelko::sound::jackServerRunning();
        if (jack) {
            surviveJackShutdown();
            out = openLastPort(RtMidi::UNIX_JACK, name);
        }
    }
    if (out) {
        try {
            d->port = std::make_unique<PortSender>(std::move(out));
        } catch (...) {
            return 0;
        }
        d->portName = name;
        d->output = Output::MidiPort;
        m_OpenFlug = 1;
        return 1;
    }

    // No MIDI port: the built-in synthesizer, if there is a soundfont and an
    // audio output to try. Loading takes longer than a start-up may wait, so
    // it happens on a thread of its own.
    std::vector<std::string> drivers = pelko::sound::audioDrivers(pelko::sound::probeAudio(jack));
    std::string soundFont = pelko::sound::findSystemSoundFont();
    if (drivers.empty() || soundFont.empty())
        return 0;
    try {
        d->loader = std::thread([impl = d, soundFont, drivers] { impl->load(soundFont, drivers); });
    } catch (...) {
        return 0;
    }
    d->output = Output::Synth;
    m_OpenFlug = 1;
    return 1;
}

void CMidiSound::Send(const unsigned char *msg)
{
    if (!d)
        return;
    const ShortMessage m{msg[0], msg[1], msg[2]};
    if (d->port)
        d->port->post(m);
    else if (MelodySynth *synth = d->ready.load(std::memory_order_acquire))
        synth->send(m);
}

void CMidiSound::NoteOn(int k)
{
    if (m_OpenFlug != 1 || !pelko::midi::isKeyOffset(k))
        return;
    Send(pelko::midi::noteOn(k).data());
}

void CMidiSound::NoteOff()
{
    if (m_OpenFlug != 1)
        return;
    Send(pelko::midi::noteOff().data());
}

CMidiSound::Output CMidiSound::GetOutput() const
{
    return d ? d->output : Output::None;
}

std::string CMidiSound::GetOutputName() const
{
    if (!d)
        return {};
    if (d->port)
        return d->portName;
    if (MelodySynth *synth = d->ready.load(std::memory_order_acquire))
        return "synth:" + synth->driverName();
    return {};
}

bool CMidiSound::WaitReady(int timeoutMs)
{
    if (!d || !m_OpenFlug)
        return false;
    if (d->port)
        return true;
    std::unique_lock lock(d->mutex);
    d->settled.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return d->done; });
    return d->ready.load(std::memory_order_acquire) != nullptr;
}
