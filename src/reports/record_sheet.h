#pragma once
// The rules behind "成績表": what it shows per drill type (best record, average,
// the characters missed), the limit of past records it sets, and the deletion of
// the four logs.
#include "drill/PelkoState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace pelko::sheet {

// The five drill types 1..5 by index 0..4.
constexpr int kTypes = kDrillTypes;

// Sum of the atof values in list order divided by their number, "%lf"; "0.0"
// for an empty list.
QByteArray averageText(const RecordList &list);

// Everything the sheet shows, gathered from the state and the five logs.
struct SheetData
{
    std::array<QByteArray, kTypes> missChars; // miss-character texts, file order
    std::array<QByteArray, kTypes> averages;
    std::array<QByteArray, kTypes> bests;     // the stored best texts
};

using PathOf = std::function<QString(const QString &fileName)>;
// `pathOf` gives the path of a file name in the user's folder. The miss
// characters come from the first m_MaxLogSize records of each log; a missing log
// gives an empty text, a damaged one what could be read of it. Without
// `withMissChars` the logs are not read and those texts stay empty.
SheetData gatherSheetData(const PelkoState &s, const PathOf &pathOf, bool withMissChars = true);
// The miss characters of one type (1..5), as gatherSheetData reads them.
QByteArray missCharsOf(const PelkoState &s, const PathOf &pathOf, int type);

// The limit of past records the sheet accepts.
constexpr int kMinLogSize = 0;
constexpr int kMaxLogSize = 1000;

enum class LogSizeCheck { Ok, NotInteger, OutOfRange };
// The text of the "過去の記録保存件数" edit: an integer (spaces around it
// allowed) within 0..1000.
LogSizeCheck parseLogSize(const QString &text, int &value);
// The message for a refused entry (empty for Ok).
QString logSizeMessage(LogSizeCheck check);

// "閉じる": the new limit; every list keeps its oldest entries up to it.
void applyLogLimit(PelkoState &s, int limit);

// "ログを削除します。\nよろしいですか？"
QString deleteQuestion();

// Deletes the five logs that exist ("Set.dat" stays). Returns the paths that
// could not be deleted.
QStringList deleteLogs(const PathOf &pathOf);
// The message naming the logs that could not be deleted.
QString deleteFailedText(const QStringList &paths);

// After the deletion: empty lists, best texts "0.0" and best values 0.0.
void resetRecords(PelkoState &s);

} // namespace pelko::sheet
