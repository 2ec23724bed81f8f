#pragma once
// Logs for the report tests, written with the record files' own writer.
#include "drill/drill_rules.h"
#include "platform/sjis.h"
#include "records/detail_record.h"
#include "records/log_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

namespace reportfix {

// A record whose miss-character text is `miss` (one mistype line per byte), or
// the no-mistake record when `miss` is empty.
inline pelko::records::DetailRecord record(const QByteArray &miss)
{
    using namespace pelko::records;
    DetailRecord r{startText()};
    if (miss.isEmpty()) {
        r << noMistakeText() << noDataText();
    } else {
        for (int i = 0; i < miss.size(); ++i)
            r << mistypeLine(i, (unsigned char)miss[i], '?');
        r << miss;
    }
    r << endText();
    return r;
}

// A log of one record per rate; record i misses `miss.value(i)`.
inline pelko::records::LogFile log(const QList<double> &rates, const QList<QByteArray> &miss = {},
                                   const QByteArray &best = "0.0")
{
    pelko::records::LogFile f;
    for (int i = 0; i < rates.size(); ++i) {
        f.records << record(miss.value(i));
        f.pastList << pelko::formatLf(rates[i]);
    }
    f.best = best;
    return f;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline bool writeLogFile(const QString &path, const pelko::records::LogFile &log)
{
    return writeFile(path, pelko::records::writeLog(log));
}

} // namespace reportfix
