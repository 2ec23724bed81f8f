#pragma once
// The plain rows of the drill history: one drill with every keystroke. Times are
// milliseconds since the Unix epoch in UTC; a keystroke's time is milliseconds
// since its drill started, read from a monotonic clock. Keys are short texts as
// the drill shows them (a letter, a digit, a half-width kana), so a drill whose
// keys are romaji syllables fits as well.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace pelko::history {

constexpr int kFirstDrillType = 1;
constexpr int kLastDrillType = 5; // 5: the romaji drill

struct KeystrokeRow
{
    int position = 0;    // cell index in the drill, from 0
    QString asked;       // the key the drill asked for
    QString display;     // the character shown in the cell
    QString typed;       // the key that was typed
    qint64 msSinceStart = 0;

    bool hit() const { return typed == asked; }
    friend bool operator==(const KeystrokeRow &, const KeystrokeRow &) = default;
};

struct DrillRow
{
    qint64 id = 0;         // row id in the store; 0 for a drill not read from it
    qint64 startedMs = 0;  // UTC, ms since the epoch
    qint64 endedMs = 0;    // UTC, ms since the epoch
    int type = 1;          // 1..5
    bool blindMaster = false;
    bool weakKeys = false;
    int timeLevel = 1;     // 1..4
    int hits = 0;
    int misses = 0;
    int elapsedSeconds = 0;
    double rate = 0.0;     // hits per second, as the result dialog shows it
    int courseStage = 0;   // the course stage the drill practised (1..); 0: not a course drill
    QList<KeystrokeRow> keys;

    // In 64 bits: two counts near the int limit do not overflow.
    qint64 keyCount() const { return qint64(hits) + misses; }
    // The same drill by its natural key (start time and type); the id is not compared.
    bool sameDrill(const DrillRow &o) const { return startedMs == o.startedMs && type == o.type; }
};

// Compares every field but the id.
bool sameContent(const DrillRow &a, const DrillRow &b);

enum class Period { All, Last7Days, Last30Days };

// The first millisecond a period covers, for a given "now" (UTC ms): now minus 7 or
// 30 whole days; for All the smallest value there is.
qint64 periodStartMs(Period p, qint64 nowMs);

// The key text of one drill byte: ASCII is itself, 0xA1..0xDF the half-width
// katakana U+FF61..U+FF9F, any other byte U+FFFD.
QString keyText(unsigned char b);
// The same text, from a table made once; copies of it cost no allocation.
const QString &sharedKeyText(unsigned char b);
// The drill byte of a key text, the reverse of keyText: one ASCII character is
// itself, a half-width katakana U+FF61..U+FF9F is 0xA1..0xDF; -1 for any other text.
int keyByteOf(const QString &text);

// UTC conversions of the stored times.
QDateTime utcOf(qint64 ms);
qint64 msOf(const QDateTime &t);
// "2026-12-20T09:42:44.123Z"
QString isoUtc(qint64 ms);
// Reads what isoUtc writes (and any ISO 8601 time with an offset or "Z").
// Returns false for anything else.
bool parseIsoUtc(const QString &text, qint64 *ms);

} // namespace pelko::history
