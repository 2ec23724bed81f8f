#include "history/history_export.h"
#include "history/keystroke_codec.h"

#include "records/record_files.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <cmath>
#include <limits>

namespace pelko::history {

namespace {

const QString kFormatName = QStringLiteral("pelko-history");

QByteArray number(double v)
{
    if (!std::isfinite(v))
        return "0";
    return QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
}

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
    if (base.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("-keystrokes.csv");
}

QByteArray drillsCsv(const QList<DrillRow> &drills)
{
    QByteArray out;
    out.reserve(drills.size() * 100 + 128);
    out += "drill,started_utc,ended_utc,type,blind_master,weak_keys,time_level,hits,misses,elapsed_s,rate,keystrokes\r\n";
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
        out += QByteArray::number(d.keys.size());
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
        out += first ? "\n" : ",\n";
        first = false;
        out += "{\"started\": \"" + isoUtc(d.startedMs).toLatin1() + "\", \"ended\": \"" + isoUtc(d.endedMs).toLatin1()
            + "\", \"type\": " + QByteArray::number(d.type)
            + ", \"blindMaster\": " + (d.blindMaster ? "true" : "false")
            + ", \"weakKeys\": " + (d.weakKeys ? "true" : "false")
            + ", \"timeLevel\": " + QByteArray::number(d.timeLevel)
            + ", \"hits\": " + QByteArray::number(d.hits) + ", \"misses\": " + QByteArray::number(d.misses)
            + ", \"elapsedSeconds\": " + QByteArray::number(d.elapsedSeconds) + ", \"rate\": " + number(d.rate)
            + ",\n \"keystrokes\": [";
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

namespace {

bool takeInt(const QJsonObject &o, const char *name, qint64 lo, qint64 hi, qint64 *v, QString *why)
{
    const QJsonValue j = o.value(QLatin1String(name));
    const double x = j.toDouble(std::nan(""));
    if (!j.isDouble() || x != std::floor(x) || x < double(lo) || x > double(hi)) {
        *why = QStringLiteral("\"%1\" is missing or not a whole number in range").arg(QLatin1String(name));
        return false;
    }
    *v = qint64(x);
    return true;
}

bool takeInt(const QJsonObject &o, const char *name, int lo, int hi, int *v, QString *why)
{
    qint64 x = 0;
    if (!takeInt(o, name, qint64(lo), qint64(hi), &x, why))
        return false;
    *v = int(x);
    return true;
}

bool takeString(const QJsonObject &o, const char *name, QString *v, QString *why)
{
    const QJsonValue j = o.value(QLatin1String(name));
    if (!j.isString()) {
        *why = QStringLiteral("\"%1\" is missing or not a text").arg(QLatin1String(name));
        return false;
    }
    *v = j.toString();
    return true;
}

bool takeBool(const QJsonObject &o, const char *name, bool *v, QString *why)
{
    const QJsonValue j = o.value(QLatin1String(name));
    if (!j.isBool()) {
        *why = QStringLiteral("\"%1\" is missing or not true/false").arg(QLatin1String(name));
        return false;
    }
    *v = j.toBool();
    return true;
}

bool takeTime(const QJsonObject &o, const char *name, qint64 *v, QString *why)
{
    QString text;
    if (!takeString(o, name, &text, why))
        return false;
    if (!parseIsoUtc(text, v)) {
        *why = QStringLiteral("\"%1\" is not an ISO 8601 time with a zone: %2").arg(QLatin1String(name), text);
        return false;
    }
    return true;
}

bool readDrill(const QJsonValue &value, DrillRow *d, QString *why)
{
    if (!value.isObject()) {
        *why = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject o = value.toObject();
    constexpr int big = std::numeric_limits<int>::max();
    if (!takeTime(o, "started", &d->startedMs, why) || !takeTime(o, "ended", &d->endedMs, why)
        || !takeInt(o, "type", kFirstDrillType, kLastDrillType, &d->type, why)
        || !takeBool(o, "blindMaster", &d->blindMaster, why) || !takeBool(o, "weakKeys", &d->weakKeys, why)
        || !takeInt(o, "timeLevel", 1, 4, &d->timeLevel, why) || !takeInt(o, "hits", 0, big, &d->hits, why)
        || !takeInt(o, "misses", 0, big, &d->misses, why)
        || !takeInt(o, "elapsedSeconds", 0, big, &d->elapsedSeconds, why))
        return false;
    const QJsonValue rate = o.value(QLatin1String("rate"));
    if (!rate.isDouble() || rate.toDouble() < 0) {
        *why = QStringLiteral("\"rate\" is missing or not a number of zero or more");
        return false;
    }
    d->rate = rate.toDouble();
    const QJsonValue keys = o.value(QLatin1String("keystrokes"));
    if (!keys.isArray()) {
        *why = QStringLiteral("\"keystrokes\" is missing or not a list");
        return false;
    }
    const QJsonArray list = keys.toArray();
    d->keys.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue kv = list.at(i);
        KeystrokeRow k;
        QString inner;
        const QJsonObject ko = kv.toObject();
        if (!kv.isObject() || !takeInt(ko, "position", 0, big, &k.position, &inner)
            || !takeString(ko, "asked", &k.asked, &inner) || !takeString(ko, "display", &k.display, &inner)
            || !takeString(ko, "typed", &k.typed, &inner)
            || !takeInt(ko, "ms", qint64(0), qint64(1) << 50, &k.msSinceStart, &inner)) {
            *why = QStringLiteral("keystroke %1: %2").arg(i + 1).arg(inner.isEmpty() ? QStringLiteral("not an object") : inner);
            return false;
        }
        d->keys.append(std::move(k));
    }
    return true;
}

} // namespace

ImportData parseHistoryJson(const QByteArray &bytes)
{
    ImportData r;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError) {
        r.error = QStringLiteral("not a JSON file (%1 at byte %2)").arg(pe.errorString()).arg(pe.offset);
        return r;
    }
    const QJsonObject top = doc.object();
    if (!doc.isObject() || top.value(QLatin1String("format")).toString() != kFormatName) {
        r.error = QStringLiteral("not a history export (no \"format\": \"%1\")").arg(kFormatName);
        return r;
    }
    const QJsonValue version = top.value(QLatin1String("version"));
    const double v = version.toDouble(-1);
    if (!version.isDouble() || v != std::floor(v) || v < 1) {
        r.error = QStringLiteral("the export has no valid \"version\"");
        return r;
    }
    if (v > kExportVersion) {
        r.error = QStringLiteral("the export is of version %1, newer than this program reads (%2); "
                                 "import it with a newer version of the program")
                      .arg(qint64(v))
                      .arg(kExportVersion);
        return r;
    }
    r.version = int(v);
    const QJsonValue drills = top.value(QLatin1String("drills"));
    if (!drills.isArray()) {
        r.error = QStringLiteral("\"drills\" is missing or not a list");
        return r;
    }
    const QJsonArray list = drills.toArray();
    r.drills.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        DrillRow d;
        QString why;
        if (!readDrill(list.at(i), &d, &why)) {
            r.error = QStringLiteral("drill %1: %2").arg(i + 1).arg(why);
            r.drills.clear();
            return r;
        }
        r.drills.append(std::move(d));
    }
    r.ok = true;
    return r;
}

bool writeExport(const QString &path, const QList<DrillRow> &drills, QString *error)
{
    switch (formatOfPath(path)) {
    case ExportFormat::Csv:
        return records::writeFileAtomically(path, drillsCsv(drills), error)
            && records::writeFileAtomically(keystrokesCsvPath(path), keystrokesCsv(drills), error);
    case ExportFormat::Json:
        return records::writeFileAtomically(path, historyJson(drills), error);
    case ExportFormat::Unknown:
        break;
    }
    if (error)
        *error = QStringLiteral("the file name must end in .csv or .json: %1").arg(path);
    return false;
}

} // namespace pelko::history
