/*
 * Gathers the figures of the score sheet and carries out its changes to the record limit and the
 * logs. Averages and best texts come from the state in memory, the miss characters from the log
 * files. deleteLogs touches just the files and resetRecords just the state, so a full reset needs
 * both; paths that deleteLogs returns can go to deleteFailedText.
 */
#include "reports/record_sheet.h"

#include "drill/drill_rules.h"
#include "platform/paths.h"
#include "records/record_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace pelko::sheet {

QByteArray averageText(const RecordList &list)
{
    // Also keeps the division below from dividing by zero.
    if (list.isEmpty())
        return QByteArrayLiteral("0.0");
    double sum = 0.0;
    for (const QByteArray &t : list)
        sum += parseRate(t);
    return formatLf(sum / double(list.size()));
}

QByteArray missCharsOf(const PelkoState &s, const PathOf &pathOf, int type)
{
    return records::gatherMissChars(pathOf(logFileName(type)), s.m_MaxLogSize);
}

SheetData gatherSheetData(const PelkoState &s, const PathOf &pathOf, bool withMissChars)
{
    // The order is that of drill types 1..5, and both arrays must keep it because type t is read
    // at index t - 1.
    const std::array<const RecordList *, kTypes> lists{&s.m_RndLog, &s.m_WordLog, &s.m_KanaLog,
                                                       &s.m_SuujiLog, &s.m_RomajiLog};
    const std::array<const QByteArray *, kTypes> bests{&s.m_BestRndStr, &s.m_BestWordStr,
                                                       &s.m_BestKanaStr, &s.m_BestSuujiStr,
                                                       &s.m_BestRomajiStr};
    SheetData d;
    for (int t = 1; t <= kTypes; ++t) {
        if (withMissChars)
            d.missChars[t - 1] = missCharsOf(s, pathOf, t);
        d.averages[t - 1] = averageText(*lists[t - 1]);
        d.bests[t - 1] = *bests[t - 1];
    }
    return d;
}

LogSizeCheck parseLogSize(const QString &text, int &value)
{
    // `value` is written only on success, so a refused entry leaves the caller's number as it was.
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    // Catches an empty text and a sign with nothing after it.
    if (i == t.size())
        return LogSizeCheck::NotInteger;
    qint64 v = 0;
    bool huge = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only ASCII digits pass; full-width digits are refused as not an integer.
        if (c < u'0' || c > u'9')
            return LogSizeCheck::NotInteger;
        // Stops v at 9999999999 at most, which fits in 64 bits. The loop still reads on after
        // that, so a long number with a letter at its end is reported as NotInteger, not
        // OutOfRange.
        if (v < 1000000000)
            v = v * 10 + (c.unicode() - u'0');
        else
            huge = true;
    }
    // "-5" is thus a valid integer that is out of range, while "-0" is accepted as 0.
    if (negative)
        v = -v;
    if (huge || v < kMinLogSize || v > kMaxLogSize)
        return LogSizeCheck::OutOfRange;
    value = int(v);
    return LogSizeCheck::Ok;
}

QString logSizeMessage(LogSizeCheck check)
{
    switch (check) {
    case LogSizeCheck::Ok: return QString();
    case LogSizeCheck::NotInteger: return QCoreApplication::translate("record_sheet", "整数を入力してください。");
    case LogSizeCheck::OutOfRange:
        return QCoreApplication::translate("record_sheet", "%1 から %2 までの整数を入力してください。").arg(kMinLogSize).arg(kMaxLogSize);
    }
    return QString();
}

void applyLogLimit(PelkoState &s, int limit)
{
    s.m_MaxLogSize = limit;
    // Keeps a negative limit from reaching resize(); m_MaxLogSize still stores the limit as given.
    const int keep = std::max(0, limit);
    // Lists are only ever shortened, from the end. Resizing a shorter list would add empty
    // entries, which averageText would count as records.
    for (RecordList *list : {&s.m_RndLog, &s.m_WordLog, &s.m_KanaLog, &s.m_SuujiLog, &s.m_RomajiLog})
        if (list->size() > keep)
            list->resize(keep);
}

QString deleteQuestion() { return QCoreApplication::translate("record_sheet", "ログを削除します。\nよろしいですか？"); }

QStringList deleteLogs(const PathOf &pathOf)
{
    QStringList failed;
    for (int t = 1; t <= kTypes; ++t) {
        const QString path = pathOf(logFileName(t));
        // A log that does not exist is no failure, and one that cannot be removed does not stop
        // the rest.
        if (pathExists(path) && !QFile::remove(path))
            failed.append(path);
    }
    return failed;
}

QString deleteFailedText(const QStringList &paths)
{
    QString text = QCoreApplication::translate("record_sheet", "次のログファイルを削除できませんでした。");
    for (const QString &p : paths)
        text += QLatin1Char('\n') + QDir::toNativeSeparators(p);
    return text;
}

void resetRecords(PelkoState &s)
{
    for (int t = 1; t <= kTypes; ++t) {
        // The list, the best text and the best value of a type are reset together so that they
        // keep agreeing.
        s.pastList(t)->clear();
        *s.bestStr(t) = QByteArrayLiteral("0.0");
        *s.best(t) = 0.0;
    }
}

} // namespace pelko::sheet
