#pragma once
// The romaji an input method accepts for each kana: every hiragana (small ones
// included), ー and the common punctuation. Spellings of one kana, and of a kana
// followed by a small ゃゅょぁぃぅぇぉゎ typed as one chunk (kya, sha, thi ...).
// ん and っ have two more forms that depend on the next key; the judge handles
// them (single n before a consonant other than n/y; っ by doubling the next
// kana's first consonant, or t before ch).
#include <span>
#include <string_view>

namespace pelko::romaji {

// True for a character the drill can show and judge: hiragana U+3041..U+3096,
// ー, 。、「」！？ and ・.
bool isKnown(char16_t c);
// ぁぃぅぇぉゃゅょゎ: the small kana that can end a two-kana chunk.
bool isSmallTail(char16_t c);

// Spellings of one kana, the preferred one first; empty for an unknown character.
// For ん: nn, n', xn; for っ: xtu, ltu, xtsu, ltsu.
std::span<const std::string_view> spellingsOf(char16_t kana);
// Spellings of kana + small tail as one chunk (きゃ: kya; しゃ: sha, sya), preferred
// first; empty when the pair has no one-chunk form.
std::span<const std::string_view> spellingsOf(char16_t kana, char16_t smallTail);

// Keys that can double into っ: every consonant letter but n.
inline bool doublesIntoSokuon(char key)
{
    return key >= 'a' && key <= 'z' && key != 'n' && key != 'a' && key != 'i' && key != 'u'
           && key != 'e' && key != 'o';
}
// Keys after which a single n is ん: consonants other than n and y.
inline bool endsSingleN(char key)
{
    return doublesIntoSokuon(key) && key != 'y';
}

} // namespace pelko::romaji
