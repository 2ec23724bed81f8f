/*
 * Presents the romaji drill through the RunningDrill interface. The text, judge state, miss marks
 * and counts sit in m_Drill, which romaji::startDrill fills and romaji::typeKey advances; the
 * methods translate between it and grid cells, guide keys and outcomes. After construction take is
 * what moves the drill on, while the others read its current state.
 */
#include "drill/romaji_running.h"

namespace pelko {

RomajiRunningDrill::RomajiRunningDrill(const QString &kana, int timeLimit, int textOffset)
    : RunningDrill(kRomajiType, timeLimit)
{
    romaji::startDrill(m_Drill, kana, textOffset);
}

DrillCell RomajiRunningDrill::cell(int i) const
{
    DrillCell c;
    c.ch = m_Drill.text[i].unicode();
    c.wordEnd = i + 1 < cellCount() && m_WordEnds.contains(i);
    const int cur = m_Drill.state.cell;
    if (i < cur) {
        c.mark = m_Drill.missed[i] ? CellMark::Cross : CellMark::Circle;
    } else if (i == cur) {
        c.mark = m_Drill.missed[i] ? CellMark::Cross : CellMark::None;
        c.ink = CellInk::Blue;
    }
    return c;
}

GuideKey RomajiRunningDrill::nextKey() const
{
    unsigned char c = romaji::nextKey(m_Drill);
    // The letters board shows capitals; a key it lacks lights nothing.
    if (c >= 'a' && c <= 'z')
        c = (unsigned char)(c - 'a' + 'A');
    return {GuideClass::Alpha, c};
}

TakeOutcome RomajiRunningDrill::take(unsigned int ch)
{
    TakeOutcome out;
    const romaji::KeyOutcome k = romaji::typeKey(m_Drill, ch);
    if (!k.counted)
        return out;
    out.result = k.hit ? TakeResult::Hit : TakeResult::Miss;
    out.finished = finished();
    out.keys = m_Drill.hits + m_Drill.misses;
    // The cell comes from the outcome, not from m_Drill.state, which a completing key has already
    // moved on.
    out.key = {k.cell, QLatin1Char(char(k.asked)), m_Drill.text[k.cell], QLatin1Char(char(ch & 0xFF))};
    return out;
}

DrillLog RomajiRunningDrill::log() const
{
    DrillLog l;
    l.type = type();
    l.missedKeys = m_Drill.missList;
    return l;
}

QStringList RomajiRunningDrill::spellings() const
{
    QStringList out(cellCount());
    romaji::RomajiState st = m_Drill.state;
    while (!romaji::isDone(st, m_Drill.text)) {
        const std::string keys = romaji::suggestedKeys(st, m_Drill.text);
        if (keys.empty())
            break;
        const romaji::RomajiStep r = romaji::step(st, m_Drill.text, keys[0]);
        if (!r.hit)
            break;
        // Filed before st moves on: with か at cell 0, k leaves st.cell at 0, and the a that
        // completes it still belongs to out[0].
        out[st.cell] += QLatin1Char(keys[0]);
        st = r.next;
    }
    return out;
}

} // namespace pelko
