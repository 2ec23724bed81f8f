#pragma once
// Collects the keystrokes of the drill under way for the history: the view
// starts it with the drill, hands it every key, and takes the finished row when
// the drill reaches the log. Times come from a monotonic clock read on each key.
#include "drill/PelkoState.h"
#include "history/history_types.h"

#include <QElapsedTimer>

namespace pelko::history {

class DrillRecorder
{
public:
    // A new drill started now (UTC ms since the epoch): the clock starts from 0.
    void start(qint64 startedUtcMs);
    // Forgets the drill (a stopped drill is not recorded).
    void cancel();
    bool active() const { return m_active; }
    // The keys of the drill under way, in order.
    const QList<KeystrokeRow> &keys() const { return m_row.keys; }

    // One key of a drill of bytes (ASCII or half-width katakana), at its cell.
    void key(int position, unsigned char asked, unsigned char display, unsigned char typed);
    // One key given as texts (a romaji syllable, say).
    void key(int position, const QString &asked, const QString &display, const QString &typed);
    // ms since start() on the monotonic clock.
    qint64 elapsedMs() const;

    // The finished drill with the keys so far; the recorder is idle afterwards.
    // Figures are those of the result (the log's): hits, misses, seconds, rate.
    DrillRow finish(qint64 endedUtcMs, int type, bool blindMaster, bool weakKeys, int timeLevel, int hits,
                    int misses, int elapsedSeconds, double rate);

    // finish() with the figures of the drill state when the drill reached the log:
    // m_TypeFlug, m_ModeFlug (1: blind master), m_TimeFlug, m_HitCount, m_MissCount,
    // m_ElapsedTime and m_HitRate.
    DrillRow finish(qint64 endedUtcMs, const PelkoState &s, bool weakKeys = false);

private:
    QElapsedTimer m_clock;
    DrillRow m_row;
    bool m_active = false;
};

} // namespace pelko::history
