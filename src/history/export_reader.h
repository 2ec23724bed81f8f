#pragma once
// Reads a JSON export of the history one drill at a time, from any device, so
// that an export of any size this program writes is imported in little memory
// and a window can show how far it got. Every text is bounded as it is read (a
// key text is a few characters, a time a few dozen), so a huge value is refused
// at its first bytes; a message quotes at most kMaxQuotedChars of a bad value.
// Each drill is checked for what a drill can hold before it is handed on, and
// the file is refused at the first bad field.
#include "history/history_types.h"

#include <QString>
#include <memory>

class QIODevice;

namespace pelko::history {

// The most bytes an import is read from: the history's own bound (a history of
// some 500,000 drills of 100 keys exports to about 4 GiB).
constexpr qint64 kMaxImportBytes = qint64(4) << 30;
// The longest key text (asked, shown, typed) and time text an import takes.
constexpr int kMaxKeyTextChars = 8;
constexpr int kMaxTimeTextChars = 40;
// The most characters of a bad value a message quotes.
constexpr int kMaxQuotedChars = 32;
// A romaji drill counts keystrokes: its hits are at most this many per kana, and
// its misses at most kMaxRomajiMisses.
constexpr int kMaxKeysPerKana = 4;
constexpr int kMaxRomajiMisses = 100000;
// The longest drill, in seconds (a practice drill has no limit of its own).
constexpr int kMaxDrillSeconds = 24 * 60 * 60;

// Why a drill read from an export cannot have been written by this program (""
// when it can). The reader has taken each field within its own range (a drill
// type, a time level, counts, seconds and a stage not below zero); this judges
// the fields together: counts within what its type allows, keystrokes matching
// the counts, positions inside the drill, the rate its hits and time give, an
// end not before its start.
QString drillProblem(const DrillRow &d);

// `text` cut to kMaxQuotedChars characters ("…" added when cut), for a message.
QString quoted(const QString &text);

class ExportReader
{
public:
    explicit ExportReader(QIODevice *in);
    ~ExportReader();
    ExportReader(const ExportReader &) = delete;
    ExportReader &operator=(const ExportReader &) = delete;

    // Reads the head of the export up to its list of drills ("format" and
    // "version" come before "drills", as this program writes them).
    bool start();
    enum class Step { Drill, End, Error };
    // The next drill into *d; End once the whole file was read and is well formed.
    Step next(DrillRow *d);

    QString error() const { return m_Error; }
    int version() const { return m_Version; }
    int drillsRead() const { return m_Drills; }
    // Bytes taken from the device so far.
    qint64 position() const;

private:
    struct Parser;
    bool fail(const QString &why);

    std::unique_ptr<Parser> m_Parser;
    QString m_Error;
    int m_Version = 0;
    int m_Drills = 0;
    bool m_Started = false;
    bool m_Done = false;
};

} // namespace pelko::history
