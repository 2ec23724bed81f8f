/*
 * Turns a finished drill's byte arrays into the list of strings that its log keeps. convertInput
 * maps typed keys to the characters to show, and buildDetailRecord compares question and input
 * position by position, adding a mistypeLine for each mismatch. The comparison uses the input
 * bytes, while the sentence shows the display and converted bytes.
 */
#include "records/detail_record.h"

#include "platform/kana_tables.h"
#include "platform/sjis.h"

namespace pelko::records {

namespace {

struct Texts
{
    QByteArray start = "START";
    QByteArray end = "END";
    QByteArray noData = "NODATA";
    QByteArray noMistake = sjis("間違いはありませんでした。");
    QByteArray ordinal = sjis("番目の”");   // after the position
    QByteArray when = sjis("”の時に”");    // between expected and typed
    QByteArray pressed = sjis("”を押しました。");
};

const Texts &texts()
{
    // Built on the first call, so the Shift-JIS conversions do not run during static
    // initialisation; the references handed out stay valid because the object is never rebuilt.
    static const Texts t;
    return t;
}

constexpr int kMaxMissChars = 100;

} // namespace

const QByteArray &startText() { return texts().start; }
const QByteArray &endText() { return texts().end; }
const QByteArray &noDataText() { return texts().noData; }
const QByteArray &noMistakeText() { return texts().noMistake; }

bool convertInput(int type, const DrillBytes &src, DrillBytes &dst)
{
    switch (type) {
    case 1:
    case 2:
        // toupper of the "C" locale: only a-z change.
        for (int i = 0; i < kDrillLength; ++i) {
            const unsigned char c = src[i];
            dst[i] = (c >= 'a' && c <= 'z') ? (unsigned char)(c - 'a' + 'A') : c;
        }
        return true;
    case 3:
        for (int i = 0; i < kDrillLength; ++i) {
            const unsigned char k = kana::kanaOfKey(src[i]);
            dst[i] = k ? k : src[i];
        }
        return true;
    case 4:
        dst = src;
        return true;
    }
    return false;
}

QByteArray mistypeLine(int pos, unsigned char expected, unsigned char typed)
{
    const Texts &t = texts();
    QByteArray line = QByteArray::number(pos);
    line.reserve(line.size() + t.ordinal.size() + t.when.size() + t.pressed.size() + 2);
    line += t.ordinal;
    line += char(expected);
    line += t.when;
    line += char(typed);
    line += t.pressed;
    return line;
}

DetailRecord buildDetailRecord(const DrillBytes &question, const DrillBytes &display,
                               const DrillBytes &input, const DrillBytes &typed)
{
    DetailRecord record;
    record.reserve(kDrillLength + 3);
    record.append(startText());
    QByteArray missChars;
    for (int j = 0; j < kDrillLength; ++j) {
        if (input[j] == 0 || input[j] == question[j])
            continue;
        record.append(mistypeLine(j, display[j], typed[j]));
        // Only this text is capped: the sentence is already appended, so a mistype beyond the cap
        // still gets its line. A character missed twice is added twice.
        if (missChars.size() < kMaxMissChars)
            missChars += char(display[j]);
    }
    // A size of 1 means that only "START" is there. A drill without mistypes gives 4 strings, one
    // with three gives 1 + 3 + 2 = 6; in both the miss text is second to last, where
    // readLogHeadMissTexts looks for it.
    if (record.size() == 1) {
        record.append(noMistakeText());
        missChars = noDataText();
    }
    record.append(missChars);
    record.append(endText());
    return record;
}

} // namespace pelko::records
