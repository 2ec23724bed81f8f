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
#include <QStringList>
#include <functional>

class QFile;

namespace pelko::records {

enum class FileState {
    Absent,  // no file, or an empty one
    Read,    // the bytes were read
    Failed,  // something is there but cannot be read
};

// Why a file that is there was not read.
enum class FileProblem {
    None,
    Unreadable, // the system refused to open or read it
    NotRegular, // a FIFO, socket, device or folder stands under the name
    TooLarge,   // more than kMaxRecordFileBytes
};

// The most bytes a record file is read with. A full log of 1000 drills with 100
// mistypes each, written by this program, is about 4.0 MB; a foreign writer
// with 500-byte strings in all 103 fields of a record reaches 52 MB. Anything larger is
// not a log (a sparse file left by a sync tool, for instance) and is not read.
constexpr qint64 kMaxRecordFileBytes = qint64(64) << 20;

struct FileBytes
{
    FileState state = FileState::Absent;
    FileProblem problem = FileProblem::None;
    QByteArray data;
    QString error;
};

// Reads a regular file, or the regular file a symbolic link points at, without
// ever blocking (a FIFO is refused, not opened for waiting). With maxBytes not
// negative at most that many bytes are read and a longer file is fine; without
// it a file over kMaxRecordFileBytes fails as TooLarge and nothing is read.
FileBytes readFileBytes(const QString &path, qint64 maxBytes = -1);

// Opens a file to be read in pieces by the same rules: a regular file or the
// one a link points at, never waiting on a FIFO, at most maxBytes (negative: any size)
// or refused as TooLarge with the text tooLarge(size). State Read with *file
// open; Absent when there is no file; Failed otherwise.
FileBytes openFileForReading(const QString &path, qint64 maxBytes, QFile *file,
                             const std::function<QString(qint64)> &tooLarge);

// Replaces the file at `path` with `bytes` atomically: a temporary
// "<name>.saving-XXXXXX" beside it is written, flushed to disk and renamed over
// the name. A symbolic link at `path` is itself replaced by the new file; the
// file behind it is never written.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Removes the temporaries that a save cut short by a crash leaves beside the
// files in `fileNames` inside `folder`: this program's "<name>.saving-XXXXXX",
// and the "<name>.XXXXXX" (six random letters of both cases, not a word) of the
// earlier writer when the file holds a whole record file (a log that reads, or
// 28 bytes for Set.dat). Only regular files are removed. Returns the names removed.
QStringList sweepSaveTemporaries(const QString &folder, const QStringList &fileNames);

// The files of a user folder: the four logs and "Set.dat".
QStringList recordFileNames();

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
    FileProblem problem = FileProblem::None; // why, when the file itself was refused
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
    FileProblem damageProblem = FileProblem::None;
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
// The same, and a Set.dat that cannot be read at all (not a regular file, or
// refused by the system) is set aside like a damaged log: `damaged` is set in
// the outcome (type 0). A short file is not damaged, only not used.
LoadOutcome loadSetFileChecked(SetValues &s, const QString &path);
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
