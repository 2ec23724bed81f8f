#include "drill/romaji_guide.h"

#include "drill/romaji_table.h"

namespace pelko::romaji {

CellGuide cellGuide(const RomajiState &state, QStringView text, int cell)
{
    CellGuide g;
    if (cell < state.cell || cell >= text.size())
        return g;
    if (cell == state.cell) {
        g.typed = QString::fromLatin1(state.pending);
        g.rest = QString::fromLatin1(suggestedKeys(state, text));
        return g;
    }
    // The small kana of a two-kana syllable is spelled with the kana before it.
    const char16_t c = text[cell].unicode();
    if (isSmallTail(c) && !spellingsOf(text[cell - 1].unicode(), c).empty())
        return g;
    g.rest = QString::fromLatin1(suggestedKeys(RomajiState{cell, {}}, text));
    return g;
}

} // namespace pelko::romaji
