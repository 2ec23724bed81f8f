#include "sound/CMidiSound.h"

#include "sound/midi_messages.h"
#include "sound/output_module.h"
#include "sound/output_presence.h"
#include "sound/soundfont.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include "sound/winmm_output.h"
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

using pelko::midi::ShortMessage;
using pelko::sound::NoteSink;
using pelko::sound::OutputPlan;

#ifndef _WIN32
namespace {

std::string programFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string exe(path, size_t(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

// The sound module's entry: beside the program, installed, or in this build.
// It stays loaded for the rest of the run (its code closes the output).
pelko::sound::OpenOutputFunction loadOutputModule()
{
    const std::string here = programFolder();
    for (const std::string &path : {here + PELKO_SOUND_MODULE_NAME, here + PELKO_SOUND_MODULE_INSTALLED,
                                    std::string(PELKO_SOUND_MODULE_BUILT)}) {
        if (access(path.c_str(), R_OK) != 0)
            continue;
        if (void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (void *entry = dlsym(module, pelko::sound::kOpenOutputSymbol))
                return reinterpret_cast<pelko::sound::OpenOutputFunction>(entry);
            dlclose(module);
        }
    }
    return nullptr;
}

} // namespace
#endif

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

    void open(const OutputPlan &plan)
    {
        std::unique_ptr<NoteSink> opened;
        Output kind = Output::None;
#ifdef _WIN32
        (void)plan;
        if (pelko::sound::winMmOutputPresent())
            opened = pelko::sound::openWinMmOutput();
        if (opened)
            kind = Output::MidiPort;
#else
        if (const pelko::sound::OpenOutputFunction openOutput = loadOutputModule()) {
            int what = pelko::sound::OpenedNone;
            opened.reset(openOutput(&plan, &what));
            if (opened)
                kind = what == pelko::sound::OpenedMidiPort ? Output::MidiPort : Output::Synth;
        }
#endif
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

    // A quick look here, without the sound libraries; the module that uses them
    // is loaded, confirms what was found and opens it (tens of milliseconds for
    // a JACK client or an audio device, more for the soundfont) on the opener
    // thread. With nothing to try the module is never loaded.
    OutputPlan plan;
#ifdef _WIN32
    // Windows has no quick look: listing the MIDI outputs loads their drivers.
    // The opener thread lists and opens them (the system's synthesizer is always
    // one, so no built-in synthesizer is needed); with none the player stays silent.
#else
    plan.sequencer = pelko::sound::sequencerNodePresent();
    plan.jack = pelko::sound::jackServerMayRun();
    const pelko::sound::AudioProbe audio = pelko::sound::probeAudio(plan.jack);
    plan.pulse = audio.pulse;
    plan.alsaPlayback = audio.alsa;
    if (!pelko::sound::audioDrivers(audio).empty())
        plan.soundFont = pelko::sound::findSystemSoundFont();
    if (!plan.sequencer && !plan.jack && plan.soundFont.empty())
        return 0;
#endif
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
