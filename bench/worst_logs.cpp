/*
 * Builds one drill record whose input differs from the question at each position, repeats it to
 * fill a log with varied past rates, and writes one such log per drill type into a folder.
 */
#include "worst_logs.h"

#include "drill/PelkoState.h"
#include "drill/drill_rules.h"
#include "records/record_files.h"

#include <QDir>

namespace pelko::bench {

records::DetailRecord worstRecord(int type)
{
    DrillBytes question{}, display{}, input{}, typed{};
    for (int i = 0; i < kDrillLength; ++i) {
        switch (type) {
        case 3:
            display[i] = (unsigned char)(0xB1 + i % 44);
            question[i] = 'a';
            input[i] = 's';
            break;
        case 4:
            display[i] = question[i] = (unsigned char)('0' + i % 10);
            input[i] = 'x';
            break;
        default:
            question[i] = (unsigned char)('a' + i % 26);
            display[i] = (unsigned char)('A' + i % 26);
            // The letter after the one asked, wrapping at the end: at i = 25 the question is z and
            // the input a.
            input[i] = (unsigned char)('a' + (i + 1) % 26);
        }
    }
    records::convertInput(type, input, typed);
    return records::buildDetailRecord(question, display, input, typed);
}

records::LogFile worstLog(int type, int count)
{
    records::LogFile log;
    const records::DetailRecord r = worstRecord(type);
    for (int i = 0; i < count; ++i) {
        log.records.append(r);
        // 37 shares no factor with 100, so 100 records in a row get 100 different rates: 0.5, 4.2,
        // 7.9, 1.6 and so on, with 10.4 first at i = 27.
        log.pastList.append(formatLf(0.5 + (i * 37 % 100) / 10.0));
    }
    log.best = formatLf(10.4);
    return log;
}

bool writeWorstLogs(const QString &folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    // A failed write ends the loop, and the logs of the lower types stay in the folder.
    for (int t = 1; t <= 4; ++t)
        if (!records::writeFileAtomically(QDir(folder).filePath(logFileName(t)),
                                          records::writeLog(worstLog(t, count))))
            return false;
    return true;
}

} // namespace pelko::bench
