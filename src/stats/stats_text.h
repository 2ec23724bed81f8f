#pragma once
// The texts of the statistics window: captions of the types and periods, and
// the figures as the window writes them.
#include "history/history_stats.h"

#include <QList>
#include <QString>
#include <QTimeZone>

namespace pelko::stats {

// "ノーマル　タイプ" .. "数字　タイプ" as the drill names them, "ローマ字　タイプ" for 5.
QString typeCaption(int type);
// "全期間", "過去7日", "過去30日".
QString periodCaption(history::Period p);
constexpr history::Period kPeriods[] = {history::Period::All, history::Period::Last7Days,
                                        history::Period::Last30Days};

// A key as the table shows it: the drill's character, "空白" for a space.
QString keyShown(const QString &key);
// "S（3回）、D（1回）" (empty without mix-ups).
QString mixUpText(const history::KeyStat &k);
// One decimal; "―" for a median of a key never hit (-1).
QString oneDecimal(double v);
QString medianText(double ms);

// The units, the same words as the score sheets use: "発／秒", "発／分".
QString perSecondUnit();
QString perMinuteUnit();

// The summary as label texts.
QString drillsText(int drills);     // "12回"
QString accuracyText(double percent); // "97.5%"

// One drill of a day in the list under the graph:
// "09:42  5.20 発／秒  312 発／分  正確さ 97.0%  (ミス 3)".
QString drillLine(const history::DrillRow &d, const QTimeZone &zone);

} // namespace pelko::stats
