#pragma once
// The drill history on disk: one SQLite file ("history.sqlite") in the user's
// folder, through Qt SQL. The only place in the program that speaks SQL; the
// rest sees plain rows.
//
// Table drills holds one row per drill; its keystrokes are kept with it as a
// JSON array of [position, asked, display, typed, ms] (one read per drill, which
// keeps the statistics of a long history fast). The view "keystrokes" lays them
// out one row per keystroke for the sqlite3 tool. Beside them, each drill's
// per-key figures, their sums per UTC day and per type, and each day's drills
// without keystrokes in one row (figure_tables.h), written with the drill, from
// which the statistics come without reading keystrokes or a row per drill.
//
// Failures are values: a locked database or a full disk is reported and the
// caller tells the user; a damaged file (not a database, or corrupt) is renamed
// aside ("history.sqlite.damaged-<n>") and an empty history started.
#include "history/history_stats.h"
#include "history/history_types.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace pelko::history {

enum class StoreError {
    None,
    Locked,    // another program holds the database
    DiskFull,
    Damaged,   // not a database or corrupt (set aside when it could be)
    ReadOnly,  // the file or its folder cannot be written
    Failed,    // anything else (cannot open, unexpected SQL error)
};

struct StoreResult
{
    StoreError error = StoreError::None;
    QString message;   // the database's own words, for the message box
    QString asidePath; // where a damaged file went ("" when none was set aside)
    bool ok() const { return error == StoreError::None; }
};

// 1: drills with their keystrokes; 2: per-key figures of drills and days;
// 3: the drills' figures without their keystrokes in an index of their own.
// 4: the course stage of each drill. 5: per-key figures of each type's whole
// history, and each day's drills without keystrokes in one row.
constexpr int kSchemaVersion = 5;

class HistoryStore
{
public:
    static QString fileName(); // "history.sqlite"

    explicit HistoryStore(const QString &path);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    QString path() const;

    // Opens the file, creating or migrating the schema. A damaged file is set
    // aside and a new one made: the result then says Damaged with asidePath set
    // and the store is open on the new file.
    //
    // The file is kept in the user's folder: a symbolic link under its name (or
    // under its "-wal"/"-shm") is never written through; the link is replaced by a
    // copy of the file it points at (a dangling one is removed), so nothing
    // outside the folder is created or changed. A file that may not be written is
    // opened for reading only, without the side files SQLite would leave, and a
    // later write tries again once the permission is back.
    StoreResult open();
    // Opens for reading only: nothing in the folder is created or changed, so it
    // works in a folder the user may read but not write. A file not made yet
    // reads as an empty history.
    StoreResult openReadOnly();
    bool isOpen() const;
    bool isReadOnly() const;
    void close();

    // Called now and then while open() builds the figures of an older history:
    // drills done and the total.
    using Progress = std::function<void(qint64 done, qint64 total)>;
    void setUpgradeProgress(Progress progress);

    // The schema version of the open file (PRAGMA user_version).
    int schemaVersion() const;

    // Writes one drill with its keystrokes in one transaction. Returns the new
    // row id through *id when given. A damaged file found while writing is set
    // aside, a new one made, and the drill written there.
    StoreResult addDrill(const DrillRow &drill, qint64 *id = nullptr);

    // Drills of one type whose start lies in the period before nowMs, oldest
    // first; with their keystrokes unless withKeys is false.
    QList<DrillRow> drills(int type, Period period, qint64 nowMs, bool withKeys = true,
                           StoreResult *result = nullptr) const;
    // The per-key table of the drills of one type whose start lies in the period
    // before nowMs, from the stored figures: what keyTable gives for those drills.
    QList<KeyStat> keyStats(int type, Period period, qint64 nowMs, StoreResult *result = nullptr) const;
    // What the statistics of a type and period need, read as one snapshot: the
    // drills without their keystrokes and keyStats for them.
    StatsInput statsInput(int type, Period period, qint64 nowMs, StoreResult *result = nullptr) const;
    // Every drill, oldest first (ties by type), for export.
    QList<DrillRow> allDrills(StoreResult *result = nullptr) const;
    // True when a drill with this start time and type is stored.
    bool contains(qint64 startedMs, int type, StoreResult *result = nullptr) const;

    // Adds the drills not already stored (same start time and type), all in one
    // transaction. *added and *skipped count them.
    StoreResult merge(const QList<DrillRow> &drills, int *added = nullptr, int *skipped = nullptr);
    // The same for drills handed out one at a time: next(d) gives Drill with *d
    // set, End, or Stop (an error or a cancel of the caller's), after which
    // nothing is kept and the result says Failed.
    enum class Next { Drill, End, Stop };
    StoreResult merge(const std::function<Next(DrillRow &d)> &next, int *added = nullptr, int *skipped = nullptr);

    // Runs one statement on the connection (tests use it to set pragmas).
    StoreResult execForTest(const QString &sql);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace pelko::history
