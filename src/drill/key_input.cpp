/*
 * Translates a key press into the single byte a drill compares. keyToByte settles modifiers and
 * special keys first, then tries a single character as full-width kana, and leaves the rest to
 * keyTextToByte.
 */
#include "drill/key_input.h"

#include "platform/sjis.h"

namespace pelko {

unsigned char fullWidthKanaByte(char16_t c)
{
    // Index i holds the full-width form of byte 0xA1 + i.
    static constexpr char16_t kFull[] = {
        0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2,                 // 。「」、・ヲ
        0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,                         // ァィゥェォ
        0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC,                         // ャュョッー
        0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,                         // アイウエオ
        0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,                         // カキクケコ
        0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD,                         // サシスセソ
        0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,                         // タチツテト
        0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE,                         // ナニヌネノ
        0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB,                         // ハヒフヘホ
        0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2,                         // マミムメモ
        0x30E4, 0x30E6, 0x30E8,                                         // ヤユヨ
        0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED,                         // ラリルレロ
        0x30EF, 0x30F3, 0x309B, 0x309C,                                 // ワン゛゜
    };
    // The byte is computed from the index, so a missing or extra entry would shift every kana
    // after it. Hiragana あ (0x3042) becomes ア (0x30A2), found at index 16, which gives 0xB1.
    static_assert(sizeof(kFull) / sizeof(kFull[0]) == 0xDF - 0xA1 + 1);
    // The combining voiced marks stand for the same keys.
    if (c == 0x3099)
        return 0xDE;
    if (c == 0x309A)
        return 0xDF;
    // Hiragana (an input method in hiragana direct input) as its katakana.
    if (c >= 0x3041 && c <= 0x3093)
        c = char16_t(c + 0x60);
    for (unsigned i = 0; i < sizeof(kFull) / sizeof(kFull[0]); ++i)
        if (kFull[i] == c)
            return static_cast<unsigned char>(0xA1 + i);
    // 0 means not found, as for ガ, which has no single entry in the table.
    return 0;
}

int keyToByte(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    if (modifiers & Qt::AltModifier)
        return kNoCharacter;
    // Turned away before the text is looked at, since Qt can report the character 0x7F for this
    // key.
    if (key == Qt::Key_Delete)
        return kNoCharacter;
    if (key == Qt::Key_Backtab)
        return '\t';
    if (modifiers & Qt::ControlModifier) {
        // Control codes as on a terminal: Ctrl+A gives 1 and Ctrl+M gives 13, the Enter code that
        // CharacterDrill::take ignores.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return key - Qt::Key_A + 1;
        switch (key) {
        // Here 0 is a real character code, unlike the 0 of fullWidthKanaByte.
        case Qt::Key_At: return 0;
        case Qt::Key_BracketLeft: return 27;
        case Qt::Key_Backslash: return 28;
        case Qt::Key_BracketRight: return 29;
        case Qt::Key_AsciiCircum: return 30;
        case Qt::Key_Underscore: return 31;
        default: break;
        }
    }
    // Longer texts, such as several characters delivered at once, skip the kana table.
    if (text.size() == 1) {
        if (const unsigned char b = fullWidthKanaByte(text.at(0).unicode()))
            return b;
    }
    return keyTextToByte(text);
}

} // namespace pelko
