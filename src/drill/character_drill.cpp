/*
 * Runs a drill over fixed byte arrays in which the same index means the same cell. take() stores
 * one typed byte and moves m_InputPos on; cells, guide key, counts and log are then worked out
 * from the arrays on request, so no separate tally has to be kept in step.
 */
#include "drill/character_drill.h"

#include "drill/drill_rules.h"
#include "platform/kana_tables.h"
#include "platform/sjis.h"

namespace pelko {

QChar keyCharOf(unsigned char b)
{
    const char16_t c = byteToDisplayChar(b);
    // A byte without a display character becomes U+FFFD, while byte 0 stays a null character.
    return c != 0 || b == 0 ? QChar(c) : QChar(char16_t(0xFFFD));
}

CharacterDrill::CharacterDrill(int type, int mode, int timeLimit, const DrillBytes &question,
                             const DrillBytes &display)
    : RunningDrill(type, timeLimit), m_Mode(mode)
{
    m_Keys.m_Question = question;
    m_Keys.m_Display = display;
}

DrillCell CharacterDrill::cell(int i) const
{
    DrillCell c;
    const unsigned char q = m_Keys.m_Question[i], t = m_Keys.m_Input[i];
    c.ch = byteToDisplayChar(m_Keys.m_Display[i]);
    c.tinted = m_Mode == 1;
    const bool letters = type() == 1 || type() == 2;
    // The current cell is tested before its typed byte, so it gets ink or the space sign and never
    // a mark.
    if (i == m_Keys.m_InputPos) {
        if (letters && q == ' ')
            c.spaceNext = true;
        else
            c.ink = (m_Mode == 0 || type() == 4) ? CellInk::Blue : CellInk::White;
    } else if (t != 0) {
        c.mark = t == q ? CellMark::Circle : CellMark::Cross;
    }
    return c;
}

GuideKey CharacterDrill::nextKey() const
{
    const int pos = m_Keys.m_InputPos;
    // After the last key the position equals kDrillLength, one past the arrays, so an empty guide
    // key is returned before they are read.
    if (pos >= kDrillLength)
        return {};
    const unsigned char c = m_Keys.m_Display[pos];
    switch (type()) {
    case 3: return {GuideClass::Kana, c};
    case 4: return {GuideClass::Suuji, c};
    default: return {m_Keys.m_Question[pos] == ' ' ? GuideClass::Space : GuideClass::Alpha, c};
    }
}

TakeOutcome CharacterDrill::take(unsigned int ch)
{
    TakeOutcome out;
    if (ch == 13 || ch == 27 || finished())
        return out;
    // Moving on first lets finished() below count this key: the 100th is stored at pos 99 and
    // leaves m_InputPos at 100.
    const int pos = m_Keys.m_InputPos++;
    unsigned char typed = (unsigned char)(ch & 0xFF);
    // The kana drill asks for the key that carries each kana: a keyboard set to
    // the kana layout types the kana itself, which stands for the same key.
    if (type() == 3)
        if (const unsigned char key = kana::keyOfKana(typed))
            typed = key;
    m_Keys.m_Input[pos] = typed;
    out.result = typed == m_Keys.m_Question[pos] ? TakeResult::Hit : TakeResult::Miss;
    out.finished = finished();
    out.keys = m_Keys.m_InputPos;
    out.key = {pos, keyCharOf(m_Keys.m_Question[pos]), keyCharOf(m_Keys.m_Display[pos]), keyCharOf(typed)};
    return out;
}

DrillCounts CharacterDrill::counts() const
{
    const Judgement j = judge(m_Keys.m_Question, m_Keys.m_Input, m_Keys.m_InputPos);
    return {j.hits, j.misses, CountUnit::Characters};
}

DrillLog CharacterDrill::log() const
{
    DrillLog l;
    l.type = type();
    l.asked = m_Keys.m_Question;
    l.shown = m_Keys.m_Display;
    l.typed = m_Keys.m_Input;
    return l;
}

} // namespace pelko
