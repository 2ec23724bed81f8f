#pragma once
// The drill of types 1-4: 100 keys asked, the characters shown for them (upper
// case letters, kana, digits) and the keys typed, one per cell. Every key is
// taken, right or wrong; a cell shows a circle or a cross once typed.
#include "drill/running_drill.h"

namespace pelko {

// The bytes of a character drill.
struct DrillKeys
{
    DrillBytes m_Question{}; // the keys asked
    DrillBytes m_Display{};  // what each cell shows
    DrillBytes m_Input{};    // the keys typed
    int m_InputPos = 0;      // keys typed so far
};

class CharacterDrill final : public RunningDrill
{
public:
    // `mode` 1 (ブラインドマスター) tints the cells with their finger column's colour.
    CharacterDrill(int type, int mode, int timeLimit, const DrillBytes &question, const DrillBytes &display);

    const DrillKeys &keys() const { return m_Keys; }

    int cellCount() const override { return kDrillLength; }
    DrillCell cell(int i) const override;
    int currentCell() const override { return m_Keys.m_InputPos; }
    GuideKey nextKey() const override;
    // Enter and Esc are ignored; every other byte is typed into the next cell.
    TakeOutcome take(unsigned int ch) override;
    bool finished() const override { return m_Keys.m_InputPos >= kDrillLength; }
    DrillCounts counts() const override;
    DrillLog log() const override;

private:
    DrillKeys m_Keys;
    int m_Mode;
};

} // namespace pelko
