#pragma once
// Export files of many drills as the program writes them, for the import tests.
#include "history/history_export.h"

#include <QFile>

namespace export_fixture {

using namespace pelko::history;

// A drill as the program writes it: `keys` hits in 60 s, one keystroke per cell.
inline DrillRow drillOf(int i, int keys)
{
    DrillRow d;
    d.startedMs = 1'800'000'000'000LL + qint64(i) * 120'000;
    d.endedMs = d.startedMs + 60'000;
    d.type = 1 + i % 4;
    d.timeLevel = 1;
    d.elapsedSeconds = 60;
    d.hits = keys;
    d.rate = double(keys) / 60.0;
    for (int k = 0; k < keys; ++k) {
        const QString c(QChar(u'a' + k % 26));
        d.keys.append({k, c, c, c, qint64(k) * 500});
    }
    return d;
}

// Writes an export of `count` drills a few hundred at a time, as historyJson lays it out.
inline bool writeExportOf(const QString &path, int count, int keys, int badAt = -1)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("{\n\"format\": \"pelko-history\",\n\"version\": 1,\n\"drills\": [");
    for (int from = 0; from < count; from += 500) {
        QList<DrillRow> part;
        for (int i = from; i < qMin(count, from + 500); ++i) {
            part.append(drillOf(i, keys));
            if (i == badAt) {
                part.last().hits += 1;
                part.last().rate = double(part.last().hits) / 60.0;
            }
        }
        QByteArray json = historyJson(part);
        // Only the drills of the piece: between its list's brackets.
        json = json.mid(json.indexOf('[') + 1);
        json.chop(json.size() - json.lastIndexOf(']'));
        if (from > 0)
            f.write(",");
        f.write(json.trimmed().prepend('\n'));
    }
    f.write("\n]\n}\n");
    return f.error() == QFileDevice::NoError;
}

} // namespace export_fixture
