#pragma once
// Export and import of the drill history. Texts are UTF-8, times ISO 8601 in UTC
// ("2026-12-20T09:42:44.123Z").
//
// CSV: two files. "<name>.csv" holds one row per drill; "<name>-keystrokes.csv"
// beside it one row per keystroke, whose "drill" column is the drill's row
// number in the first file (from 1) and which repeats the drill's start and type.
// Two plain tables read with any CSV reader; a section inside one file would not.
//
// JSON: {"format": "pelko-history", "version": 1, "drills": [{..., "keystrokes":
// [{"position", "asked", "display", "typed", "ms"}, ...]}, ...]}. Import reads
// this form only; a newer version is refused.
#include "history/history_types.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace pelko::history {

constexpr int kExportVersion = 1;
// The value of "format" in a JSON export.
constexpr char kExportFormat[] = "pelko-history";

enum class ExportFormat { Unknown, Csv, Json };
// From the file's suffix, case-insensitive: ".csv" or ".json".
ExportFormat formatOfPath(const QString &path);

// "<dir>/<name>-keystrokes.csv" for "<dir>/<name>.csv".
QString keystrokesCsvPath(const QString &csvPath);

QByteArray drillsCsv(const QList<DrillRow> &drills);
QByteArray keystrokesCsv(const QList<DrillRow> &drills);
QByteArray historyJson(const QList<DrillRow> &drills);

struct ImportData
{
    bool ok = false;
    QString error; // why the file was refused
    int version = 0;
    QList<DrillRow> drills;
};
ImportData parseHistoryJson(const QByteArray &bytes);

// Writes the export in the format of the path's suffix (both files for CSV), each
// file replaced atomically. False with *error set when it could not be written.
bool writeExport(const QString &path, const QList<DrillRow> &drills, QString *error);

} // namespace pelko::history
