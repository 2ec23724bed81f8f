#pragma once
// Sends short messages to an RtMidi output port on a thread of its own. RtMidi
// waits inside sendMessage while a peer does not take its messages (a full
// JACK ring buffer, a full ALSA queue); on this thread that wait never holds up
// the key that sounded the note. Messages beyond the queue's room are dropped.
#include "sound/midi_messages.h"

#include <memory>
#include <thread>

class RtMidiOut;

namespace pelko::sound {

class PortSender
{
public:
    static constexpr size_t kQueueRoom = 1024;

    // Takes over an open port and starts the sending thread.
    explicit PortSender(std::unique_ptr<RtMidiOut> port);
    // Sends what is queued, then all notes off on every channel, and closes the
    // port. Waits at most about two seconds; a port that is still stuck then is
    // left to its thread until the process ends.
    ~PortSender();
    PortSender(const PortSender &) = delete;
    PortSender &operator=(const PortSender &) = delete;

    // Queues one message; false when the queue is full and it was dropped.
    bool post(const midi::ShortMessage &m);

private:
    struct Shared;
    std::shared_ptr<Shared> s;
    std::thread m_Thread;
};

} // namespace pelko::sound
