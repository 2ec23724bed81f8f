/*
 * Finds the accepted romaji for a kana, alone or with a small tail. The literal list kEntries is
 * spread once, on the first lookup, into an array of slots indexed by character, each with one
 * list for the lone kana and one per tail. Later lookups only compute the indexes and return spans
 * over those lists. The spans stay valid until the program ends, because the table is a
 * function-local static that nothing changes after its constructor and its strings are views of
 * literals.
 */
#include "drill/romaji_table.h"

#include <array>
#include <vector>

namespace pelko::romaji {

namespace {

// The first character must have a slot and a second one must be in kTails, since Table uses both
// indexes unchecked. A second entry for the same kana would replace the first, not add to it.
struct Entry { std::u16string_view kana; std::string_view spellings; };

// One kana, or a kana and its small tail typed as one chunk. Spellings are
// separated by spaces, the preferred one first.
constexpr Entry kEntries[] = {
    {u"あ", "a"}, {u"い", "i yi"}, {u"う", "u wu whu"}, {u"え", "e"}, {u"お", "o"},
    {u"ぁ", "xa la"}, {u"ぃ", "xi li xyi lyi"}, {u"ぅ", "xu lu"}, {u"ぇ", "xe le xye lye"}, {u"ぉ", "xo lo"},
    {u"か", "ka ca"}, {u"き", "ki"}, {u"く", "ku cu qu"}, {u"け", "ke"}, {u"こ", "ko co"},
    {u"が", "ga"}, {u"ぎ", "gi"}, {u"ぐ", "gu"}, {u"げ", "ge"}, {u"ご", "go"},
    {u"さ", "sa"}, {u"し", "shi si ci"}, {u"す", "su"}, {u"せ", "se ce"}, {u"そ", "so"},
    {u"ざ", "za"}, {u"じ", "ji zi"}, {u"ず", "zu"}, {u"ぜ", "ze"}, {u"ぞ", "zo"},
    {u"た", "ta"}, {u"ち", "chi ti"}, {u"つ", "tsu tu"}, {u"て", "te"}, {u"と", "to"},
    {u"だ", "da"}, {u"ぢ", "di"}, {u"づ", "du"}, {u"で", "de"}, {u"ど", "do"},
    {u"な", "na"}, {u"に", "ni"}, {u"ぬ", "nu"}, {u"ね", "ne"}, {u"の", "no"},
    {u"は", "ha"}, {u"ひ", "hi"}, {u"ふ", "fu hu"}, {u"へ", "he"}, {u"ほ", "ho"},
    {u"ば", "ba"}, {u"び", "bi"}, {u"ぶ", "bu"}, {u"べ", "be"}, {u"ぼ", "bo"},
    {u"ぱ", "pa"}, {u"ぴ", "pi"}, {u"ぷ", "pu"}, {u"ぺ", "pe"}, {u"ぽ", "po"},
    {u"ま", "ma"}, {u"み", "mi"}, {u"む", "mu"}, {u"め", "me"}, {u"も", "mo"},
    {u"や", "ya"}, {u"ゆ", "yu"}, {u"よ", "yo"},
    {u"ゃ", "xya lya"}, {u"ゅ", "xyu lyu"}, {u"ょ", "xyo lyo"},
    {u"ら", "ra"}, {u"り", "ri"}, {u"る", "ru"}, {u"れ", "re"}, {u"ろ", "ro"},
    {u"わ", "wa"}, {u"ゐ", "wyi wi"}, {u"ゑ", "wye we"}, {u"を", "wo"}, {u"ゎ", "xwa lwa"},
    {u"ん", "nn n' xn"}, {u"っ", "xtu ltu xtsu ltsu"}, {u"ゔ", "vu"},
    {u"ゕ", "xka lka"}, {u"ゖ", "xke lke"},
    {u"ー", "-"}, {u"。", "."}, {u"、", ","}, {u"「", "["}, {u"」", "]"},
    {u"！", "!"}, {u"？", "?"}, {u"・", "/"},

    {u"きゃ", "kya"}, {u"きぃ", "kyi"}, {u"きゅ", "kyu"}, {u"きぇ", "kye"}, {u"きょ", "kyo"},
    {u"ぎゃ", "gya"}, {u"ぎぃ", "gyi"}, {u"ぎゅ", "gyu"}, {u"ぎぇ", "gye"}, {u"ぎょ", "gyo"},
    {u"しゃ", "sha sya"}, {u"しぃ", "syi"}, {u"しゅ", "shu syu"}, {u"しぇ", "she sye"}, {u"しょ", "sho syo"},
    {u"じゃ", "ja zya jya"}, {u"じぃ", "zyi jyi"}, {u"じゅ", "ju zyu jyu"}, {u"じぇ", "je zye jye"},
    {u"じょ", "jo zyo jyo"},
    {u"ちゃ", "cha tya cya"}, {u"ちぃ", "tyi cyi"}, {u"ちゅ", "chu tyu cyu"}, {u"ちぇ", "che tye cye"},
    {u"ちょ", "cho tyo cyo"},
    {u"ぢゃ", "dya"}, {u"ぢぃ", "dyi"}, {u"ぢゅ", "dyu"}, {u"ぢぇ", "dye"}, {u"ぢょ", "dyo"},
    {u"にゃ", "nya"}, {u"にぃ", "nyi"}, {u"にゅ", "nyu"}, {u"にぇ", "nye"}, {u"にょ", "nyo"},
    {u"ひゃ", "hya"}, {u"ひぃ", "hyi"}, {u"ひゅ", "hyu"}, {u"ひぇ", "hye"}, {u"ひょ", "hyo"},
    {u"びゃ", "bya"}, {u"びぃ", "byi"}, {u"びゅ", "byu"}, {u"びぇ", "bye"}, {u"びょ", "byo"},
    {u"ぴゃ", "pya"}, {u"ぴぃ", "pyi"}, {u"ぴゅ", "pyu"}, {u"ぴぇ", "pye"}, {u"ぴょ", "pyo"},
    {u"みゃ", "mya"}, {u"みぃ", "myi"}, {u"みゅ", "myu"}, {u"みぇ", "mye"}, {u"みょ", "myo"},
    {u"りゃ", "rya"}, {u"りぃ", "ryi"}, {u"りゅ", "ryu"}, {u"りぇ", "rye"}, {u"りょ", "ryo"},
    {u"てゃ", "tha"}, {u"てぃ", "thi"}, {u"てゅ", "thu"}, {u"てぇ", "the"}, {u"てょ", "tho"},
    {u"でゃ", "dha"}, {u"でぃ", "dhi"}, {u"でゅ", "dhu"}, {u"でぇ", "dhe"}, {u"でょ", "dho"},
    {u"とぁ", "twa"}, {u"とぃ", "twi"}, {u"とぅ", "twu"}, {u"とぇ", "twe"}, {u"とぉ", "two"},
    {u"どぁ", "dwa"}, {u"どぃ", "dwi"}, {u"どぅ", "dwu"}, {u"どぇ", "dwe"}, {u"どぉ", "dwo"},
    {u"つぁ", "tsa"}, {u"つぃ", "tsi"}, {u"つぇ", "tse"}, {u"つぉ", "tso"},
    {u"ふぁ", "fa fwa"}, {u"ふぃ", "fi fwi fyi"}, {u"ふぅ", "fwu"}, {u"ふぇ", "fe fwe fye"},
    {u"ふぉ", "fo fwo"}, {u"ふゃ", "fya"}, {u"ふゅ", "fyu"}, {u"ふょ", "fyo"},
    {u"うぁ", "wha"}, {u"うぃ", "wi whi"}, {u"うぇ", "we whe"}, {u"うぉ", "who"}, {u"いぇ", "ye"},
    {u"ゔぁ", "va"}, {u"ゔぃ", "vi vyi"}, {u"ゔぇ", "ve vye"}, {u"ゔぉ", "vo"},
    {u"ゔゃ", "vya"}, {u"ゔゅ", "vyu"}, {u"ゔょ", "vyo"},
    {u"くぁ", "qa kwa qwa"}, {u"くぃ", "qi qwi qyi"}, {u"くぅ", "qwu"}, {u"くぇ", "qe qwe qye"},
    {u"くぉ", "qo qwo"}, {u"くゃ", "qya"}, {u"くゅ", "qyu"}, {u"くょ", "qyo"},
    {u"ぐぁ", "gwa"}, {u"ぐぃ", "gwi"}, {u"ぐぅ", "gwu"}, {u"ぐぇ", "gwe"}, {u"ぐぉ", "gwo"},
    {u"すぁ", "swa"}, {u"すぃ", "swi"}, {u"すぅ", "swu"}, {u"すぇ", "swe"}, {u"すぉ", "swo"},
};

// These lie outside the hiragana range and take the slots after it, in this order: hiragana fill 0
// to 85, ー is 86 and ・ is 93, which makes 94 slots.
constexpr char16_t kExtra[] = {u'ー', u'。', u'、', u'「', u'」', u'！', u'？', u'・'};
// A tail's position here is its index in Slot::pair, so ぁ is 0, ゃ is 5 and ゎ is 8.
constexpr std::u16string_view kTails = u"ぁぃぅぇぉゃゅょゎ";
constexpr int kHiraganaFirst = 0x3041, kHiraganaLast = 0x3096;
constexpr int kHiraganaCount = kHiraganaLast - kHiraganaFirst + 1;
constexpr int kSlots = kHiraganaCount + int(std::size(kExtra));

// Slot index of a character, or -1 when the table has no place for it. あ is U+3042, one past the
// first hiragana, so its slot is 1.
int slotOf(char16_t c)
{
    if (c >= kHiraganaFirst && c <= kHiraganaLast)
        return c - kHiraganaFirst;
    for (int i = 0; i < int(std::size(kExtra)); ++i)
        if (kExtra[i] == c)
            return kHiraganaCount + i;
    return -1;
}

int tailOf(char16_t c)
{
    const auto p = kTails.find(c);
    return p == std::u16string_view::npos ? -1 : int(p);
}

// Cuts at single spaces and keeps the order, which is what makes the first spelling the preferred
// one: "shi si ci" gives shi, si, ci. The pieces are views into s, so its characters must outlive
// the result.
std::vector<std::string_view> split(std::string_view s)
{
    std::vector<std::string_view> out;
    while (!s.empty()) {
        const auto sp = s.find(' ');
        // Without a space sp is npos, and substr then takes all that is left; the next line
        // empties s and ends the loop.
        out.push_back(s.substr(0, sp));
        s = sp == std::string_view::npos ? std::string_view() : s.substr(sp + 1);
    }
    return out;
}

// The spellings that start with one character. An empty list in pair means that this kana and that
// tail have no one-chunk form.
struct Slot
{
    std::vector<std::string_view> single;
    std::array<std::vector<std::string_view>, kTails.size()> pair;
};

struct Table
{
    std::array<Slot, kSlots> slots;
    Table()
    {
        for (const Entry &e : kEntries) {
            Slot &s = slots[slotOf(e.kana[0])];
            if (e.kana.size() == 1)
                s.single = split(e.spellings);
            else
                s.pair[tailOf(e.kana[1])] = split(e.spellings);
        }
    }
};

// Built on the first call; the language guarantees that a local static is initialised once, even
// when threads race for it.
const Table &table()
{
    static const Table t;
    return t;
}

} // namespace

bool isKnown(char16_t c)
{
    // A slot alone does not make a character known: it must also have a spelling, so a hiragana
    // dropped from kEntries would become unknown here.
    const int s = slotOf(c);
    return s >= 0 && !table().slots[s].single.empty();
}

bool isSmallTail(char16_t c)
{
    return tailOf(c) >= 0;
}

std::span<const std::string_view> spellingsOf(char16_t kana)
{
    const int s = slotOf(kana);
    if (s < 0)
        return {};
    return table().slots[s].single;
}

std::span<const std::string_view> spellingsOf(char16_t kana, char16_t smallTail)
{
    // For きゃ this is slot 12 and tail 5, whose list holds kya. For かゃ both indexes are valid but
    // the list is empty, so the caller gets an empty span just as for an unknown character.
    const int s = slotOf(kana), t = tailOf(smallTail);
    if (s < 0 || t < 0)
        return {};
    return table().slots[s].pair[t];
}

} // namespace pelko::romaji
