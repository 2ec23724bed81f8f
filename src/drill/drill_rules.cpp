/*
 * Generates the bytes of a drill from a seed, judges what was typed and keeps the past records.
 * buildDrill picks a generator by mode, then splitQuestion turns the drawn buffer into keys asked
 * and characters shown, with convertQuestion supplying the side that types 1 to 3 did not draw.
 * Each generator starts its own CRand from the seed, so the number and order of draws decide the
 * drill: reordering a loop changes what a given seed produces. Nothing is remembered between
 * calls.
 */
#include "drill/drill_rules.h"

#include "platform/clock.h"
#include "platform/kana_tables.h"

#include <QCoreApplication>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pelko {

// The leading space is one of the characters drawn, which makes 27 here and 22 in kConsonants; the
// index() arguments in makeQuestion must match these lengths.
const char kLetters[] = " abcdefghijklmnopqrstuvwxyz";
const char kConsonants[] = " bcdfghjklmnpqrstvwxyz";
const char kVowels[] = "aiueo";
const char kDigits[] = "0123456789";

namespace {

// Finger groups of the blind-master drills, one per column of ten.
const char *const kBlindLetters[10] = {"qaz", "wsx", "edc", "rfvtgb", "rfvtgb",
                                       "yhnujm", "yhnujm", "ik", "ol", "p"};
// Same columns for kana, as Shift-JIS bytes.
const char *const kBlindKana[10] = {
    "\xC7\xC0\xC1\xC2",                 // ﾇﾀﾁﾂ
    "\xCC\xC3\xC4\xBB",                 // ﾌﾃﾄｻ
    "\xB1\xB2\xBC\xBF",                 // ｱｲｼｿ
    "\xB3\xBD\xCA\xCB\xB4\xB6\xB7\xBA", // ｳｽﾊﾋｴｶｷｺ
    "\xB3\xBD\xCA\xCB\xB4\xB6\xB7\xBA",
    "\xB5\xDD\xB8\xD0\xD4\xC5\xCF\xD3", // ｵﾝｸﾐﾔﾅﾏﾓ
    "\xB5\xDD\xB8\xD0\xD4\xC5\xCF\xD3",
    "\xD5\xC6\xC9\xC8",                 // ﾕﾆﾉﾈ
    "\xD6\xD7\xD8\xD9",                 // ﾖﾗﾘﾙ
    "\xDC\xBE\xDA\xD2\xCE\xB9\xDB\xCD\xD1", // ﾜｾﾚﾒﾎｹﾛﾍﾑ
};

} // namespace

bool makeQuestion(int type, std::uint32_t seed, DrillBytes &buf)
{
    CRand r(seed);
    switch (type) {
    case 1:
        for (auto &b : buf)
            b = kLetters[r.index(27)];
        return true;
    case 2:
        // All even cells are drawn before the odd ones, giving pairs of consonant (or space) and
        // vowel. Merging the two loops would change the drill of a seed.
        for (int i = 0; i < kDrillLength; i += 2)
            buf[i] = kConsonants[r.index(22)];
        for (int i = 1; i < kDrillLength; i += 2)
            buf[i] = kVowels[r.index(5)];
        return true;
    case 3: {
        const QByteArray &k = kana::drillKana();
        for (auto &b : buf)
            b = (unsigned char)k[r.index(46)];
        return true;
    }
    case 4:
        for (auto &b : buf)
            b = kDigits[r.index(10)];
        return true;
    }
    return false;
}

bool makeBlindQuestion(int type, std::uint32_t seed, DrillBytes &buf)
{
    const char *const *groups = type == 1 ? kBlindLetters : type == 3 ? kBlindKana : nullptr;
    if (!groups)
        return false;
    CRand r(seed);
    for (int i = 0; i < kDrillLength; ++i) {
        // The cell's column picks the group: cell 23 is in column 3, so it draws one of the six
        // letters "rfvtgb". Kana groups hold one byte per kana, so strlen counts kana as well.
        const char *g = groups[i % 10];
        buf[i] = (unsigned char)g[r.index(int(std::strlen(g)))];
    }
    return true;
}

bool convertQuestion(int type, const DrillBytes &src, DrillBytes &dst)
{
    switch (type) {
    case 1:
    case 2:
        for (int i = 0; i < kDrillLength; ++i)
            dst[i] = src[i] == ' ' ? ' ' : (unsigned char)std::toupper(src[i]);
        return true;
    case 3:
        for (int i = 0; i < kDrillLength; ++i) {
            const unsigned char key = kana::keyOfKana(src[i]);
            if (key)
                dst[i] = key;
        }
        return true;
    case 4:
        return true;
    }
    return false;
}

void drawMelody(std::uint32_t seed, std::array<int, kDrillLength> &melody)
{
    CRand r(seed);
    for (int &slot : melody) {
        int v;
        do {
            // Rejected values still use up a number of the sequence; 8 of the 13 possible values
            // pass.
            v = r.index(13);
        } while (v == 1 || v == 3 || v == 6 || v == 8 || v == 10);
        slot = v;
    }
}

void splitQuestion(int type, const DrillBytes &buf, DrillBytes &question, DrillBytes &display)
{
    switch (type) {
    case 1:
    case 2:
        question = buf;
        convertQuestion(type, buf, display);
        break;
    case 3:
        display = buf;
        convertQuestion(type, buf, question);
        break;
    case 4:
        display = buf;
        question = buf;
        break;
    }
}

BuildResult buildDrill(int type, int mode, std::uint32_t seed, DrillBytes &question, DrillBytes &display)
{
    DrillBytes buf{};
    bool ok = false;
    if (mode == 0) {
        ok = makeQuestion(type, seed, buf);
    } else if (mode == 1) {
        // Checked before generating, because makeBlindQuestion only returns false for these types
        // and that would be reported as Error instead of NoPattern.
        if (type == 2 || type == 4)
            return BuildResult::NoPattern;
        ok = makeBlindQuestion(type, seed, buf);
    } else {
        return BuildResult::Error;
    }
    // Leaving here keeps question and display as the caller passed them.
    if (!ok)
        return BuildResult::Error;
    splitQuestion(type, buf, question, display);
    return BuildResult::Ok;
}

QString buildRefusalText(BuildResult r)
{
    return r == BuildResult::NoPattern ? QCoreApplication::translate("drill_rules", "このパターンはありません！")
                                       : QCoreApplication::translate("drill_rules", "予期せぬエラーです！");
}

Judgement judge(const DrillBytes &q, const DrillBytes &in, int inputPos)
{
    Judgement j;
    // The clamp keeps the loop inside the arrays. A typed byte of 0 counts as neither hit nor
    // miss; asked "abc" and typed "axc" with inputPos 3 gives 2 hits and 1 miss.
    const int n = qBound(0, inputPos, kDrillLength);
    for (int i = 0; i < n; ++i) {
        if (in[i] == q[i])
            ++j.hits;
        else if (in[i] != 0)
            ++j.misses;
    }
    return j;
}

double hitRate(int hits, int elapsed)
{
    // 90 hits in 60 seconds give 1.5; 5 hits with elapsed 0 give 5.0.
    return double(hits) / double(elapsed > 0 ? elapsed : 1);
}

int guideBoardOf(int type)
{
    switch (type) {
    case 1:
    case 2:
    case kRomajiType: return 0;
    case 3: return 1;
    case 4: return 2;
    }
    return -1;
}

void appendPastRecord(RecordList &list, const QByteArray &text, int maxLogSize)
{
    if (list.size() < maxLogSize) {
        list.append(text);
    } else {
        // Appending first means removeFirst always has an entry to drop, even with a limit of 0. A
        // list already over the limit keeps its length and does not shrink.
        list.append(text);
        list.removeFirst();
    }
}

} // namespace pelko
