#include "history/weak_key_stats.h"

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
        s.medianMs = f.medianMs > 0 ? f.medianMs : 0.0;
        out.push_back(s);
    }
    return out;
}

std::vector<pelko::KeyStat> weakKeyStats(const QList<DrillRow> &drills, qint64 nowMs)
{
    return weakKeyStats(weakKeyFigures(drills, nowMs));
}

} // namespace pelko::history
