#pragma once
// What "ミスタイプ詳細" shows for one past drill: its rate line and mistype
// lines, the caption, and which of "前へ" / "次へ" can be used.
#include "drill/PelkoState.h"
#include "records/log_file.h"

#include <QList>
#include <QString>

namespace pelko::misstype {

// "ミスタイプ詳細―――" + user + "---全" + count + "件中" + (index + 1) + "件"
QString caption(const QString &user, int count, int index);

// How the log was found when the viewer read it.
enum class LogState { Read, Absent, Damaged };

// The lines of record `index`, each ended by CR LF: the rate text with
// "[Ｈｉｔ／秒]", then the record's elements 1 .. size - 3 (the mistype lines or
// the no-mistake line). A missing list entry or record gets a line that says so,
// followed by a line naming the cause when the log was absent or damaged.
QString recordText(const RecordList &rates, const QList<records::DetailRecord> &records,
                   int index, LogState state);

// The texts used for what the log does not hold.
QString missingRateLine();
QString missingRecordLine();
QString absentLogLine();
QString damagedLogLine();

// "前へ" is usable above the oldest record, "次へ" below the newest.
struct Pager
{
    bool prevEnabled = false;
    bool nextEnabled = false;
    bool operator==(const Pager &) const = default;
};
Pager pagerButtons(int index, int count);

} // namespace pelko::misstype
