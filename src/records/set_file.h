#pragma once
// "Set.dat": seven little-endian int32 values (28 bytes) with a user's drill
// settings: keyboard guide, settings panel, time level, drill type, melody,
// blind-master mode and the number of past records kept.
#include "platform/record_values.h"
#include "records/log_file.h"

#include <QByteArray>
#include <QByteArrayView>

namespace pelko::records {

constexpr int kSetFileSize = 28;

// Takes the seven values from the first 28 bytes. Shorter data changes nothing
// and returns false; bytes after the first 28 are ignored. No repair here.
bool readSetFile(QByteArrayView data, SetValues &s);

// Brings the six flags into their ranges (the guide, the panel and the melody
// become 1, the time level and the type 1, the mode 0) and keeps the log size
// within 0..1000.
void repairSettings(SetValues &s);

// The 28 bytes of the current values.
QByteArray writeSetFile(const SetValues &s);

} // namespace pelko::records
