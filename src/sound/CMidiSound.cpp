/*
 * Plays notes through an output that a background thread opens. Open() plans on the caller's
 * thread, then starts the opener, which runs Impl::open() and publishes the finished sink through
 * an atomic pointer. Notes go through Send(), which reads that pointer without locking, while the
 * getters and WaitReady() take the mutex. The destructor joins the opener before tearing anything
 * down.
 */
#include "sound/CMidiSound.h"

#include "sound/midi_messages.h"
#include "sound/output_opener.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using pelko::midi::ShortMessage;
using pelko::sound::NoteSink;
using pelko::sound::OutputPlan;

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
        pelko::sound::OpenedSink opened = pelko::sound::openOutput(plan);
        std::lock_guard lock(mutex);
        output = !opened.sink ? Output::None : opened.synth ? Output::Synth : Output::MidiPort;
        sinkOwner = std::move(opened.sink);
        sink.store(sinkOwner.get(), std::memory_order_release);
        // Set even when nothing opened, so WaitReady() returns false at once instead of sitting
        // out its timeout.
        done = true;
        settled.notify_all();
    }
};

CMidiSound::CMidiSound() = default;

CMidiSound::~CMidiSound()
{
    if (!d)
        return;
    // The opener still uses *d, so destruction waits for an opening in progress to finish.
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
    // After a failed first call d stays set, so later calls return 0 without trying again.
    if (d) // opened once per run
        return m_OpenFlug;
    d = new Impl;

    const std::optional<OutputPlan> plan = pelko::sound::planOutput();
    if (!plan)
        return 0;
    try {
        d->opener = std::thread([impl = d, plan = *plan] { impl->open(plan); });
    } catch (...) {
        return 0;
    }
    // 1 means the opener started; the output may still fail to open.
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
    // k runs from -60 to 67: 67 gives key 127, while 68 is dropped.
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
    // The predicate also covers an opener that finished before this call.
    d->settled.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return d->done; });
    return d->sinkOwner != nullptr;
}
