#pragma once
// The per-key figures of some drills in a compact form the history keeps beside
// the keystrokes, so that the statistics of a long history and the weak-key draw
// never read keystrokes: for each key asked, how often, how often missed, what
// was typed in its place, and every hit's time as (ms, count) pairs. The times
// are kept exactly, so a median from them is the median of the keystrokes.
//
// Stored form (all integers LEB128, signed ones zig-zag):
//   keys; per key: text (length, UTF-8), asked, misses,
//   mix-ups; per mix-up: text, count;
//   times; per time: ms as the difference from the previous one (the first
//   from 0), count.
// Keys in text order, mix-ups in text order, times rising.
#include "history/history_stats.h"
#include "history/history_types.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <map>
#include <memory>
#include <vector>

namespace pelko::history {

// The stored figures of one drill, from its keystrokes.
QByteArray keyFiguresOf(const DrillRow &drill);

// Adds up stored figures (of drills, of days) and turns the sum into the
// per-key table or into stored figures again.
class KeyFigureSum
{
public:
    KeyFigureSum();
    ~KeyFigureSum();
    KeyFigureSum(KeyFigureSum &&) noexcept;
    KeyFigureSum &operator=(KeyFigureSum &&) noexcept;

    // False (and nothing added) when the bytes are not stored figures.
    bool add(QByteArrayView stored);
    void add(const DrillRow &drill);
    bool isEmpty() const;
    void clear();

    // The per-key table of the drills added (keyTable's figures).
    QList<KeyStat> keyStats() const;
    QByteArray stored() const;

private:
    struct Key;
    Key &keyOf(QByteArrayView utf8);
    Key &keyOf(const QString &text);

    std::vector<std::unique_ptr<Key>> m_Keys;
    QHash<QByteArray, Key *> m_ByText; // UTF-8 text
    QHash<QString, Key *> m_ByString;  // the keys added from keystrokes, by their text
};

} // namespace pelko::history
