#pragma once
// A drill under way, whatever kind it is: what its cells show, the key the
// guide lights, what a typed key does, its counts and clock, and what the log
// and the history keep of it. The view holds one and asks it; it never asks
// which kind it holds. Sources (drill_sources.h) make them.
#include "drill/drill_log.h"
#include "drill/romaji_guide.h"
#include "platform/drill_types.h"

#include <QChar>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace pelko {

enum class CellMark : std::uint8_t { None, Circle, Cross };
enum class CellInk : std::uint8_t { Black, Blue, White };

// What one cell shows.
struct DrillCell
{
    char16_t ch = 0;               // the character shown (0: nothing)
    CellMark mark = CellMark::None;
    CellInk ink = CellInk::Black;
    bool spaceNext = false;        // the next key is the space bar: the cell is filled blue, no character
    bool tinted = false;           // an untyped cell on its finger column's colour (ブラインドマスター)
    bool wordEnd = false;          // the last kana of a word, another word after it (words drill)
    bool operator==(const DrillCell &) const = default;
};

// The board key a guide lights, by class (in the order of CPelkoView::GuideKind).
enum class GuideClass : std::uint8_t { Alpha, Kana, Suuji, Space };
struct GuideKey
{
    GuideClass cls = GuideClass::Alpha;
    unsigned char key = 0; // the key's character (0: no key to light)
    bool operator==(const GuideKey &) const = default;
};

// A counted keystroke as the history keeps it: the cell it was typed on, the
// key asked, the character shown and the key typed.
struct DrillKeystroke
{
    int cell = 0;
    QChar asked, shown, typed;
};

enum class TakeResult : std::uint8_t { Ignored, Hit, Miss };
struct TakeOutcome
{
    TakeResult result = TakeResult::Ignored;
    bool finished = false;  // this key finished the drill
    int keys = 0;           // keystrokes counted so far, this one included (the melody's note)
    DrillKeystroke key;     // the keystroke (not for an ignored key)
};

// Hits and misses so far, counted in characters (types 1-4) or keystrokes (the romaji drill).
enum class CountUnit : std::uint8_t { Characters, Keystrokes };
struct DrillCounts
{
    int hits = 0;
    int misses = 0;
    CountUnit unit = CountUnit::Characters;
};

class RunningDrill
{
public:
    explicit RunningDrill(int type, int timeLimit) : m_Type(type), m_Limit(timeLimit) {}
    virtual ~RunningDrill() = default;
    RunningDrill(const RunningDrill &) = delete;
    RunningDrill &operator=(const RunningDrill &) = delete;

    // The drill type 1..5 the records and the history file it under.
    int type() const { return m_Type; }

    // --- the grid
    virtual int cellCount() const = 0;           // cells in use (at most kDrillLength)
    virtual DrillCell cell(int i) const = 0;      // i in 0..cellCount()-1
    // The cell the next key goes to: the first one not complete (cellCount() when finished).
    virtual int currentCell() const = 0;
    // The keys typed so far for the current cell, shown small under it (empty: none).
    virtual QString typedSoFar() const { return {}; }
    // Whether the current cell shows typedSoFar (it changes without the cell's look).
    virtual bool showsTyping() const { return false; }
    // The spelling guide under cell i: for the current cell the keys typed and
    // the rest of the spelling they lead to, for a later cell the spelling of
    // the chunk that begins there (empty for drills that are not typed in romaji).
    virtual romaji::CellGuide guideUnder(int) const { return {}; }

    // --- keys
    virtual GuideKey nextKey() const = 0;
    virtual TakeOutcome take(unsigned int ch) = 0;
    virtual bool finished() const = 0;
    virtual DrillCounts counts() const = 0;

    // --- the clock: whole seconds and the limit (0: none)
    int elapsed() const { return m_Elapsed; }
    int limit() const { return m_Limit; }
    // One second more; true when the limit is reached with it.
    bool tick() { return ++m_Elapsed == m_Limit; }

    // --- what the records keep
    virtual DrillLog log() const = 0;

private:
    int m_Type;
    int m_Limit;
    int m_Elapsed = 0;
};

// The history's character for a drill byte: ASCII and half-width katakana as
// shown, any other byte U+FFFD.
QChar keyCharOf(unsigned char b);

} // namespace pelko
