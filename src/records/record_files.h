#pragma once
// The record files on disk: loading the four logs at start-up, appending a
// finished drill, Set.dat, and the readers the score sheet and the mistype
// viewer use. No message boxes here: each operation says what happened and the
// caller tells the user.
//
// Writes are atomic (a temporary file renamed over the old one), so a failed or
// interrupted write leaves the old file whole. A log that cannot be read is
// damaged: it is renamed aside in its folder ("<name>.damaged-<n>") so that its
// bytes survive, and the program goes on as if it were absent.
#include "platform/record_values.h"
#include "records/append_log.h"
#include "records/log_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace pelko::records {

enum class FileState {
    Absent,  // no file, or an empty one
    Read,    // the bytes were read
    Failed,  // something is there but cannot be read
};

struct FileBytes
{
    FileState state = FileState::Absent;
    QByteArray data;
    QString error;
};

// Reads a file (at most maxBytes when that is not negative).
FileBytes readFileBytes(const QString &path, qint64 maxBytes = -1);

// Replaces the file at `path` with `bytes` atomically.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Renames a damaged file to the first unused "<name>.damaged-<n>" (n from 1)
// beside it. Returns the new path, or an empty string when that failed.
QString setAside(const QString &path, QString *error = nullptr);

// Outcome of reading one log at start-up.
struct LoadOutcome
{
    int type = 0;
    QString path;
    bool loaded = false;  // the list and best text came from the file
    bool damaged = false; // the file could not be read; the type starts empty
    QString error;        // why it was damaged
    QString asidePath;    // where the damaged file was moved ("" when it could not be moved)
};

// Loads one type's past-record list, best text and best value from its log.
// An absent file changes nothing; a damaged one is set aside and changes nothing.
LoadOutcome loadLogRecords(RecordSet &s, int type, const QString &path);

// The whole start-up load: all best records "0.0" / 0.0, then the logs of types
// 1..5. `pathOf` gives the path of a file name in the user
// folder. Returns the outcome of every type.
QList<LoadOutcome> loadRecords(RecordSet &s, const std::function<QString(const QString &)> &pathOf);

// Outcome of appending a finished drill to its type's log.
struct AppendOutcome
{
    QString path;
    bool written = false;    // the new file is in place
    QString writeError;      // why it is not (the old file stays as it was)
    bool oldDamaged = false; // the old file could not be read
    QString damageError;
    QString asidePath;       // where the damaged old file went ("" when it could not be moved)
    int count = 0;           // records in the new file
};

// Rewrites the log with the drill's record by the keeping rules. On success the
// type's past-record list is cut to the records kept; on failure it stays as is.
// A damaged old file is set aside first; if that fails nothing is written.
AppendOutcome appendDetailLogFile(const FinishedDrill &d, RecordSet &s, const QString &path);

// Set.dat: the values of a file of at least 28 bytes replace those in `s`, then
// everything is repaired whether or not a file was read. True when read.
bool loadSetFile(SetValues &s, const QString &path);
bool saveSetFile(const SetValues &s, const QString &path, QString *error = nullptr);

// The miss-character texts of the first min(N, maxLogSize) records of a log,
// concatenated in file order, "NODATA" left out. A missing file gives an empty
// text; of a damaged file the records read intact before the damage count.
QByteArray gatherMissChars(const QString &path, int maxLogSize);

// Every record, the list and the best text of one log, for the mistype viewer.
// `out` is cleared first. Absent: nothing read. Failed (unreadable or damaged):
// `out` holds what was intact before the damage and *error says why.
FileState readDetailLog(const QString &path, LogFile &out, QString *error = nullptr);

} // namespace pelko::records
