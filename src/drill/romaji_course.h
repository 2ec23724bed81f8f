#pragma once
// The romaji course: stages from the first keys (the vowels and the home row)
// through the upper and lower rows, voiced kana, two-kana syllables, ん and っ
// and common words to short everyday sentences. Each stage adds keys; its
// drill uses only kana whose preferred spelling needs the keys learned so far.
// A stage is passed by a drill at 95 % accuracy or better and at least the
// stage's target speed (keystrokes per second). Pure data and rules.
#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelko::course {

struct Stage
{
    const char *name;       // source text for QCoreApplication::translate("pelko::course", name)
    std::string_view keys;  // the keys this stage adds (lower-case letters, ',', '.', '-')
    double target;          // keystrokes per second to pass
    std::span<const std::u16string_view> items; // what this stage practises: kana, syllables, words or sentences
    int reviewPercent;      // share of drawn items taken from earlier stages' items
};

// The stages in order; stage numbers shown to the user and stored are 1-based.
std::span<const Stage> stages();
int stageCount();
// The stage numbered `number` (1..stageCount()); nullptr outside.
const Stage *stageAt(int number);
// Every key learned up to and including the stage, sorted, each once.
std::string keysThrough(int number);

// One drill of kDrillLength kana for the stage, drawn from the sequence seeded
// with `seed`: whole items only, a share of them from earlier stages; an item
// longer than the cells left is drawn again, and the last few cells take the
// shortest items there are. Empty for a stage that does not exist.
QString makeStageDrill(int number, std::uint32_t seed);

inline constexpr int kPassAccuracyPercent = 95;

struct Verdict
{
    bool accuracyMet = false;
    bool speedMet = false;
    double accuracy = 0.0; // hits / (hits + misses), 0 when nothing was typed
    double rate = 0.0;     // keystrokes per second
    double target = 0.0;
    bool passed() const { return accuracyMet && speedMet; }
};
// The figures of one drill of the stage against its targets.
Verdict judge(int number, int hits, int misses, double rate);

} // namespace pelko::course
