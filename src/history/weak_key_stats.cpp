/*
 * Prepares the per-key table for picking out weak keys: one function converts its rows to
 * drill-byte figures in table order, the other ranks a filtered copy, and neither changes its
 * input.
 */
#include "history/weak_key_stats.h"

#include <algorithm>

namespace pelko::history {

std::vector<pelko::KeyStat> weakKeyStats(const QList<KeyStat> &figures)
{
    std::vector<pelko::KeyStat> out;
    out.reserve(size_t(figures.size()));
    for (const KeyStat &f : figures) {
        const int b = keyByteOf(f.key);
        if (b < 0 || f.asked <= 0)
            continue;
        pelko::KeyStat s;
        s.key = static_cast<unsigned char>(b);
        s.asked = f.asked;
        s.misses = f.misses;
        // KeyFigureSum gives -1 for a key without timed hits; it becomes 0 here.
        s.medianMs = f.medianMs > 0 ? f.medianMs : 0.0;
        out.push_back(s);
    }
    return out;
}

QList<KeyStat> weakestKeys(const QList<KeyStat> &figures, int count)
{
    QList<KeyStat> out;
    for (const KeyStat &f : figures)
        if (f.misses > 0 && f.asked > 0)
            out.append(f);
    std::sort(out.begin(), out.end(), [](const KeyStat &a, const KeyStat &b) {
        if (a.errorRatePercent != b.errorRatePercent)
            return a.errorRatePercent > b.errorRatePercent;
        if (a.asked != b.asked)
            return a.asked > b.asked;
        return a.key < b.key;
    });
    // A negative count gives an empty list, since resize gets at least 0.
    if (out.size() > count)
        out.resize(qMax(0, count));
    return out;
}

} // namespace pelko::history
