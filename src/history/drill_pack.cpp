/*
 * Packs a list of drills into one byte string and reads it back. Both directions walk the fields
 * in the same order and carry the previous start and id along, so a drill can be read only after
 * those before it. The reader adds to the caller's list as it goes and cuts it back to its old
 * length on failure.
 */
#include "history/drill_pack.h"

#include "history/varint.h"

#include <QtEndian>
#include <cstring>

namespace pelko::history {

namespace {

// These bits are stored, so their values must stay; a further flag also has to join the upper
// limit tested in unpackDrills.
constexpr quint64 kBlindMaster = 1;
constexpr quint64 kWeakKeys = 2;

} // namespace

QByteArray packDrills(const QList<DrillRow> &drills)
{
    using namespace varint;
    QByteArray out;
    // A guess at the size that saves reallocations; the array still grows when the drills need
    // more.
    out.reserve(drills.size() * 24 + 4);
    putUnsigned(out, quint64(drills.size()));
    // Both begin at 0, so the first drill stores its start and id whole: starts of 1000 and 1500
    // are written as 1000 and 500.
    qint64 started = 0, id = 0;
    for (const DrillRow &d : drills) {
        // Wrapping differences, which the reader's wrapping sums undo: any
        // value round-trips, and none overflows.
        putSigned(out, qint64(quint64(d.startedMs) - quint64(started)));
        putSigned(out, qint64(quint64(d.endedMs) - quint64(d.startedMs)));
        putSigned(out, qint64(quint64(d.id) - quint64(id)));
        putUnsigned(out, (d.blindMaster ? kBlindMaster : 0) | (d.weakKeys ? kWeakKeys : 0));
        for (int v : {d.timeLevel, d.hits, d.misses, d.elapsedSeconds, d.courseStage})
            putSigned(out, v);
        // The bit pattern of the rate is copied, not its decimal text, so it comes back exactly,
        // with the same byte order on every machine.
        quint64 bits = 0;
        std::memcpy(&bits, &d.rate, sizeof bits);
        char le[sizeof bits];
        qToLittleEndian(bits, le);
        out.append(le, sizeof le);
        started = d.startedMs;
        id = d.id;
    }
    return out;
}

bool unpackDrills(QByteArrayView packed, int type, QList<DrillRow> *out)
{
    varint::Reader r(packed);
    // The 17 is nine variable-length numbers of at least one byte each plus the eight bytes of the
    // rate, so 40 bytes can hold two drills at most.
    qint64 count = 0;
    // A drill takes at least 17 bytes: a count beyond that is not believed.
    if (!r.count(&count) || count > packed.size() / 17)
        return false;
    // Remembered so that a failure halfway removes the drills already appended and leaves the
    // caller's own.
    const qsizetype before = out->size();
    qint64 started = 0, id = 0;
    for (qint64 i = 0; i < count; ++i) {
        DrillRow d;
        d.type = type;
        qint64 step = 0, length = 0, idStep = 0;
        quint64 flags = 0;
        char le[sizeof(quint64)];
        if (!r.signedValue(&step) || !r.signedValue(&length) || !r.signedValue(&idStep) || !r.unsignedValue(&flags)
            || flags > (kBlindMaster | kWeakKeys) || !r.intValue(&d.timeLevel) || !r.intValue(&d.hits)
            || !r.intValue(&d.misses) || !r.intValue(&d.elapsedSeconds) || !r.intValue(&d.courseStage)
            || !r.bytes(le, sizeof le)) {
            out->resize(before);
            return false;
        }
        // Wrapping sums: damaged bytes give wrong values, never undefined ones.
        d.startedMs = started = qint64(quint64(started) + quint64(step));
        d.endedMs = qint64(quint64(d.startedMs) + quint64(length));
        d.id = id = qint64(quint64(id) + quint64(idStep));
        d.blindMaster = flags & kBlindMaster;
        d.weakKeys = flags & kWeakKeys;
        const quint64 bits = qFromLittleEndian<quint64>(le);
        std::memcpy(&d.rate, &bits, sizeof bits);
        out->append(std::move(d));
    }
    // Bytes left after the last drill mean that the count and the data disagree, so the whole
    // value is refused.
    if (!r.atEnd()) {
        out->resize(before);
        return false;
    }
    return true;
}

} // namespace pelko::history
