/*
 * Turns off the libraries' own messages and asks ALSA and JACK by really opening a client and
 * closing it at once. silenceLibraries() has to run first, or a failed open may print to the
 * terminal.
 */
#include "sound/quiet_probe.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <jack/jack.h>

#include <mutex>

namespace pelko::sound {

namespace {

void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}
void ignoreJackMessage(const char *) {}
void ignoreFluidMessage(int, const char *, void *) {}

} // namespace

void silenceLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        snd_lib_error_set_handler(&ignoreAlsaError);
        jack_set_error_function(&ignoreJackMessage);
        jack_set_info_function(&ignoreJackMessage);
        // Each level has its own handler, so one call would silence just one.
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, &ignoreFluidMessage, nullptr);
    });
}

bool alsaSequencerUsable()
{
    // No device node means nothing to open, so alsa-lib is not even asked.
    if (!sequencerNodePresent())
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
    // jackServerRunning() reads 0 as no server, so a connected client must give a positive rate.
    return rate > 0 ? rate : 48000;
}

bool jackServerRunning()
{
    return jackSampleRate() > 0;
}

} // namespace pelko::sound
