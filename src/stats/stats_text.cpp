/*
 * Builds the texts the statistics window shows, from captions and units to whole drill lines. The
 * longer texts are put together from the small helpers, so units and rounding stay the same
 * wherever they are used.
 */
#include "stats/stats_text.h"

#include "drill/PelkoState.h"

#include <QCoreApplication>
#include <cmath>

namespace pelko::stats {

QString typeCaption(int type)
{
    if (type == 5)
        return QCoreApplication::translate("stats", "ローマ字　タイプ");
    // The qualifier is needed: the bare name would find this function again and recurse without
    // end.
    return pelko::typeCaption(type);
}

QString periodCaption(history::Period p)
{
    switch (p) {
    case history::Period::Last7Days: return QCoreApplication::translate("stats", "過去7日");
    case history::Period::Last30Days: return QCoreApplication::translate("stats", "過去30日");
    // All leaves the switch and shares the final return with any value outside the enum.
    case history::Period::All: break;
    }
    return QCoreApplication::translate("stats", "全期間");
}

QString keyShown(const QString &key)
{
    if (key == QStringLiteral(" "))
        return QCoreApplication::translate("stats", "空白");
    return key;
}

QString mixUpText(const history::KeyStat &k)
{
    QStringList parts;
    // value(i) gives 0 should the list of counts be shorter than the list of keys.
    for (int i = 0; i < k.mixUps.size(); ++i)
        parts.append(QCoreApplication::translate("stats", "%1（%2回）").arg(keyShown(k.mixUps.at(i))).arg(k.mixUpCounts.value(i)));
    return parts.join(QCoreApplication::translate("stats", "、"));
}

QString oneDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

QString medianText(double ms)
{
    if (ms < 0)
        return QStringLiteral("―");
    // Whole values lose their decimal: 250 is shown as 250, 187.5 as 187.5.
    return QString::number(ms, 'f', ms == std::floor(ms) ? 0 : 1);
}

QString perSecondUnit() { return QCoreApplication::translate("stats", "発／秒"); }
QString perMinuteUnit() { return QCoreApplication::translate("stats", "発／分"); }

QString drillsText(int drills)
{
    return QCoreApplication::translate("stats", "%1回").arg(drills);
}

QString accuracyText(double percent)
{
    return QStringLiteral("%1%").arg(oneDecimal(percent));
}

QString drillLine(const history::DrillRow &d, const QTimeZone &zone)
{
    const history::Speed s = history::speedOf(d);
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(d.startedMs, zone);
    const qint64 keys = d.keyCount();
    // A drill without keys shows 0% instead of dividing by zero; 45 hits in 50 keys give 90.0%.
    const double acc = keys > 0 ? 100.0 * d.hits / keys : 0.0;
    // The six texts fill %1 to %6 in one call, and the misses then take the marker left over, %7.
    return QCoreApplication::translate("stats", "%1  %2 %3  %4 %5  正確さ %6  (ミス %7)")
        .arg(t.toString(QStringLiteral("HH:mm")), QString::number(s.hitsPerSecond, 'f', 2), perSecondUnit(),
             QString::number(s.keysPerMinute, 'f', 0), perMinuteUnit(), accuracyText(acc))
        .arg(d.misses);
}

} // namespace pelko::stats
