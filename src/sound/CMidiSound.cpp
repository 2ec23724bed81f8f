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

// What Open() found on the caller's thread; the opener thread acts on it.
struct OpenPlan
{
    bool alsa = false;
    bool jack = false;
    std::string soundFont;
    std::vector<std::string> drivers;
};

} // namespace

struct CMidiSound::Impl
{
    // The output is opened on a thread of its own and handed over through
    // `sink`: the key path only reads the atomic pointer, it never waits.
    std::thread opener;
    std::unique_ptr<NoteSink> sinkOwner;
    std::atomic<NoteSink *> sink{nullptr};
    Output output = Output::None; // set with sinkOwner, under mutex
    std::mutex mutex;
    std::condition_variable settled;
    bool done = false;

    void open(const OpenPlan &plan)
    {
        std::unique_ptr<NoteSink> opened;
        Output kind = Output::None;
        std::string name;
        std::unique_ptr<RtMidiOut> out;
        if (plan.alsa)
            out = openLastPort(RtMidi::LINUX_ALSA, name);
        if (!out && plan.jack)
            out = openLastPort(RtMidi::UNIX_JACK, name);
        if (out) {
            try {
                opened = std::make_unique<PortSender>(std::move(out), name);
                kind = Output::MidiPort;
            } catch (...) {
            }
        }
        if (!opened && !plan.drivers.empty() && !plan.soundFont.empty()) {
            opened = MelodySynth::createPlaying(plan.soundFont, plan.drivers);
            if (opened)
                kind = Output::Synth;
        }
        std::lock_guard lock(mutex);
        sinkOwner = std::move(opened);
        output = kind;
        sink.store(sinkOwner.get(), std::memory_order_release);
        done = true;
        settled.notify_all();
    }
};

CMidiSound::CMidiSound() = default;

CMidiSound::~CMidiSound()
{
    if (!d)
        return;
    if (d->opener.joinable())
        d->opener.join();
    d->sink.store(nullptr);
    d->sinkOwner.reset(); // all notes off, then the output closes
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

    // Quick probes here; the opening itself (tens of milliseconds for a JACK
    // client or an audio device, more for the soundfont) on the opener thread.
    // RtMidi prints and then throws when ALSA is missing, and crashes on JACK
    // calls without a server: each API is used only when its probe found it.
    OpenPlan plan;
    plan.alsa = pelko::sound::alsaSequencerUsable();
    plan.jack = pelko::sound::jackServerRunning();
    if (plan.jack)
        surviveJackShutdown();
    plan.drivers = pelko::sound::audioDrivers(pelko::sound::probeAudio(plan.jack));
    if (!plan.drivers.empty())
        plan.soundFont = pelko::sound::findSystemSoundFont();
    if (!plan.alsa && !plan.jack && plan.soundFont.empty())
        return 0;
    try {
        d->opener = std::thread([impl = d, plan] { impl->open(plan); });
    } catch (...) {
        return 0;
    }
    m_OpenFlug = 1;
    return 1;
}

void CMidiSound::Send(const unsigned char *msg)
{
    if (!d)
        return;
    if (NoteSink *sink = d->sink.load(std::memory_order_acquire))
        sink->send(ShortMessage{msg[0], msg[1], msg[2]});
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
    if (!d)
        return Output::None;
    std::lock_guard lock(d->mutex);
    return d->output;
}

std::string CMidiSound::GetOutputName() const
{
    if (!d)
        return {};
    std::lock_guard lock(d->mutex);
    return d->sinkOwner ? d->sinkOwner->name() : std::string();
}

bool CMidiSound::WaitReady(int timeoutMs)
{
    if (!d || !m_OpenFlug)
        return false;
    std::unique_lock lock(d->mutex);
    d->settled.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return d->done; });
    return d->sinkOwner != nullptr;
}
