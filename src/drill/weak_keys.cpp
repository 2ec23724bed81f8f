/*
 * Builds drills that ask a key more often the more it is missed and the slower it is typed.
 * keyWeights turns the samples into one weight per key, shares makes them integers for drawing,
 * and makeWeakQuestion fills the buffer through one seeded generator. Without samples for the
 * drill's keys it hands over to makeQuestion. romajiLetterWeights passes the same weights on for
 * the 26 letters.
 */
#include "drill/weak_keys.h"

#include "platform/kana_tables.h"
#include "drill/weighted_draw.h"
#include "platform/clock.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelko {

namespace {

// An entry never asked counts as missing, so a result that is not null has asked above 0. Of
// several entries for a key the first with samples wins.
const KeyStat *find(std::span<const KeyStat> stats, unsigned char key)
{
    for (const KeyStat &s : stats)
        if (s.key == key && s.asked > 0)
            return &s;
    return nullptr;
}

// Integer shares of the weights, fine enough for a 15-bit draw.
std::vector<std::int64_t> shares(const std::vector<double> &weights)
{
    std::vector<int> w;
    w.reserve(weights.size());
    // Keeps three decimals: a weight of 1.25 becomes 1250.
    for (double x : weights)
        w.push_back(int(std::lround(x * 1000.0)));
    return cumulativeWeights(w);
}

// The key characters of the 46 kana, in drill order.
std::string kanaKeys()
{
    std::string out;
    // Position i must match drillKana()[i]: makeWeakQuestion draws an index by these keys and uses
    // it to pick the kana.
    for (char k : kana::drillKana())
        out.push_back(char(kana::keyOfKana((unsigned char)k)));
    return out;
}

} // namespace

bool hasSamples(std::string_view keys, std::span<const KeyStat> stats)
{
    for (char k : keys)
        if (find(stats, (unsigned char)k))
            return true;
    return false;
}

std::vector<double> keyWeights(std::string_view keys, std::span<const KeyStat> stats)
{
    std::vector<double> out(keys.size(), 1.0);
    // Averages of the set: error rate over all samples, time weighted by samples.
    double asked = 0.0, misses = 0.0, timeSum = 0.0, timed = 0.0;
    for (char k : keys)
        if (const KeyStat *s = find(stats, (unsigned char)k)) {
            asked += s->asked;
            // Bounding the misses keeps the error rate between 0 and 1 whatever the entry holds.
            misses += qBound(0, s->misses, s->asked);
            if (s->medianMs > 0.0) {
                // Medians of 300 ms over 30 samples and 500 ms over 10 average to 14000 / 40 = 350
                // ms.
                timeSum += s->medianMs * s->asked;
                timed += s->asked;
            }
        }
    // Also the way out for an empty key set, so the mean below never divides by zero keys.
    if (asked <= 0.0)
        return out;
    const double rate = misses / asked;
    const double time = timed > 0.0 ? timeSum / timed : 0.0;
    constexpr double kRateOffset = 0.02; // keeps a set without misses from dividing by zero
    double sum = 0.0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyStat *s = find(stats, (unsigned char)keys[i]);
        const double n = s ? s->asked : 0.0;
        // A key without samples has n and m at 0, so r equals the set's rate and w starts at 1.
        const double m = s ? qBound(0, s->misses, s->asked) : 0.0;
        // Error rate pulled toward the set's rate by the prior samples.
        const double r = (m + kPriorSamples * rate) / (n + kPriorSamples);
        double w = (r + kRateOffset) / (rate + kRateOffset);
        if (time > 0.0) {
            // Slowness: the smoothed median time against the set's average.
            const double tn = s && s->medianMs > 0.0 ? n : 0.0;
            const double t = tn > 0.0 ? s->medianMs : time;
            // A key without a time has tn at 0, which makes this factor 1 and leaves only its
            // error rate to count.
            w *= (tn * t + kPriorSamples * time) / (tn + kPriorSamples) / time;
        }
        out[i] = w;
        sum += w;
    }
    // Scales the weights to an average of 1 before the limits apply: 0.5, 1 and 3 have mean 1.5
    // and become about 0.33, 0.67 and 2.
    const double mean = sum / double(keys.size());
    for (double &w : out)
        w = std::clamp(w / mean, kFloorWeight, kCeilingWeight);
    return out;
}

bool makeWeakQuestion(int type, std::uint32_t seed, std::span<const KeyStat> stats, DrillBytes &buf)
{
    const std::string kana = kanaKeys();
    std::string_view keys;
    switch (type) {
    case 1: keys = kLetters; break;
    case 2: keys = kConsonants; break;
    case 3: keys = kana; break;
    case 4: keys = kDigits; break;
    default: return false;
    }
    // Type 2 also asks vowels, so samples for those alone are enough; the consonants then all
    // weigh 1.0.
    if (!hasSamples(keys, stats) && !(type == 2 && hasSamples(kVowels, stats)))
        return makeQuestion(type, seed, buf);
    CRand r(seed);
    // set and chars run in parallel: the index drawn by set's weights picks from chars. Type 2
    // puts consonants on cells 0, 2, 4 and vowels on 1, 3, 5, all consonants being drawn first, so
    // swapping the calls would change the drill a seed gives.
    const auto drawInto = [&](std::string_view set, const char *chars, int first, int stride) {
        const std::vector<std::int64_t> s = shares(keyWeights(set, stats));
        for (int i = first; i < kDrillLength; i += stride)
            buf[i] = (unsigned char)chars[drawWeighted(r, s)];
    };
    switch (type) {
    case 1: drawInto(kLetters, kLetters, 0, 1); break;
    case 2:
        drawInto(kConsonants, kConsonants, 0, 2);
        drawInto(kVowels, kVowels, 1, 2);
        break;
    case 3: drawInto(kana, kana::drillKana().constData(), 0, 1); break;
    case 4: drawInto(kDigits, kDigits, 0, 1); break;
    }
    return true;
}

BuildResult buildWeakDrill(int type, std::uint32_t seed, std::span<const KeyStat> stats, DrillBytes &question,
                           DrillBytes &display)
{
    // Filled apart from the outputs, so question and display stay untouched on an error.
    DrillBytes buf{};
    if (!makeWeakQuestion(type, seed, stats, buf))
        return BuildResult::Error;
    splitQuestion(type, buf, question, display);
    return BuildResult::Ok;
}

romaji::LetterWeights romajiLetterWeights(std::span<const KeyStat> stats)
{
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz";
    // The string view leaves out the closing null, giving 26 weights with a at index 0; out must
    // have room for them, as std::copy does not check.
    const std::vector<double> w = keyWeights(kAlphabet, stats);
    romaji::LetterWeights out;
    std::copy(w.begin(), w.end(), out.begin());
    return out;
}

} // namespace pelko
