#include "sound/quiet_probe.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <jack/jack.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace pelko::sound {

namespace {

void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}
void ignoreJackMessage(const char *) {}
void ignoreFluidMessage(int, const char *, void *) {}

bool existsQuietly(const std::filesystem::path &p)
{
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

bool pulseServerPresent()
{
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
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p'
            && access(it->path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

} // namespace

void silenceLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        snd_lib_error_set_handler(&ignoreAlsaError);
        jack_set_error_function(&ignoreJackMessage);
        jack_set_info_function(&ignoreJackMessage);
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, &ignoreFluidMessage, nullptr);
    });
}

bool alsaSequencerUsable()
{
    if (access("/dev/snd/seq", R_OK | W_OK) != 0)
        return false;
    snd_seq_t *seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0)
        return false;
    snd_seq_close(seq);
    return true;
}

unsigned jackSampleRate()
{
    jack_status_t status{};
    jack_client_t *client = jack_client_open("Pelko probe", JackNoStartServer, &status);
    if (!client)
        return 0;
    const unsigned rate = jack_get_sample_rate(client);
    jack_client_close(client);
    return rate > 0 ? rate : 48000;
}

bool jackServerRunning()
{
    return jackSampleRate() > 0;
}

AudioProbe probeAudio(bool jackRunning)
{
    AudioProbe p;
    p.pulse = pulseServerPresent();
    p.jack = jackRunning;
    p.alsa = alsaPlaybackPresent();
    return p;
}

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
