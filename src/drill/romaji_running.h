#pragma once
// The romaji drill (type 5) as a running drill: one kana per cell, typed in
// romaji keystroke by keystroke (drill/romaji_drill.h holds the rules). A key
// that continues no spelling is a miss: the cell gets a cross and the key is
// not taken.
#include "drill/running_drill.h"

#include <QStringList>

namespace pelko {

class RomajiRunningDrill final : public RunningDrill
{
public:
    // `kana`: the drill's text (at most kDrillLength used); `textOffset`: where
    // it began in the user's text (-1: not from one).
    RomajiRunningDrill(const QString &kana, int timeLimit, int textOffset = -1);
    // The cells that end a word (the words drill): a gap shows after each.
    void setWordEnds(const QList<int> &cells) { m_WordEnds = cells; }

    const romaji::RomajiDrill &drill() const { return m_Drill; }

    int cellCount() const override { return int(m_Drill.text.size()); }
    DrillCell cell(int i) const override;
    int currentCell() const override { return m_Drill.state.cell; }
    QString typedSoFar() const override { return romaji::typedSoFar(m_Drill.state); }
    bool showsTyping() const override { return true; }
    romaji::CellGuide guideUnder(int i) const override { return romaji::cellGuide(m_Drill.state, m_Drill.text, i); }
    GuideKey nextKey() const override;
    TakeOutcome take(unsigned int ch) override;
    bool finished() const override { return m_Drill.done(); }
    DrillCounts counts() const override { return {m_Drill.hits, m_Drill.misses, CountUnit::Keystrokes}; }
    DrillLog log() const override;

    // The keys still to type on each cell, following the suggested spelling
    // from what is typed now: the rest of a spelling for the current cell, a
    // whole one for each later cell, nothing for a complete cell. A key belongs
    // to the cell that is current when it is typed, so a chunk of two kana
    // (きゃ: kya) is all on its first cell. The key after a miss is nextKey().
    QStringList spellings() const;

private:
    romaji::RomajiDrill m_Drill;
    QList<int> m_WordEnds;
};

} // namespace pelko
