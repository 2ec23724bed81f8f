/*
 * Lets callers hand over MIDI messages without waiting for the port: post() appends to a queue
 * under the mutex, and one worker thread in run() takes messages off and sends them in order. The
 * Shared state belongs to both the sender object and the thread, so either may go first. The
 * destructor sets stop; run() then drains the queue, silences the channels, closes the port and
 * reports back through finished.
 */
#include "sound/port_sender.h"

#include <rtmidi/RtMidi.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace pelko::sound {

struct PortSender::Shared
{
    std::unique_ptr<RtMidiOut> port;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable closed;
    std::deque<midi::ShortMessage> queue;
    bool stop = false;
    bool finished = false;

    void send(const midi::ShortMessage &m)
    {
        try {
            port->sendMessage(m.data(), m.size());
        } catch (...) {
        }
    }

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !queue.empty(); });
            while (!queue.empty()) {
                const midi::ShortMessage m = queue.front();
                queue.pop_front();
                // Unlocked while sending: a port that blocks here would otherwise hold up post()
                // too.
                lock.unlock();
                send(m);
                lock.lock();
            }
            // stop is looked at once the queue is empty, so messages queued before it still go
            // out.
            if (stop)
                break;
        }
        lock.unlock();
        for (int channel = 0; channel < 16; ++channel)
            send(midi::allNotesOff(channel));
        try {
            port->closePort();
            port.reset();
        } catch (...) {
        }
        lock.lock();
        finished = true;
        closed.notify_all();
    }
};

PortSender::PortSender(std::unique_ptr<RtMidiOut> port, std::string name)
    : s(std::make_shared<Shared>())
    , m_Name(std::move(name))
{
    s->port = std::move(port);
    m_Thread = std::thread([shared = s] { shared->run(); });
}

PortSender::~PortSender()
{
    std::unique_lock lock(s->mutex);
    s->stop = true;
    s->wake.notify_one();
    // RtMidi's JACK port waits up to one second for its last messages.
    if (s->closed.wait_for(lock, std::chrono::milliseconds(2500), [this] { return s->finished; })) {
        lock.unlock();
        m_Thread.join();
    } else {
        lock.unlock();
        m_Thread.detach(); // keeps its share of the state alive
    }
}

bool PortSender::post(const midi::ShortMessage &m)
{
    {
        std::lock_guard lock(s->mutex);
        // Refusing instead of waiting keeps the backlog behind a stuck port at 1024 messages.
        if (s->queue.size() >= kQueueRoom)
            return false;
        s->queue.push_back(m);
    }
    s->wake.notify_one();
    return true;
}

} // namespace pelko::sound
