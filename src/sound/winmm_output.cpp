/*
 * Walks the MIDI output devices from the last to the first and wraps the first that opens in a
 * sink, which owns the handle from then on. Messages are packed into one integer and passed to the
 * driver on the caller's thread. When the sink is destroyed it silences the channels and closes
 * the device.
 */
#include "sound/winmm_output.h"

#include "sound/midi_messages.h"

#include <windows.h>
#include <mmsystem.h>

#include <string>

namespace pelko::sound {

namespace {

std::string utf8(const wchar_t *text)
{
    // The length counts the closing null: "AB" gives 3, so the string is cut to 2 at the end. 0
    // means failure and 1 an empty text.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string s(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, s.data(), n, nullptr, nullptr);
    s.resize(size_t(n - 1));
    return s;
}

// midiOutShortMsg hands the message to the driver and returns; the system's
// synthesizer does not keep the caller waiting, so no thread of its own is needed.
class WinMmSink : public NoteSink
{
public:
    WinMmSink(HMIDIOUT out, std::string name) : m_Out(out), m_Name(std::move(name)) {}
    ~WinMmSink() override
    {
        for (int ch = 0; ch < 16; ++ch)
            midiOutShortMsg(m_Out, midi::packed(midi::allNotesOff(ch)));
        midiOutReset(m_Out);
        midiOutClose(m_Out);
    }
    WinMmSink(const WinMmSink &) = delete;
    WinMmSink &operator=(const WinMmSink &) = delete;

    void send(const midi::ShortMessage &m) override { midiOutShortMsg(m_Out, midi::packed(m)); }
    std::string name() const override { return m_Name; }

private:
    HMIDIOUT m_Out;
    std::string m_Name;
};

} // namespace

bool winMmOutputPresent() { return midiOutGetNumDevs() > 0; }

std::unique_ptr<NoteSink> openWinMmOutput()
{
    // id is unsigned, so it is tested before it is lowered: two devices give 1, then 0, and none
    // gives no pass at all.
    for (UINT id = midiOutGetNumDevs(); id-- > 0;) {
        MIDIOUTCAPSW caps{};
        if (midiOutGetDevCapsW(id, &caps, sizeof caps) != MMSYSERR_NOERROR)
            continue;
        HMIDIOUT out = nullptr;
        if (midiOutOpen(&out, id, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
            continue;
        return std::make_unique<WinMmSink>(out, utf8(caps.szPname));
    }
    return nullptr;
}

} // namespace pelko::sound
