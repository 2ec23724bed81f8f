#include "sound/CMidiSound.h"

#include "sound/melody_synth.h"
#include "sound/midi_messages.h"
#include "sound/quiet_probe.h"
#include "sound/soundfont.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using pelko::midi::ShortMessage;
using pelko::sound::MelodySynth;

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

} // namespace

struct CMidiSound::Impl
{
    Output output = Output::None;
    std::unique_ptr<RtMidiOut> port;
    std::string portName;

    // The synthesizer is built by the loader thread and handed over through
    // `ready`: the key path only reads the atomic pointer, it never waits.
    std::thread loader;
    std::unique_ptr<MelodySynth> synthOwner;
    std::atomic<MelodySynth *> ready{nullptr};
    std::mutex mutex;
    std::condition_variable settled;
    bool done = false;

    void load(std::string soundFont, std::vector<std::string> drivers)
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
    if (m_OpenFlug) {
        if (d->port) {
            for (int channel = 0; channel < 16; ++channel)
                Send(pelko::midi::allNotesOff(channel).data());
            try {
                d->port->closePort();
            } catch (...) {
            }
        } else if (MelodySynth *synth = d->ready.load(std::memory_order_acquire)) {
            synth->reset();
        }
    }
    m_OpenFlug = 0;
    d->ready.store(nullptr);
    try {
        d->port.reset();
    } catch (...) {
    }
    d->synthOwner.reset();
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
    if (pelko::sound::alsaSequencerUsable())
        d->port = openLastPort(RtMidi::LINUX_ALSA, d->portName);
    bool jack = false;
    if (!d->port) {
        jack = pelko::sound::jackServerRunning();
        if (jack)
            d->port = openLastPort(RtMidi::UNIX_JACK, d->portName);
    }
    if (d->port) {
        d->output = Output::MidiPort;
        m_OpenFlug = 1;
        return 1;
    }

    std::vector<std::string> drivers = pelko::sound::audioDrivers(pelko::sound::probeAudio(jack));
    std::string soundFont = pelko::sound::findSystemSoundFont();
    if (drivers.empty() || soundFont.empty())
        return 0;
    d->output = Output::Synth;
    try {
        d->loader = std::thread([impl = d, soundFont, drivers] { impl->load(soundFont, drivers); });
    } catch (...) {
        d->output = Output::None;
        return 0;
    }
    m_OpenFlug = 1;
    return 1;
}

void CMidiSound::Send(const unsigned char *msg)
{
    if (d->port) {
        try {
            d->port->sendMessage(msg, 3);
        } catch (...) {
        }
    } else if (MelodySynth *synth = d->ready.load(std::memory_order_acquire)) {
        synth->send(ShortMessage{msg[0], msg[1], msg[2]});
    }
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
