#pragma once
// The romaji spelling shown small under each kana of a romaji drill. Cells
// before the current one show nothing; the current cell shows the keys typed
// for it so far and the rest of the spelling they are heading for (after "si"
// the rest of し by si, not by shi); later cells show the preferred spelling of
// the chunk that begins there (a two-kana syllable under its first kana, っ as
// the doubled consonant of the next kana). Pure functions of the judge's state.
#include "drill/romaji_judge.h"

#include <QString>
#include <QStringView>

namespace pelko::romaji {

struct CellGuide
{
    QString typed; // keys typed for the cell so far (the current cell only)
    QString rest;  // the spelling still to type
    bool operator==(const CellGuide &) const = default;
};

CellGuide cellGuide(const RomajiState &state, QStringView text, int cell);

} // namespace pelko::romaji
