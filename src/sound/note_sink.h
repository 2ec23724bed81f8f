#pragma once
// Where the player's note messages go: a MIDI port or the built-in synthesizer.
#include "sound/midi_messages.h"

#include <string>

namespace pelko::sound {

class NoteSink
{
public:
    // Destruction resets the output (all notes off) and closes it.
    virtual ~NoteSink() = default;
    // Hands one message over without waiting; called on the key path.
    virtual void send(const midi::ShortMessage &m) = 0;
    virtual std::string name() const = 0;
};

} // namespace pelko::sound
