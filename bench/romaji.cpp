// Judging one romaji key: a 100-kana drill of frequent syllables typed with its
// suggested spelling, and the same drill with a wrong key before every key.
#include "bench_limits.h"
#include "drill/romaji_content.h"
#include "drill/romaji_judge.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace pelko::romaji;

void typeDrill(benchmark::State &state, const QString &text, bool withMisses)
{
    const std::string keys = suggestedSpelling(text);
    RomajiState st;
    std::size_t k = 0;
    for (auto _ : state) {
        // The drill starts over once its last key is typed. k and st must be reset together, as st
        // holds the progress that keys[k] continues.
        if (k == keys.size()) {
            st = {};
            k = 0;
        }
        // The result is dropped, so st does not move and the right key that follows is judged from
        // the same place.
        if (withMisses)
            benchmark::DoNotOptimize(step(st, text, '@'));
        const RomajiStep r = step(st, text, keys[k++]);
        st = r.next;
        benchmark::DoNotOptimize(st);
    }
    // A miss and a right key make two judgements per iteration, so the rate counts keys and not
    // loop passes.
    state.SetItemsProcessed(state.iterations() * (withMisses ? 2 : 1));
}

// The seed is fixed, so each run types the same text.
void BM_RomajiSyllables(benchmark::State &state) { typeDrill(state, makeSyllables(1734567890u), false); }
void BM_RomajiWords(benchmark::State &state) { typeDrill(state, makeWords(1734567890u), false); }
void BM_RomajiWithMisses(benchmark::State &state) { typeDrill(state, makeSyllables(1734567890u), true); }
void BM_RomajiSuggestion(benchmark::State &state)
{
    const QString text = makeSyllables(42u);
    // Stays at the start of the text, so each iteration has the same work to do.
    RomajiState st;
    for (auto _ : state)
        benchmark::DoNotOptimize(suggestedKeys(st, text));
}

} // namespace

BENCHMARK(BM_RomajiSyllables)->Apply(pelko_bench::limits);
BENCHMARK(BM_RomajiWords)->Apply(pelko_bench::limits);
BENCHMARK(BM_RomajiWithMisses)->Apply(pelko_bench::limits);
BENCHMARK(BM_RomajiSuggestion)->Apply(pelko_bench::limits);
BENCHMARK_MAIN();
