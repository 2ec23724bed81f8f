#pragma once
// Sends short messages to an RtMidi output port on a thread of its own. RtMidi
// waits inside sendMessage while a peer does not take its messages (a full
// JACK ring buffer, a full ALSA queue); on this thread that wait never holds up
// the key that sounded the note. Messages beyond the queue's room are dropped.
#include "sound/note_sink.h"

#include <memory>
#include <string>
#include <thread>

class RtMidiOut;

namespace pelko::sound {

class PortSender : public NoteSink
{
public:
    static constexpr size_t kQueueRoom = 1024;

    // Takes over an open port and starts the sending thread.
    PortSender(std::unique_ptr<RtMidiOut> port, std::string name);
    // Sends what is queued, then all notes off on every channel, and closes the
    // port. Waits at most about two seconds; a port that is still stuck then is
    // left to its thread until the process ends.
    ~PortSender() override;
    PortSender(const PortSender &) = delete;
    PortSender &operator=(const PortSender &) = delete;

    // Queues one message; false when the queue is full and it was dropped.
    bool post(const midi::ShortMessage &m);
    void send(const midi::ShortMessage &m) override { post(m); }
    // The port's name as RtMidi lists it.
    std::string name() const override { return m_Name; }

private:
    struct Shared;
    std::shared_ptr<Shared> s;
    std::thread m_Thread;
    std::string m_Name;
};

} // namespace pelko::sound
