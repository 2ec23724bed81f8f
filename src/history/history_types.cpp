#include "history/history_types.h"
#include "platform/sjis.h"

#include <QTimeZone>
#include <array>
#include <cstdio>
#include <limits>

namespace pelko::history {

bool sameContent(const DrillRow &a, const DrillRow &b)
{
    return a.startedMs == b.startedMs && a.endedMs == b.endedMs && a.type == b.type
        && a.blindMaster == b.blindMaster && a.weakKeys == b.weakKeys && a.timeLevel == b.timeLevel
        && a.hits == b.hits && a.misses == b.misses && a.elapsedSeconds == b.elapsedSeconds
        && a.rate == b.rate && a.courseStage == b.courseStage && a.keys == b.keys;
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
    const QString shown = byteToDisplay(b);
    return shown.isEmpty() ? QString(QChar(char16_t(0xFFFD))) : shown;
}

int keyByteOf(const QString &text)
{
    // The drill's own key reader gives '?' for any other single character.
    const int b = keyTextToByte(text);
    return b == '?' && text != QLatin1String("?") ? -1 : b;
}

const QString &sharedKeyText(unsigned char b)
{
    // Raw data over a static array: copies of these strings share it without a
    // reference count, which keeps reading a long history cheap.
    static char16_t chars[256];
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i) {
            chars[i] = keyText(static_cast<unsigned char>(i)).at(0).unicode();
            t[i] = QString::fromRawData(reinterpret_cast<const QChar *>(&chars[i]), 1);
        }
        return t;
    }();
    return texts[b];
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
    // The civil date of a day count (proleptic Gregorian), without a time zone
    // lookup: exports format a time for every row.
    constexpr qint64 dayMs = 86400000;
    qint64 days = ms >= 0 ? ms / dayMs : (ms - dayMs + 1) / dayMs;
    qint64 rest = ms - days * dayMs;
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 doe = days - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const qint64 day = doy - (153 * mp + 2) / 5 + 1;
    const qint64 month = mp < 10 ? mp + 3 : mp - 9;
    const qint64 year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    const int h = int(rest / 3600000);
    rest %= 3600000;
    const int m = int(rest / 60000);
    rest %= 60000;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d.%03dZ", static_cast<long long>(year),
                  int(month), int(day), h, m, int(rest / 1000), int(rest % 1000));
    return QString::fromLatin1(buf);
}

bool parseIsoUtc(const QString &text, qint64 *ms)
{
    // Only times that say where they are: "Z" or an offset after the time.
    if (!text.contains(QLatin1Char('T')))
        return false;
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
