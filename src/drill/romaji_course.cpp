/*
 * Keeps the course's stage table and works from it in two directions: a stage number and a seed
 * become a drill's text, and a drill's figures become a verdict. makeStageDrill mixes the stage's
 * own items with those of earlier stages, both fetched through itemsOf. The words stage has no
 * items in the table; its list is filtered from the common words on first use and then kept, the
 * only state here that is built at run time. Stage numbers are 1-based while the table is 0-based,
 * and stageAt is where a number is checked.
 */
#include "drill/romaji_course.h"

#include "drill/romaji_content.h"
#include "drill/romaji_judge.h"
#include "platform/clock.h"
#include "platform/drill_types.h"

#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace pelko::course {

namespace {

using Items = std::u16string_view;

constexpr Items kVowels[] = {u"あ", u"い", u"う", u"え", u"お"};
constexpr Items kKa[] = {u"か", u"き", u"く", u"け", u"こ"};
constexpr Items kSaHa[] = {u"さ", u"し", u"す", u"せ", u"そ", u"は", u"ひ", u"ふ", u"へ", u"ほ"};
// ち waits for c (lower row): its preferred spelling is chi.
constexpr Items kTaRa[] = {u"た", u"つ", u"て", u"と", u"ら", u"り", u"る", u"れ", u"ろ"};
constexpr Items kYaWa[] = {u"や", u"ゆ", u"よ", u"わ", u"を"};
constexpr Items kNaMa[] = {u"な", u"に", u"ぬ", u"ね", u"の", u"ま", u"み", u"む", u"め", u"も", u"ち"};
constexpr Items kGaZa[] = {u"が", u"ぎ", u"ぐ", u"げ", u"ご", u"ざ", u"じ", u"ず", u"ぜ", u"ぞ"};
constexpr Items kDaBaPa[] = {u"だ", u"で", u"ど", u"ば", u"び", u"ぶ", u"べ", u"ぼ",
                             u"ぱ", u"ぴ", u"ぷ", u"ぺ", u"ぽ"};
constexpr Items kYouon[] = {u"きゃ", u"きゅ", u"きょ", u"しゃ", u"しゅ", u"しょ", u"ちゃ", u"ちゅ", u"ちょ",
                            u"にゃ", u"にゅ", u"にょ", u"ひゃ", u"ひゅ", u"ひょ", u"みゃ", u"みゅ", u"みょ",
                            u"りゃ", u"りゅ", u"りょ", u"ぎゃ", u"ぎゅ", u"ぎょ", u"じゃ", u"じゅ", u"じょ",
                            u"びゃ", u"びゅ", u"びょ", u"ぴゃ", u"ぴょ"};
// Short words with ん and っ.
constexpr Items kNnTsu[] = {
    u"ほん", u"みんな", u"てんき", u"でんわ", u"さんぽ", u"おんせん", u"げんき", u"かんじ", u"にほん",
    u"せんせい", u"しんぶん", u"えんぴつ", u"りんご", u"ぎんこう", u"けんか", u"ふとん", u"みかん",
    u"きって", u"きっぷ", u"がっこう", u"ざっし", u"ずっと", u"ちょっと", u"いっしょ", u"まって",
    u"もっと", u"やっぱり", u"にっき", u"はっぱ", u"さっき", u"いっぱい", u"ねっこ", u"しっぽ",
    u"けっこん", u"せっけん", u"はってん", u"きんようび", u"こんばんは", u"こんにちは", u"うんどう",
};
// Short everyday sentences.
constexpr Items kSentences[] = {
    u"きょうはいいてんきですね。",
    u"あさごはんをたべました。",
    u"えきまであるいていきます。",
    u"あしたはあめがふるそうです。",
    u"ともだちとえいがをみました。",
    u"おちゃをいっぱいください。",
    u"しごとのあと、ほんをよみます。",
    u"でんしゃがすこしおくれています。",
    u"なつやすみにうみへいきたいです。",
    u"このみちをまっすぐいってください。",
    u"ねるまえに、はをみがきます。",
    u"さむいので、まどをしめました。",
    u"へやのそうじをしました。",
    u"らいしゅう、かぞくとりょこうします。",
    u"ゆうびんきょくはどこですか。",
    u"ひるごはんは、おにぎりにしました。",
    u"きのうはよくねむれましたか。",
    u"いっしょにかえりましょう。",
    u"おふろにはいって、はやくねます。",
    u"はなにみずをやりました。",
    u"にもつがおもいので、てつだいます。",
    u"またあした、がっこうであいましょう。",
    u"こーひーにさとうをいれますか。",
    u"ばすがこないので、たくしーにのりました。",
    u"ひるは、らーめんをたべにいきましょう。",
    u"ちーむのみんなで、げーむをしました。",
};

// The common words whose preferred spelling needs only the keys up to the words stage.
std::span<const Items> courseWords();

// Targets rise from 1 to 3 keystrokes per second: slowly while the keys are
// new, faster once whole words and sentences carry the rhythm.
const Stage kStages[] = {
    {QT_TRANSLATE_NOOP("pelko::course", "あ行（母音）"), "aiueo", 1.0, kVowels, 0},
    {QT_TRANSLATE_NOOP("pelko::course", "か行"), "k", 1.2, kKa, 30},
    {QT_TRANSLATE_NOOP("pelko::course", "さ行・は行"), "shf", 1.3, kSaHa, 30},
    {QT_TRANSLATE_NOOP("pelko::course", "た行・ら行（上の段）"), "tr", 1.5, kTaRa, 30},
    {QT_TRANSLATE_NOOP("pelko::course", "や行・わ行（上の段）"), "yw", 1.6, kYaWa, 40},
    {QT_TRANSLATE_NOOP("pelko::course", "な行・ま行・ち（下の段）"), "nmc", 1.8, kNaMa, 30},
    {QT_TRANSLATE_NOOP("pelko::course", "濁音：が行・ざ行"), "gzj", 1.9, kGaZa, 30},
    {QT_TRANSLATE_NOOP("pelko::course", "濁音・半濁音：だ行・ば行・ぱ行"), "dbp", 2.0, kDaBaPa, 30},
    {QT_TRANSLATE_NOOP("pelko::course", "拗音（きゃ・しゅ・ちょ…）"), "", 2.2, kYouon, 30},
    {QT_TRANSLATE_NOOP("pelko::course", "ん・っ"), "", 2.4, kNnTsu, 0},
    {QT_TRANSLATE_NOOP("pelko::course", "よく使うことば"), "", 2.7, {}, 0},
    {QT_TRANSLATE_NOOP("pelko::course", "みじかい文"), ",.-", 3.0, kSentences, 0},
};
// The 1-based place of the よく使うことば row, whose items are left empty in the table. A stage added or
// removed before that row must change this number too, or itemsOf gives the word list to the wrong
// stage and an empty list to the right one.
constexpr int kWordsStage = 11;

// Does no range check: number must be 1..stageCount(), which makeStageDrill makes sure of through
// stageAt.
std::span<const Items> itemsOf(int number)
{
    return number == kWordsStage ? courseWords() : kStages[number - 1].items;
}

bool spelledWith(Items item, const std::string &keys)
{
    const std::string s = romaji::suggestedSpelling(QStringView(item.data(), qsizetype(item.size())));
    // The empty test is needed because all_of is true for an empty range and would let in an item
    // that has no spelling.
    return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) { return keys.find(c) != std::string::npos; });
}

std::span<const Items> courseWords()
{
    // Built once, at the first call, and then shared. It goes through keysThrough and not itemsOf,
    // which would lead back here. The vector holds views, so the text behind commonWords() has to
    // outlive it.
    static const std::vector<Items> words = [] {
        const std::string keys = keysThrough(kWordsStage);
        std::vector<Items> out;
        for (Items w : romaji::commonWords())
            if (spelledWith(w, keys) && w.back() != u'っ')
                out.push_back(w);
        return out;
    }();
    return words;
}

void append(QString &out, Items item)
{
    out.append(QStringView(item.data(), qsizetype(item.size())));
}

} // namespace

std::span<const Stage> stages()
{
    return kStages;
}

int stageCount()
{
    return int(std::size(kStages));
}

const Stage *stageAt(int number)
{
    return number >= 1 && number <= stageCount() ? &kStages[number - 1] : nullptr;
}

std::string keysThrough(int number)
{
    std::string out;
    // A number past the last stage gives the keys of the whole course, and 0 or less gives none.
    for (int i = 1; i <= std::min(number, stageCount()); ++i)
        out += kStages[i - 1].keys;
    std::sort(out.begin(), out.end());
    // unique drops only neighbouring repeats, hence the sort before it. Stage 2 gives "aeikou".
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QString makeStageDrill(int number, std::uint32_t seed)
{
    const Stage *stage = stageAt(number);
    if (!stage)
        return {};
    const std::span<const Items> own = itemsOf(number);
    // Earlier stages go into one flat pool, so a review draw favours stages with many items. For
    // stage 3 it holds 5 vowels and 5 か-row kana, each equally likely.
    std::vector<Items> review;
    for (int i = 1; i < number; ++i)
        for (Items item : itemsOf(i))
            review.push_back(item);
    // The first stage has no earlier items; 0 here keeps the loop from drawing out of an empty
    // pool.
    const int reviewPercent = review.empty() ? 0 : stage->reviewPercent;

    // The shortest items of the stage (and of the review) close the drill.
    std::vector<Items> shortest;
    // Keeps all items tied for the shortest length, starting afresh when a shorter one turns up:
    // lengths 3, 2, 2, 4 leave the two of length 2. The list carries over between the two calls
    // below, so in the 拗音 stage the one-kana review items push out the two-kana ones.
    auto collectShortest = [&](std::span<const Items> items) {
        for (Items item : items) {
            if (!shortest.empty() && item.size() < shortest.front().size())
                shortest.clear();
            if (shortest.empty() || item.size() == shortest.front().size())
                shortest.push_back(item);
        }
    };
    collectShortest(own);
    // Review items join only when the stage draws them; otherwise a sentence stage would end in
    // single kana from the first stages.
    if (reviewPercent > 0)
        collectShortest(review);

    CRand r(seed);
    QString out;
    int redraws = 0;
    while (out.size() < kDrillLength) {
        const qsizetype left = kDrillLength - out.size();
        // With no review the test stops before r.index, so such stages spend one draw per item
        // instead of two. Reordering it would change the text a seed gives.
        const bool fromReview = reviewPercent > 0 && r.index(100) < reviewPercent;
        Items item = fromReview ? review[size_t(r.index(int(review.size())))] : own[size_t(r.index(int(own.size())))];
        if (qsizetype(item.size()) > left) {
            // The 20th misfit in a row goes on to the shortest items; an item that fits starts the
            // count again.
            if (++redraws < 20)
                continue;
            // Few cells left and long items: the shortest items fill them (a
            // sentence stage ends with the start of a sentence, cut at a kana).
            item = shortest[size_t(r.index(int(shortest.size())))];
            // Happens where even the shortest item is too long: with 4 cells left, a 12-kana
            // sentence gives its first 4 kana.
            if (qsizetype(item.size()) > left)
                item = item.substr(0, size_t(left));
        }
        redraws = 0;
        append(out, item);
    }
    // A cut never leaves っ in the last cell (alone it takes x or l, keys the
    // course has not taught): the vowel あ takes its place.
    if (out.endsWith(u'っ'))
        out.back() = u'あ';
    return out;
}

Verdict judge(int number, int hits, int misses, double rate)
{
    Verdict v;
    const Stage *stage = stageAt(number);
    v.target = stage ? stage->target : 0.0;
    v.rate = rate;
    const int keys = hits + misses;
    v.accuracy = keys > 0 ? double(hits) / double(keys) : 0.0;
    // Compared in integers so that the limit itself passes: 95 hits and 5 misses give 9500 against
    // 9500, while 94 and 6 give 9400 and fail. The double above is only reported.
    v.accuracyMet = keys > 0 && hits * 100 >= kPassAccuracyPercent * keys;
    // An unknown stage has target 0.0, which any rate would reach; the stage test keeps it from
    // passing.
    v.speedMet = stage && keys > 0 && rate >= v.target;
    return v;
}

} // namespace pelko::course
