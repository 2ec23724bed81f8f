/*
 * Runs one drill key by key on a RomajiDrill owned by the caller. startDrill has to come first;
 * typeKey then sorts each key, puts the printable ones to the judge's step() and records the
 * result.
 */
#include "drill/romaji_drill.h"

namespace pelko::romaji {

void startDrill(RomajiDrill &d, const QString &kana, int textOffset)
{
    d = RomajiDrill();
    d.text = kana.left(kDrillLength);
    d.textOffset = textOffset;
    d.missList.reserve(kDrillLength);
}

KeyClass classifyKey(unsigned int ch)
{
    if (ch == 13 || ch == 27)
        return KeyClass::Ignored;
    if (ch >= 0x20 && ch < 0x7F)
        return KeyClass::Judged;
    return KeyClass::Miss;
}

unsigned char nextKey(const RomajiDrill &d)
{
    if (d.done())
        return 0;
    const std::string keys = suggestedKeys(d.state, d.text);
    return keys.empty() ? 0 : (unsigned char)keys[0];
}

KeyOutcome typeKey(RomajiDrill &d, unsigned int ch)
{
    KeyOutcome out;
    const KeyClass k = classifyKey(ch);
    if (k == KeyClass::Ignored || d.done())
        return out;
    out.counted = true;
    out.cell = d.state.cell;
    // Cell and asked key are read before a hit replaces the state, so they describe the moment of
    // typing.
    out.asked = nextKey(d);
    const unsigned char key = (unsigned char)(ch & 0xFF);
    if (k == KeyClass::Judged) {
        const RomajiStep s = step(d.state, d.text, char(key));
        if (s.hit) {
            out.hit = true;
            out.completed = s.completed;
            d.state = s.next;
            ++d.hits;
            return out;
        }
    }
    // The state is left alone, so a miss keeps the same cell and any keys already accepted for it.
    ++d.misses;
    d.missed[out.cell] = true;
    d.missList.append({out.cell, d.text[out.cell].unicode(), key, out.asked});
    return out;
}

} // namespace pelko::romaji
