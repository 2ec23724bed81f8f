#pragma once
// The detail record of a finished romaji drill, in the layout of the other
// types: "START", one sentence per missed keystroke in order, the miss-character
// text, "END".
#include "drill/romaji_drill.h"
#include "records/log_file.h"

namespace pelko::records {

// "<cell>番目の”<kana>”の時に”<KEY>”を押しました。": the kana in Shift-JIS (two
// bytes), the typed key with a-z in upper case (as type 1 shows them).
QByteArray romajiMistypeLine(const romaji::RomajiMiss &miss);

// The record of the misses. The miss-character text holds the asked key of each
// miss that asked a letter, upper case (the score sheet counts it on the letter
// chart), at most 100 bytes; "NODATA" with the no-mistake line when there was no
// miss, or when no miss asked a letter.
DetailRecord buildRomajiRecord(const QList<romaji::RomajiMiss> &misses);

} // namespace pelko::records
