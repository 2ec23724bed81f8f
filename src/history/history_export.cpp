/*
 * Turns a list of drills into CSV or JSON bytes and writes them under a given path, and reads the
 * JSON form back into drills. The path's suffix picks the format; the targets are checked, the
 * text is built whole in memory, and the bytes go to an atomic file write. The two CSV tables are
 * joined by a drill number that each builder counts for itself, so both must get the same list in
 * the same order. Reading goes through ExportReader and yields either all drills or none.
 */
#include "history/history_export.h"
#include "history/export_reader.h"
#include "history/keystroke_codec.h"

#include "records/record_files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QStringList>
#include <QLocale>
#include <cmath>
#include <limits>

namespace pelko::history {

namespace {

const QString kFormatName = QString::fromLatin1(kExportFormat);

// Text of a double for both CSV and JSON: the shortest digits that read back as the same value, so
// 0.1 stays 0.1. QByteArray::number ignores the user's locale, which keeps the decimal separator a
// point.
QByteArray number(double v)
{
    // JSON has no notation for infinity or NaN, so such a value is written as 0 to keep the file
    // readable.
    if (!std::isfinite(v))
        return "0";
    return QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
}

// Quotes a field only when it holds a comma, a quote, a line break or a space, and doubles the
// quotes inside: a"b becomes "a""b". Scanning UTF-8 byte by byte works because the bytes of a
// multi-byte character are all 0x80 or above and cannot match these ASCII characters.
void appendCsvField(QByteArray &out, const QString &text)
{
    const QByteArray u = text.toUtf8();
    bool quote = false;
    for (char c : u) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n' || c == ' ') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out += u;
        return;
    }
    out += '"';
    for (char c : u) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

const char *flag(bool b)
{
    return b ? "1" : "0";
}

} // namespace

ExportFormat formatOfPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (suffix == QLatin1String("json"))
        return ExportFormat::Json;
    return ExportFormat::Unknown;
}

QString keystrokesCsvPath(const QString &csvPath)
{
    QString base = csvPath;
    // Results.CSV becomes Results-keystrokes.csv; a path without the suffix is kept whole and just
    // gets the ending added.
    if (base.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("-keystrokes.csv");
}

QByteArray drillsCsv(const QList<DrillRow> &drills)
{
    QByteArray out;
    out.reserve(drills.size() * 100 + 128);
    // The order of these names must match the order of the appends in the loop below, so a new
    // column has to be added in both places.
    out += "drill,started_utc,ended_utc,type,blind_master,weak_keys,time_level,hits,misses,elapsed_s,rate,keystrokes,course_stage\r\n";
    int n = 0;
    for (const DrillRow &d : drills) {
        out += QByteArray::number(++n);
        out += ',';
        out += isoUtc(d.startedMs).toLatin1();
        out += ',';
        out += isoUtc(d.endedMs).toLatin1();
        out += ',';
        out += QByteArray::number(d.type);
        out += ',';
        out += flag(d.blindMaster);
        out += ',';
        out += flag(d.weakKeys);
        out += ',';
        out += QByteArray::number(d.timeLevel);
        out += ',';
        out += QByteArray::number(d.hits);
        out += ',';
        out += QByteArray::number(d.misses);
        out += ',';
        out += QByteArray::number(d.elapsedSeconds);
        out += ',';
        out += number(d.rate);
        out += ',';
        // The number of keystroke rows the drill carries, which is 0 for a drill loaded without
        // its keystrokes even when hits and misses are not.
        out += QByteArray::number(d.keys.size());
        out += ',';
        out += QByteArray::number(d.courseStage);
        out += "\r\n";
    }
    return out;
}

QByteArray keystrokesCsv(const QList<DrillRow> &drills)
{
    QByteArray out;
    qsizetype keys = 0;
    for (const DrillRow &d : drills)
        keys += d.keys.size();
    out.reserve(keys * 48 + 128);
    out += "drill,started_utc,type,position,asked,display,typed,ms\r\n";
    // A drill without keystrokes writes no row here but still uses up its number: with keystrokes
    // in drills 1 and 3 only, the column holds 1 and 3, as in drillsCsv.
    int n = 0;
    for (const DrillRow &d : drills) {
        // What every row of this drill begins with.
        QByteArray head = QByteArray::number(++n);
        head += ',';
        head += isoUtc(d.startedMs).toLatin1();
        head += ',';
        head += QByteArray::number(d.type);
        head += ',';
        for (const KeystrokeRow &k : d.keys) {
            out += head;
            appendKeystrokeFields(out, k, appendCsvField);
            out += "\r\n";
        }
    }
    return out;
}

QByteArray historyJson(const QList<DrillRow> &drills)
{
    QByteArray out;
    out.reserve(drills.size() * 300 + 64);
    out += "{\n\"format\": ";
    appendJsonString(out, kFormatName);
    out += ",\n\"version\": ";
    out += QByteArray::number(kExportVersion);
    out += ",\n\"drills\": [";
    bool first = true;
    for (const DrillRow &d : drills) {
        // The separator goes before each drill but the first, since JSON allows no comma after the
        // last element; an empty list still closes as a valid empty array.
        out += first ? "\n" : ",\n";
        first = false;
        out += "{\"started\": \"" + isoUtc(d.startedMs).toLatin1() + "\", \"ended\": \"" + isoUtc(d.endedMs).toLatin1()
            + "\", \"type\": " + QByteArray::number(d.type)
            + ", \"blindMaster\": " + (d.blindMaster ? "true" : "false")
            + ", \"weakKeys\": " + (d.weakKeys ? "true" : "false")
            + ", \"timeLevel\": " + QByteArray::number(d.timeLevel)
            + ", \"hits\": " + QByteArray::number(d.hits) + ", \"misses\": " + QByteArray::number(d.misses)
            + ", \"elapsedSeconds\": " + QByteArray::number(d.elapsedSeconds) + ", \"rate\": " + number(d.rate)
            + ", \"courseStage\": " + QByteArray::number(d.courseStage) + ",\n \"keystrokes\": [";
        bool firstKey = true;
        for (const KeystrokeRow &k : d.keys) {
            out += firstKey ? "\n  " : ",\n  ";
            firstKey = false;
            out += "{\"position\": " + QByteArray::number(k.position) + ", \"asked\": ";
            appendJsonString(out, k.asked);
            out += ", \"display\": ";
            appendJsonString(out, k.display);
            out += ", \"typed\": ";
            appendJsonString(out, k.typed);
            out += ", \"ms\": " + QByteArray::number(k.msSinceStart) + "}";
        }
        out += "]}";
    }
    out += "\n]\n}\n";
    return out;
}

ImportData parseHistoryJson(const QByteArray &bytes)
{
    ImportData r;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ExportReader reader(&buffer);
    if (!reader.start()) {
        r.error = reader.error();
        return r;
    }
    r.version = reader.version();
    for (;;) {
        DrillRow d;
        switch (reader.next(&d)) {
        case ExportReader::Step::Drill: r.drills.append(std::move(d)); continue;
        case ExportReader::Step::End: r.ok = true; return r;
        case ExportReader::Step::Error:
            r.error = reader.error();
            // Drills read before the error are dropped, so a caller cannot take part of a file for
            // the whole. The version stays set.
            r.drills.clear();
            return r;
        }
    }
}

namespace {

// Why a file cannot take an export ("" when it can): a folder, a FIFO or any
// other thing that is not a regular file stands under the name. A link is fine:
// it is replaced by the new file, never written through.
QString targetProblem(const QString &path)
{
    const QFileInfo info(path);
    // isSymLink is asked first because exists() and isFile() follow a link, and one that points to
    // a folder would otherwise be refused.
    if (info.isSymLink() || !info.exists() || info.isFile())
        return QString();
    return info.isDir() ? QStringLiteral("%1 is a folder").arg(path)
                        : QStringLiteral("%1 is not a regular file").arg(path);
}

bool writeOne(const QString &path, const QByteArray &bytes, QString *error)
{
    QString why;
    if (records::writeFileAtomically(path, bytes, &why))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return false;
}

} // namespace

bool writeExport(const QString &path, const QList<DrillRow> &drills, QString *error)
{
    const ExportFormat format = formatOfPath(path);
    if (format == ExportFormat::Unknown) {
        if (error)
            *error = QStringLiteral("the file name must end in .csv or .json: %1").arg(path);
        return false;
    }
    // Both files of a CSV export are looked at before either is written.
    QStringList targets{path};
    if (format == ExportFormat::Csv)
        targets.append(keystrokesCsvPath(path));
    for (const QString &t : targets) {
        if (const QString why = targetProblem(t); !why.isEmpty()) {
            if (error)
                *error = why;
            return false;
        }
    }
    if (format == ExportFormat::Json)
        return writeOne(path, historyJson(drills), error);
    // The keystroke table goes first and && skips the drill table when that fails, so the main
    // file is replaced only once its companion is in place.
    return writeOne(keystrokesCsvPath(path), keystrokesCsv(drills), error) && writeOne(path, drillsCsv(drills), error);
}

} // namespace pelko::history
