// The melody player on the key path and at start-up. A private JACK server on
// its dummy driver stands in for an audio device and a MIDI peer, so the
// figures do not depend on the machine's sound hardware.
#include "bench_limits.h"
#include "sound/CMidiSound.h"
#include "sound/melody_synth.h"
#include "sound/quiet_probe.h"
#include "sound/soundfont.h"

#include <benchmark/benchmark.h>
#include <rtmidi/RtMidi.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

const int kMelody[] = {0, 2, 4, 5, 7, 9, 11, 12, 7, 4};
std::string g_JackName;
pid_t g_Jackd = -1;

bool startJack()
{
    g_JackName = "pelko-bench-" + std::to_string(getpid());
    // jackd1 keeps its metadata database in the default server's folder even
    // under another name, and crashes when a client leaves if it is missing.
    const char *tmp = std::getenv("JACK_TMPDIR");
    const std::string folder = std::string(tmp && *tmp ? tmp : "/dev/shm") + "/jack-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    mkdir((folder + "/default").c_str(), 0700);
    std::string name = g_JackName;
    const char *argv[] = {"jackd", "-n", name.c_str(), "-d", "dummy", "-r", "48000", "-p", "256", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&g_Jackd, "jackd", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        g_Jackd = -1;
        return false;
    }
    setenv("JACK_DEFAULT_SERVER", g_JackName.c_str(), 1);
    for (int i = 0; i < 200; ++i) {
        if (pelko::sound::jackServerRunning())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void stopJack()
{
    if (g_Jackd > 0) {
        kill(g_Jackd, SIGTERM);
        waitpid(g_Jackd, nullptr, 0);
    }
}

// Selects which outputs the next Open() can find.
void useJack(bool on)
{
    setenv("JACK_DEFAULT_SERVER", on ? g_JackName.c_str() : "pelko-bench-absent", 1);
}

void ignoreRtMidiError(RtMidiError::Type, const std::string &, void *) {}

std::unique_ptr<RtMidiIn> midiPeer()
{
    auto in = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "Pelko bench peer");
    in->setErrorCallback(&ignoreRtMidiError, nullptr);
    in->setCallback([](double, std::vector<unsigned char> *, void *) {}, nullptr);
    in->openVirtualPort("in");
    return in;
}

bool requireJack(benchmark::State &state)
{
    if (g_Jackd > 0)
        return true;
    state.SkipWithError("jackd is not available");
    return false;
}

// --- key path: NoteOff + NoteOn, as every key after the first

enum class Pace { Typist, Flood };

// Paced: one key per 20 ms, faster than anyone types, so every key finds the
// output idle as in a drill. Flood: keys back to back; the queues fill and the
// surplus is dropped, so this shows the cost of a saturated output.
void keyPath(benchmark::State &state, CMidiSound::Output want, Pace pace)
{
    if (!requireJack(state))
        return;
    useJack(true);
    std::unique_ptr<RtMidiIn> peer;
    if (want == CMidiSound::Output::MidiPort)
        peer = midiPeer();
    CMidiSound player;
    if (!player.Open() || !player.WaitReady(10000) || player.GetOutput() != want) {
        state.SkipWithError("the output did not open");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        player.NoteOff();
        player.NoteOn(kMelody[i++ % 10]);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (pace == Pace::Typist)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void BM_KeyPath_Synth_Typist(benchmark::State &state)
{
    keyPath(state, CMidiSound::Output::Synth, Pace::Typist);
}
BENCHMARK(BM_KeyPath_Synth_Typist)->UseManualTime()->Iterations(100)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Apply(pelko_bench::limits);

void BM_KeyPath_Synth_Flood(benchmark::State &state)
{
    keyPath(state, CMidiSound::Output::Synth, Pace::Flood);
}
BENCHMARK(BM_KeyPath_Synth_Flood)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond)->Apply(pelko_bench::limits);

void BM_KeyPath_MidiPort_Typist(benchmark::State &state)
{
    keyPath(state, CMidiSound::Output::MidiPort, Pace::Typist);
}
BENCHMARK(BM_KeyPath_MidiPort_Typist)->UseManualTime()->Iterations(100)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Apply(pelko_bench::limits);

void BM_KeyPath_MidiPort_Flood(benchmark::State &state)
{
    keyPath(state, CMidiSound::Output::MidiPort, Pace::Flood);
}
BENCHMARK(BM_KeyPath_MidiPort_Flood)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond)->Apply(pelko_bench::limits);

void BM_KeyPath_Closed(benchmark::State &state)
{
    CMidiSound player; // no output: every call returns at once
    size_t i = 0;
    for (auto _ : state) {
        player.NoteOff();
        player.NoteOn(kMelody[i++ % 10]);
    }
}
BENCHMARK(BM_KeyPath_Closed)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(pelko_bench::limits);

// The audio thread's work for one key at a typist's pace: apply the key's two
// messages and render the 20 ms of sound up to the next key (64-frame blocks at
// 44.1 kHz). Time / 20 ms is the share of one core the melody takes.
void BM_SynthAudioPerKey(benchmark::State &state)
{
    auto synth = pelko::sound::MelodySynth::create(pelko::sound::findSystemSoundFont());
    if (!synth) {
        state.SkipWithError("no soundfont");
        return;
    }
    std::array<float, 64> left{}, right{};
    size_t i = 0;
    for (auto _ : state) {
        synth->send(pelko::midi::noteOff());
        synth->send(pelko::midi::noteOn(kMelody[i++ % 10]));
        for (int frames = 0; frames < 882; frames += 64)
            synth->render(left.data(), right.data(), int(left.size()));
        benchmark::DoNotOptimize(left.data());
    }
}
BENCHMARK(BM_SynthAudioPerKey)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Apply(pelko_bench::limits);

// --- start-up: how long Open() blocks the caller (the first window waits for it)

// Open() itself is what delays the first window; the output then opens on the
// player's own thread, and ready_ms tells when notes start to sound.
template <typename Setup>
void timeOpen(benchmark::State &state, Setup setup, CMidiSound::Output expected)
{
    double readyMs = 0;
    for (auto _ : state) {
        [[maybe_unused]] auto keep = setup(); // held for the whole iteration
        auto player = std::make_unique<CMidiSound>();
        const auto t0 = std::chrono::steady_clock::now();
        player->Open();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        player->WaitReady(10000);
        readyMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (player->GetOutput() != expected) {
            state.SkipWithError("unexpected output");
            return;
        }
        player.reset();
        // One start-up per process in real life: let the server forget the
        // clients of this round before the next.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    state.counters["ready_ms"] = readyMs / double(state.iterations());
}

void BM_Open_NoOutput(benchmark::State &state)
{
    useJack(false);
    timeOpen(state, [] { return 0; }, CMidiSound::Output::None);
}
BENCHMARK(BM_Open_NoOutput)->UseManualTime()->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->Apply(pelko_bench::limits);

void BM_Open_SynthOnJackAudio(benchmark::State &state)
{
    if (!requireJack(state))
        return;
    useJack(true);
    timeOpen(state, [] { return 0; }, CMidiSound::Output::Synth);
}
BENCHMARK(BM_Open_SynthOnJackAudio)->UseManualTime()->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->Apply(pelko_bench::limits);

void BM_Open_MidiPortOnJack(benchmark::State &state)
{
    if (!requireJack(state))
        return;
    useJack(true);
    timeOpen(state, [] { return midiPeer(); }, CMidiSound::Output::MidiPort);
}
BENCHMARK(BM_Open_MidiPortOnJack)->UseManualTime()->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->Apply(pelko_bench::limits);

} // namespace

int main(int argc, char **argv)
{
    pelko::sound::silenceLibraries();
    // Only the private JACK server counts as an audio device here.
    unsetenv("PULSE_SERVER");
    char runtime[] = "/tmp/pelko-bench-XXXXXX";
    if (mkdtemp(runtime))
        setenv("XDG_RUNTIME_DIR", runtime, 1);
    startJack();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stopJack();
    rmdir(runtime);
    return 0;
}
