#pragma once
// The short messages the melody sends, as the three bytes that go on the wire.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::midi {

using ShortMessage = std::array<unsigned char, 3>;

constexpr int kMiddleC = 60;

// True when 60 + k is a MIDI key (0..127); other offsets are not sent at all,
// so a stray value can never put a status byte into the data.
constexpr bool isKeyOffset(int k) { return k >= -kMiddleC && k <= 127 - kMiddleC; }

// Note on, channel 1, key 60 + k, velocity 127.
constexpr ShortMessage noteOn(int k)
{
    return {0x90, static_cast<unsigned char>(kMiddleC + k), 127};
}

// Note off of middle C, channel 1, velocity 0.
constexpr ShortMessage noteOff() { return {0x80, kMiddleC, 0}; }

// Controller 123 (all notes off) on channel 0..15.
constexpr ShortMessage allNotesOff(int channel)
{
    return {static_cast<unsigned char>(0xB0 | (channel & 0x0F)), 123, 0};
}

// The value a Windows short-message call takes: status in the lowest byte.
constexpr std::uint32_t packed(const ShortMessage &m)
{
    return std::uint32_t(m[0]) | std::uint32_t(m[1]) << 8 | std::uint32_t(m[2]) << 16;
}

// Ports that only forward what they receive and sound nothing themselves
// (ALSA's "Midi Through", also when bridged into JACK).
bool isPassThroughPort(std::string_view name);

// The port the melody plays on: the last one that is not a pass-through port;
// -1 when there is none.
int chooseOutputPort(const std::vector<std::string> &names);

} // namespace pelko::midi
