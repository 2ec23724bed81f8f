/*
 * Fills a drill's cells from weighted syllables, weighted words or the user's own text.
 * makeSyllables and makeWords turn their weights into cumulative shares, then draw with a
 * generator seeded per call until kDrillLength is reached, so the same seed and weights give the
 * same drill. User text takes another path: parseUserText reduces it to plain kana, textWindow
 * cuts a drill out of that, and nextTextOffset says where the following one begins. Nothing is
 * kept between calls; the caller holds the kana and the offset.
 */
#include "drill/romaji_content.h"

#include "drill/romaji_judge.h"
#include "drill/romaji_table.h"
#include "drill/weighted_draw.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <vector>

namespace pelko::romaji {

namespace {

// Rough shares of kana in everyday written Japanese, per ten thousand.
constexpr Syllable kSyllables[] = {
    {u"い", 600}, {u"の", 500}, {u"う", 450}, {u"た", 420}, {u"し", 380}, {u"に", 380}, {u"て", 380},
    {u"ん", 380}, {u"か", 350}, {u"と", 330}, {u"る", 330}, {u"な", 320}, {u"は", 300}, {u"で", 280},
    {u"が", 250}, {u"す", 230}, {u"ま", 230}, {u"っ", 200}, {u"れ", 200}, {u"く", 200}, {u"こ", 200},
    {u"を", 180}, {u"も", 180}, {u"ら", 180}, {u"り", 160}, {u"き", 160}, {u"あ", 150}, {u"お", 130},
    {u"さ", 120}, {u"だ", 120}, {u"け", 100}, {u"よ", 100}, {u"つ", 90}, {u"せ", 80}, {u"そ", 80},
    {u"ち", 70}, {u"や", 70}, {u"わ", 70}, {u"え", 70}, {u"め", 60}, {u"み", 60}, {u"ろ", 60},
    {u"じ", 60}, {u"ご", 50}, {u"ど", 50}, {u"ひ", 40}, {u"ふ", 40}, {u"ほ", 40}, {u"ね", 40},
    {u"ぶ", 30}, {u"ば", 30}, {u"む", 30}, {u"ゆ", 30}, {u"へ", 20}, {u"ず", 20}, {u"げ", 20},
    {u"ぎ", 20}, {u"ざ", 20}, {u"ぐ", 20}, {u"べ", 20}, {u"ぜ", 15}, {u"び", 15}, {u"ぞ", 10},
    {u"ぼ", 10}, {u"ぬ", 10}, {u"ぱ", 5}, {u"ぴ", 5}, {u"ぷ", 5}, {u"ぺ", 5}, {u"ぽ", 5}, {u"づ", 5},
    {u"しょ", 60}, {u"きょ", 40}, {u"しゅ", 30}, {u"しゃ", 30}, {u"じょ", 30}, {u"ちょ", 20},
    {u"ちゅ", 20}, {u"ちゃ", 20}, {u"じゅ", 20}, {u"りょ", 20}, {u"じゃ", 15}, {u"きゅ", 15},
    {u"きゃ", 10}, {u"りゅ", 10}, {u"ひょ", 10}, {u"びょ", 10}, {u"ぎょ", 10}, {u"にゅ", 5},
    {u"みょ", 5}, {u"ひゃ", 5}, {u"にゃ", 3}, {u"ぴょ", 3},
};

// Mean weight of the letter keys of a spelling (keys other than a..z count 1).
double meanLetterWeight(const std::string &spelling, const LetterWeights &w)
{
    // No spelling leaves nothing to average: 1.0 keeps the weight neutral and avoids a division by
    // zero.
    if (spelling.empty())
        return 1.0;
    double sum = 0.0;
    for (char c : spelling)
        sum += c >= 'a' && c <= 'z' ? w[c - 'a'] : 1.0;
    return sum / double(spelling.size());
}

// Shares in the order of kSyllables, so a drawn index picks the syllable directly. The factor 100
// is common to the whole table and leaves the proportions alone, but keeps fractions that rounding
// would lose: weight 3 with a mean of 1.25 becomes 375, not 4.
std::vector<std::int64_t> syllableShares(const LetterWeights *weights)
{
    std::vector<int> w;
    for (const Syllable &s : kSyllables) {
        if (!weights)
            w.push_back(s.weight);
        else
            w.push_back(int(std::lround(s.weight * 100 * meanLetterWeight(suggestedSpelling(s.kana), *weights))));
    }
    return cumulativeWeights(w);
}

// True when the preferred spelling of the kana starts with a key that doubles into っ.
bool takesDoubledConsonant(std::u16string_view kana)
{
    const std::string s = suggestedSpelling(kana);
    return !s.empty() && doublesIntoSokuon(s[0]);
}

constexpr char16_t kSokuon = u'っ';

} // namespace

std::span<const Syllable> syllables()
{
    return kSyllables;
}

QString makeSyllables(std::uint32_t seed, const LetterWeights *weights)
{
    const std::vector<std::int64_t> shares = syllableShares(weights);
    CRand r(seed);
    QString out;
    while (out.size() < kDrillLength) {
        const std::u16string_view kana = kSyllables[drawWeighted(r, shares)].kana;
        // Each rejected draw still uses up a step of the sequence, so changing these tests changes
        // the drill a seed gives. With one cell left, きゃ is refused here and a one-kana syllable
        // must come up.
        if (out.size() + qsizetype(kana.size()) > kDrillLength)
            continue;
        if (kana[0] == kSokuon && out.size() == kDrillLength - 1)
            continue;
        // っ is typed by doubling the next consonant, so a vowel or a second っ cannot follow it.
        if (out.endsWith(QChar(kSokuon)) && (kana[0] == kSokuon || !takesDoubledConsonant(kana)))
            continue;
        out.append(QStringView(kana.data(), qsizetype(kana.size())));
    }
    return out;
}

QString makeWords(std::uint32_t seed, const LetterWeights *weights, QList<int> *wordEnds)
{
    if (wordEnds)
        wordEnds->clear();
    const std::span<const std::u16string_view> words = commonWords();
    std::vector<int> w;
    w.reserve(words.size());
    // Scaled by 1000 before rounding, so a mean of 1.25 gives 1250; without letter weights each
    // word has the same share.
    for (std::u16string_view word : words)
        w.push_back(weights ? int(std::lround(1000 * meanLetterWeight(suggestedSpelling(word), *weights))) : 1);
    const std::vector<std::int64_t> shares = cumulativeWeights(w);
    CRand r(seed);
    QString out;
    int redraws = 0;
    while (out.size() < kDrillLength) {
        const qsizetype left = kDrillLength - out.size();
        std::u16string_view word = words[drawWeighted(r, shares)];
        if (qsizetype(word.size()) > left) {
            // redraws counts misfits in a row, as a word that fits sets it back to 0. The 1000th
            // takes the fallback below instead of another draw.
            if (++redraws < 1000)
                continue;
            // Far too unlikely to matter, but the loop must end: the first word that fits.
            for (std::u16string_view s : words)
                if (qsizetype(s.size()) <= left) {
                    word = s;
                    break;
                }
        }
        redraws = 0;
        out.append(QStringView(word.data(), qsizetype(word.size())));
        // Taken after the append: words of 2 and 3 kana at the start end on cells 1 and 4.
        if (wordEnds)
            wordEnds->append(int(out.size()) - 1);
    }
    return out;
}

namespace {

bool isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

// Hiragana of one character, or 0 when the drill cannot use it.
char16_t kanaOf(char16_t c)
{
    // Katakana lie 0x60 above their hiragana: カ U+30AB becomes か U+304B. ー (U+30FC) is outside the
    // range and stays as it is.
    if (c >= 0x30A1 && c <= 0x30F6) // ァ..ヶ
        c = char16_t(c - 0x60);
    return isKnown(c) ? c : 0;
}

// Half-width katakana (with their separate voicing marks) become full width.
QString widen(const QString &line)
{
    // A half-width run is collected first because ｶ and its mark ﾞ must be normalized together to
    // give one ガ. Form KC is kept to these runs: over the whole line it would also turn ！ into an
    // ASCII mark. The closing form C joins full-width kana to combining voicing marks that follow
    // them.
    QString out;
    QString run;
    for (QChar c : line) {
        if (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) {
            run.append(c);
            continue;
        }
        if (!run.isEmpty()) {
            out += run.normalized(QString::NormalizationForm_KC);
            run.clear();
        }
        out.append(c);
    }
    if (!run.isEmpty())
        out += run.normalized(QString::NormalizationForm_KC);
    return out.normalized(QString::NormalizationForm_C);
}

QString kanaOfLine(const QString &part)
{
    QString out;
    for (QChar c : widen(part))
        if (const char16_t k = kanaOf(c.unicode()))
            out.append(QChar(k));
    return out;
}

} // namespace

UserText parseUserText(const QByteArray &utf8)
{
    UserText t;
    // Stateless makes a sequence cut off at the end of the data an error instead of waiting for
    // more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The QString type matters: decode() returns a proxy that does its work on conversion, so with
    // auto, hasError() would be asked before anything was decoded.
    const QString text = decoder.decode(utf8);
    if (decoder.hasError()) {
        t.error = QCoreApplication::translate("romaji_content", "テキストを読めません（UTF-8 の文字として読めないところがあります）。");
        return t;
    }
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Blank lines are passed over before the count, so they do not show up in skippedLines.
        if (line.trimmed().isEmpty())
            continue;
        // Only what follows the first tab is looked at, so kanji before it do no harm, while kanji
        // in the reading drop the line.
        const qsizetype tab = line.indexOf(u'\t');
        const QString part = (tab >= 0 ? line.mid(tab + 1) : line).toString();
        bool han = false;
        // Tested as UCS-4 because rarer kanji take two UTF-16 units, and neither half alone has
        // the Han script.
        for (char32_t c : part.toUcs4())
            han = han || isHan(c);
        const QString kana = han ? QString() : kanaOfLine(part);
        if (kana.isEmpty())
            ++t.skippedLines;
        t.kana += kana;
    }
    // ー and punctuation lie outside this range, so a text made only of them is refused, though
    // kanaOfLine kept them.
    const bool anyKana = std::any_of(t.kana.cbegin(), t.kana.cend(),
                                     [](QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x3096; });
    if (!anyKana) {
        t.kana.clear();
        t.error = QCoreApplication::translate("romaji_content", "練習に使えるかながありません。かなの行か、「漢字<タブ>かんじ」のように読みをつけた行が必要です。");
    }
    return t;
}

QString textWindow(const QString &kana, int offset)
{
    if (kana.isEmpty())
        return {};
    QString out;
    out.reserve(kDrillLength);
    // The remainder keeps the sign of the offset: -1 in a text of 5 kana gives -1, then 4.
    qsizetype at = qsizetype(offset) % kana.size();
    if (at < 0)
        at += kana.size();
    // For 30 kana from offset 20 the pieces are 10, 30, 30 and 30; after the first, each starts at
    // 0.
    while (out.size() < kDrillLength) {
        const qsizetype n = qMin(kana.size() - at, qsizetype(kDrillLength) - out.size());
        out += QStringView(kana).mid(at, n);
        at = 0;
    }
    return out;
}

int nextTextOffset(const QString &kana, int offset, int cellsDone)
{
    if (kana.isEmpty())
        return 0;
    const std::int64_t n = kana.size();
    // Added in 64 bits so that a large offset cannot overflow; the second % brings a negative sum
    // into 0..n-1. For 30 kana, offset 20 and 95 cells done give 25.
    const std::int64_t v = ((std::int64_t(offset) + cellsDone) % n + n) % n;
    return int(v);
}

} // namespace pelko::romaji
