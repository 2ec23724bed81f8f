#pragma once
// The detail record of one finished drill: one Shift-JIS sentence per mistyped
// position and the characters that were missed.
#include "platform/drill_types.h"
#include "records/log_file.h"

#include <QByteArray>

namespace pelko::records {

// Fixed texts of a record, as Shift-JIS bytes.
const QByteArray &startText();     // "START"
const QByteArray &endText();       // "END"
const QByteArray &noDataText();    // "NODATA"
const QByteArray &noMistakeText(); // "間違いはありませんでした。"

// The characters a mistype line shows for the typed keys. Types 1, 2: a-z in
// upper case, everything else unchanged; 3: the kana on the key of the JIS kana
// layout (keys outside the table unchanged); 4: unchanged. Outside 1..4 it
// converts nothing and returns false.
bool convertInput(int type, const DrillBytes &src, DrillBytes &dst);

// "<pos>番目の”<expected>”の時に”<typed>”を押しました。"
QByteArray mistypeLine(int pos, unsigned char expected, unsigned char typed);

// The record of a finished drill; `typed` is the converted input. A position is
// mistyped when its input byte is not 0 and differs from the question byte.
DetailRecord buildDetailRecord(const DrillBytes &question, const DrillBytes &display,
                               const DrillBytes &input, const DrillBytes &typed);

} // namespace pelko::records
