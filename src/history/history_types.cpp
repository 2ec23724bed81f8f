#include "history/history_types.h"

#include <QTimeZone>
#include <limits>

namespace pelko::history {

bool sameContent(const DrillRow &a, const DrillRow &b)
{
    return a.startedMs == b.startedMs && a.endedMs == b.endedMs && a.type == b.type
        && a.blindMaster == b.blindMaster && a.weakKeys == b.weakKeys && a.timeLevel == b.timeLevel
        && a.hits == b.hits && a.misses == b.misses && a.elapsedSeconds == b.elapsedSeconds
        && a.rate == b.rate && a.keys == b.keys;
}

qint64 periodStartMs(Period p, qint64 nowMs)
{
    constexpr qint64 day = 24LL * 60 * 60 * 1000;
    switch (p) {
    case Period::Last7Days: return nowMs - 7 * day;
    case Period::Last30Days: return nowMs - 30 * day;
    case Period::All: break;
    }
    return std::numeric_limits<qint64>::min();
}

QString keyText(unsigned char b)
{
    if (b < 0x80)
        return QString(QChar(char16_t(b)));
    if (b >= 0xA1 && b <= 0xDF)
        return QString(QChar(char16_t(0xFF61 + (b - 0xA1))));
    return QString(QChar(char16_t(0xFFFD)));
}

QDateTime utcOf(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

qint64 msOf(const QDateTime &t)
{
    return t.toMSecsSinceEpoch();
}

QString isoUtc(qint64 ms)
{
    return utcOf(ms).toString(Qt::ISODateWithMs);
}

bool parseIsoUtc(const QString &text, qint64 *ms)
{
    // Only times that say where they are: "Z" or an offset after the time.
    const bool zoned = text.endsWith(QLatin1Char('Z'))
        || (text.size() > 6 && (text.at(text.size() - 6) == QLatin1Char('+') || text.at(text.size() - 6) == QLatin1Char('-')));
    if (!zoned)
        return false;
    const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        return false;
    *ms = t.toMSecsSinceEpoch();
    return true;
}

} // namespace pelko::history
