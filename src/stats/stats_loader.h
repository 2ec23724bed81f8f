#pragma once
// Where the statistics window gets its figures: the drills of a type and period
// from the owner's source, and the statistics computed from them. In the
// background mode the work runs on a pool thread and what was loaded is kept
// per type and period (the drills without their keystrokes), so going back to
// one is immediate.
#include "history/history_stats.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QTimeZone>
#include <functional>

struct CStatsLoaded
{
    QList<pelko::history::DrillRow> drills;
    pelko::history::Statistics stats;
};

class CStatsLoader : public QObject
{
    Q_OBJECT
public:
    // The drills of a type (1..5) and period, oldest first, with the per-key
    // table of them or with their keystrokes.
    using Source = std::function<pelko::history::StatsInput(int type, pelko::history::Period period)>;

    CStatsLoader(Source source, QObject *parent);

    // With a source that may be called from another thread.
    void setBackground(bool on) { m_Background = on; }
    // A load started on the pool thread is not done yet.
    bool loading() const { return m_Loading; }
    // What was kept goes (an import changed the history).
    void clearCache() { m_Cache.clear(); }

    // True with *out filled when the figures are there at once (no background
    // mode, or kept from before); false when a worker started: loaded() follows.
    // A later load makes the result of an earlier one unwanted.
    bool load(int type, pelko::history::Period period, const QTimeZone &zone, CStatsLoaded *out);

signals:
    void loaded(const CStatsLoaded &result);

private:
    Source m_Source;
    bool m_Background = false;
    bool m_Loading = false;
    int m_Generation = 0; // the load whose result is still wanted
    QHash<int, CStatsLoaded> m_Cache; // by type * 16 + period
};
