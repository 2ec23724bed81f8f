#pragma once
// Record files at their largest: 1000 kept records of 100 mistypes each, for
// every drill type. Shared by the benchmarks and make_logs.
#include "records/detail_record.h"
#include "records/log_file.h"

#include <QString>

namespace pelko::bench {

constexpr int kWorstRecords = 1000;

// A drill of `type` (1..4) with every one of its 100 keys wrong.
records::DetailRecord worstRecord(int type);

// `count` copies of worstRecord(type), past rates 0.5..10.4, best "10.4".
records::LogFile worstLog(int type, int count = kWorstRecords);

// Writes the four logs into `folder`; false when one could not be written.
bool writeWorstLogs(const QString &folder, int count = kWorstRecords);

} // namespace pelko::bench
