/*
 * Gathers one drill at a time: start() clears the row and the clock, key() appends strokes with
 * their times, and finish() adds the figures and hands the row over. Between drills the recorder
 * is idle and keys are ignored.
 */
#include "history/drill_recorder.h"

namespace pelko::history {

void DrillRecorder::start(qint64 startedUtcMs)
{
    m_row = DrillRow();
    m_row.startedMs = startedUtcMs;
    m_row.keys.reserve(128);
    m_clock.start();
    m_active = true;
}

void DrillRecorder::cancel()
{
    m_active = false;
    m_row = DrillRow();
}

// Gives 0 when idle, where the clock would still be counting from the last drill or never have
// been started.
qint64 DrillRecorder::elapsedMs() const
{
    return m_active ? m_clock.elapsed() : 0;
}

void DrillRecorder::key(int position, unsigned char asked, unsigned char display, unsigned char typed)
{
    if (!m_active)
        return;
    // Bytes become texts here, so both forms of key() fill the same list.
    m_row.keys.append({position, sharedKeyText(asked), sharedKeyText(display), sharedKeyText(typed), m_clock.elapsed()});
}

void DrillRecorder::key(int position, const QString &asked, const QString &display, const QString &typed)
{
    if (!m_active)
        return;
    m_row.keys.append({position, asked, display, typed, m_clock.elapsed()});
}

DrillRow DrillRecorder::finish(qint64 endedUtcMs, int type, bool blindMaster, bool weakKeys, int timeLevel,
                               int hits, int misses, int elapsedSeconds, double rate)
{
    // The row is moved out, keystrokes included, so cancel() must follow to give m_row a defined,
    // empty state again.
    DrillRow r = std::move(m_row);
    r.endedMs = endedUtcMs;
    r.type = type;
    r.blindMaster = blindMaster;
    r.weakKeys = weakKeys;
    r.timeLevel = timeLevel;
    r.hits = hits;
    r.misses = misses;
    r.elapsedSeconds = elapsedSeconds;
    r.rate = rate;
    cancel();
    return r;
}

DrillRow DrillRecorder::finish(qint64 endedUtcMs, const PelkoState &s, bool weakKeys)
{
    return finish(endedUtcMs, s.m_TypeFlug, s.m_ModeFlug == 1, weakKeys, s.m_TimeFlug, s.m_HitCount,
                  s.m_MissCount, s.m_ElapsedTime, s.m_HitRate);
}

} // namespace pelko::history
