/*
 * Turns the misses of a finished romaji drill into the byte strings of its detail record.
 * buildRomajiRecord makes one pass over the misses, adding a sentence from romajiMistypeLine for
 * each and collecting the asked letters for the text near the end.
 */
#include "records/romaji_record.h"

#include "platform/sjis.h"
#include "records/detail_record.h"

namespace pelko::records {

namespace {

constexpr int kMaxMissChars = 100;

// Changes a-z only and ignores the locale; other bytes pass through as they are.
unsigned char upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? (unsigned char)(c - 'a' + 'A') : c; }

struct Texts
{
    QByteArray ordinal = sjis("番目の”");
    QByteArray when = sjis("”の時に”");
    QByteArray pressed = sjis("”を押しました。");
};

const Texts &texts()
{
    // Converted to Shift-JIS on the first call and shared by the later ones.
    static const Texts t;
    return t;
}

} // namespace

QByteArray romajiMistypeLine(const romaji::RomajiMiss &miss)
{
    const Texts &t = texts();
    QByteArray line = QByteArray::number(miss.cell);
    line += t.ordinal;
    // Shift-JIS has no ゔ, ゕ or ゖ: their katakana stand in, so the line shows the kana.
    const char16_t kana = miss.kana >= u'ゔ' && miss.kana <= u'ゖ' ? char16_t(miss.kana + 0x60) : miss.kana;
    // For example ゔ (U+3094) has become ヴ (U+30F4) here.
    line += toSjis(QString(QChar(kana)));
    line += t.when;
    line += char(upper(miss.typed));
    line += t.pressed;
    return line;
}

DetailRecord buildRomajiRecord(const QList<romaji::RomajiMiss> &misses)
{
    DetailRecord record;
    record.reserve(misses.size() + 3);
    record.append(startText());
    QByteArray missChars;
    for (const romaji::RomajiMiss &m : misses) {
        record.append(romajiMistypeLine(m));
        const unsigned char asked = upper(m.asked);
        // Past the cap a miss still has its sentence above; only its letter is dropped.
        if (asked >= 'A' && asked <= 'Z' && missChars.size() < kMaxMissChars)
            missChars += char(asked);
    }
    if (misses.isEmpty())
        record.append(noMistakeText());
    if (missChars.isEmpty())
        missChars = noDataText();
    record.append(missChars);
    record.append(endText());
    return record;
}

} // namespace pelko::records
