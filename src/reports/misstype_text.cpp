/*
 * Builds the viewer's texts for one past drill, picked by a zero-based index into two parallel
 * lists, the rates and the detail records. The lists can differ in length, so recordText checks
 * the index against each one separately and puts a notice in place of the part it lacks.
 */
#include "reports/misstype_text.h"

#include "platform/sjis.h"

#include <QCoreApplication>

namespace pelko::misstype {

namespace {
const QString kEol = QStringLiteral("\r\n");
}

QString caption(const QString &user, int count, int index)
{
    return QCoreApplication::translate("misstype", "ミスタイプ詳細―――%1---全%2件中%3件")
        .arg(user)
        .arg(count)
        .arg(index + 1);
}

QString missingRateLine() { return QCoreApplication::translate("misstype", "この記録のＨｉｔ／秒はログにありません。"); }
QString missingRecordLine() { return QCoreApplication::translate("misstype", "この記録のミスタイプ詳細はログにありません。"); }
QString absentLogLine() { return QCoreApplication::translate("misstype", "（ログファイルがありません）"); }
QString damagedLogLine()
{
    return QCoreApplication::translate("misstype", "（ログファイルが壊れていて、途中までしか読めませんでした）");
}

QString recordText(const RecordList &rates, const QList<records::DetailRecord> &records,
                   int index, LogState state)
{
    QString text;
    const bool hasRate = index >= 0 && index < rates.size();
    const bool hasRecord = index >= 0 && index < records.size();
    if (hasRate)
        text += fromSjis(rates.at(index)) + QCoreApplication::translate("misstype", "[Ｈｉｔ／秒]") + kEol;
    else
        text += missingRateLine() + kEol;
    if (hasRecord) {
        const records::DetailRecord &r = records.at(index);
        // Element 0 and the last two are left out: a record of 5 elements shows 1 and 2, and one
        // of 3 or fewer shows nothing.
        for (qsizetype i = 1; i + 2 < r.size(); ++i)
            text += fromSjis(r.at(i)) + kEol;
    } else {
        text += missingRecordLine() + kEol;
    }
    // The cause is added once, even when both parts are missing, and not at all for
    // LogState::Read.
    if (!hasRate || !hasRecord) {
        if (state == LogState::Absent)
            text += absentLogLine() + kEol;
        else if (state == LogState::Damaged)
            text += damagedLogLine() + kEol;
    }
    return text;
}

Pager pagerButtons(int index, int count)
{
    // With index 0 and count 0 both buttons are off, since 0 < -1 is false.
    return Pager{index > 0, index < count - 1};
}

} // namespace pelko::misstype
