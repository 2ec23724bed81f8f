#include "sound/output_opener.h"

#include "sound/output_presence.h"
#include "sound/soundfont.h"

#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace pelko::sound {

namespace {

std::string programFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string exe(path, size_t(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

// The sound module's entry: beside the program, installed, or in this build.
// It stays loaded for the rest of the run (its code closes the output).
OpenOutputFunction loadOutputModule()
{
    const std::string here = programFolder();
    for (const std::string &path : {here + PELKO_SOUND_MODULE_NAME, here + PELKO_SOUND_MODULE_INSTALLED,
                                    std::string(PELKO_SOUND_MODULE_BUILT)}) {
        if (access(path.c_str(), R_OK) != 0)
            continue;
        if (void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (void *entry = dlsym(module, kOpenOutputSymbol))
                return reinterpret_cast<OpenOutputFunction>(entry);
            dlclose(module);
        }
    }
    return nullptr;
}

} // namespace

// A quick look here, without the sound libraries; the module that uses them is
// loaded, confirms what was found and opens it (tens of milliseconds for a JACK
// client or an audio device, more for the soundfont) on the opener thread. With
// nothing to try the module is never loaded.
std::optional<OutputPlan> planOutput()
{
    OutputPlan plan;
    plan.sequencer = sequencerNodePresent();
    plan.jack = jackServerMayRun();
    const AudioProbe audio = probeAudio(plan.jack);
    plan.pulse = audio.pulse;
    plan.alsaPlayback = audio.alsa;
    if (!audioDrivers(audio).empty())
        plan.soundFont = findSystemSoundFont();
    if (!plan.sequencer && !plan.jack && plan.soundFont.empty())
        return std::nullopt;
    return plan;
}

OpenedSink openOutput(const OutputPlan &plan)
{
    OpenedSink opened;
    if (const OpenOutputFunction openModuleOutput = loadOutputModule()) {
        int what = OpenedNone;
        opened.sink.reset(openModuleOutput(&plan, &what));
        opened.synth = what != OpenedMidiPort;
    }
    return opened;
}

} // namespace pelko::sound
