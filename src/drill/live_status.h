#pragma once
// The status line under the grid while a drill runs: the seconds left (or
// elapsed, in 練習), hits per second so far and accuracy so far.
#include <QList>
#include <QString>

#include <utility>

namespace pelko {

struct LiveFigures
{
    int elapsedSeconds = 0;
    int timeLimit = 0; // 0: no limit (練習)
    int hits = 0;
    int misses = 0;
    bool keystrokes = false; // the counts are keystrokes (the romaji drill), not characters

    bool operator==(const LiveFigures &) const = default;
};

// The line's translated pieces. A drill words its figures on every key, so a
// caller that does keeps these rather than translating them each time.
struct LiveStatusWords
{
    // Each template as its literal text between the figures, and which figure
    // (%1 is 0) follows each piece; -1 after the last.
    using Pieces = QList<std::pair<QString, int>>;
    Pieces left, elapsed; // the seconds left, or gone (練習)
    QString hitsPerSecond, keysPerSecond, noAccuracy;
    Pieces line; // the seconds, the rate, the accuracy
};
LiveStatusWords liveStatusWords();

// The double num / den to `decimals` places (0 to 3), as QString::number(num / den,
// 'f', decimals) writes it (its exact value, halves rounded up), from integers
// alone: the status line words its figures on every key, and Qt's double
// formatting is the slow part of that. `den` > 0, `num` >= 0.
QString fixedDecimal(qint64 num, qint64 den, int decimals);

// "残り 42 秒　　1.58 打／秒　　正確さ 96.0 %"; before the first key the rate is
// 0.00 and the accuracy "―". Hits per second as the result counts them (hits over
// the whole seconds gone, at least one).
QString liveStatusText(const LiveFigures &f, const LiveStatusWords &words);
QString liveStatusText(const LiveFigures &f);

} // namespace pelko
