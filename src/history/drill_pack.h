#pragma once
// The drills of one type and UTC day without their keystrokes, packed in one
// value: the history keeps them beside the drills (one row per day), so that
// the statistics of a long history read a few thousand rows instead of one per
// drill. Every field but the type and the keystrokes is kept exactly.
//
// Stored form (varint.h): the count; per drill, oldest first: the start as the
// difference from the previous drill's (the first from 0), the end less the
// start, the id as the difference from the previous id, the flags (1: blind
// master, 2: weak keys), the time level, hits, misses, elapsed seconds, course
// stage, all signed but the count and the flags; then the rate's 8 bytes (IEEE
// 754, little-endian).
#include "history/history_types.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace pelko::history {

QByteArray packDrills(const QList<DrillRow> &drills);
// Appends the packed drills to *out with the given type and no keystrokes;
// false (and *out as it was) when the bytes are not packed drills.
bool unpackDrills(QByteArrayView packed, int type, QList<DrillRow> *out);

} // namespace pelko::history
