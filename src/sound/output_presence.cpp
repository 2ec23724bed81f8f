/*
 * Judges which sound outputs are worth trying from environment variables, sockets and device
 * nodes, without connecting to any of them. probeAudio() gathers the audio findings, taking the
 * JACK answer from its caller, and audioDrivers() turns them into an ordered list of driver names.
 * A positive answer is a hint, since a socket can outlive its server.
 */
#include "sound/output_presence.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace pelko::sound {

namespace {

bool existsQuietly(const std::filesystem::path &p)
{
    // With an error code, an unreadable path counts as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

bool isSocket(const std::filesystem::path &p)
{
    std::error_code ec;
    return std::filesystem::is_socket(p, ec);
}

std::string envOr(const char *name, const char *fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? v : fallback;
}

bool pulseServerPresent()
{
    // Any non-empty value counts as a server; the address is not checked.
    if (const char *server = std::getenv("PULSE_SERVER"); server && *server)
        return true;
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        if (existsQuietly(std::filesystem::path(runtime) / "pulse" / "native"))
            return true;
    } else if (existsQuietly("/run/user/" + std::to_string(getuid()) + "/pulse/native")) {
        return true;
    }
    return existsQuietly("/run/pulse/native") || existsQuietly("/var/run/pulse/native");
}

bool alsaPlaybackPresent()
{
    std::error_code ec;
    std::filesystem::directory_iterator it("/dev/snd", ec), end;
    // A missing /dev/snd sets ec, so the loop never starts and the answer is false.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The last letter gives the direction: pcmC0D0p plays, pcmC0D0c captures and is skipped.
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p'
            && access(it->path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

} // namespace

bool sequencerNodePresent() { return access("/dev/snd/seq", R_OK | W_OK) == 0; }

bool jackServerMayRun()
{
    const std::string server = envOr("JACK_DEFAULT_SERVER", "default");
    const std::string uid = std::to_string(getuid());
    // JACK 1 listens on <tmp>/jack-<uid>/<server>/jack_0 (the folder alone is
    // left by its clients' metadata), JACK 2 on /dev/shm/jack_<server>_<uid>_0;
    // the temporary folder is the server's choice.
    std::vector<std::filesystem::path> tmps{"/dev/shm", "/tmp"};
    // Searched first, ahead of the two usual folders.
    if (const char *t = std::getenv("JACK_TMPDIR"); t && *t)
        tmps.insert(tmps.begin(), t);
    for (const auto &tmp : tmps) {
        if (isSocket(tmp / ("jack-" + uid) / server / "jack_0"))
            return true;
        if (isSocket(tmp / ("jack_" + server + "_" + uid + "_0")))
            return true;
    }
    // PipeWire can serve JACK clients, so its socket is enough for "may run".
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return isSocket(std::filesystem::path(runtime) / "pipewire-0");
    return false;
}

AudioProbe probeAudio(bool jackRunning)
{
    AudioProbe p;
    p.pulse = pulseServerPresent();
    p.jack = jackRunning;
    p.alsa = alsaPlaybackPresent();
    return p;
}

// The order is the preference, as MelodySynth::createPlaying() keeps the first driver that opens:
// pulse and alsa without jack give "pulseaudio", then "alsa".
std::vector<std::string> audioDrivers(const AudioProbe &probe)
{
    std::vector<std::string> drivers;
    if (probe.pulse)
        drivers.push_back("pulseaudio");
    if (probe.jack)
        drivers.push_back("jack");
    if (probe.alsa)
        drivers.push_back("alsa");
    return drivers;
}

} // namespace pelko::sound
