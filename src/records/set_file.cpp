/*
 * Converts between the bytes of the settings file and SetValues. Reading takes the numbers as
 * stored, so repairSettings has to run before they are relied on.
 */
#include "records/set_file.h"

#include "records/archive.h"

namespace pelko::records {

namespace {

// Replaces a value outside lo..hi by the fallback instead of the nearest limit: a time level of 9
// becomes 1, not 4.
int repaired(int v, int lo, int hi, int fallback) { return (v >= lo && v <= hi) ? v : fallback; }

} // namespace

bool readSetFile(QByteArrayView data, SetValues &s)
{
    if (data.size() < kSetFileSize)
        return false;
    archive::Reader in(data.first(kSetFileSize));
    qint32 v[7] = {};
    for (qint32 &x : v)
        in.readInt32(x);
    s.m_KeyBoardDlgFlug = v[0];
    s.m_SetDlgFlug = v[1];
    s.m_TimeFlug = v[2];
    s.m_TypeFlug = v[3];
    s.m_BGMFlug = v[4];
    s.m_ModeFlug = v[5];
    s.m_MaxLogSize = v[6];
    return true;
}

void repairSettings(SetValues &s)
{
    s.m_KeyBoardDlgFlug = repaired(s.m_KeyBoardDlgFlug, 0, 1, 1);
    s.m_SetDlgFlug = repaired(s.m_SetDlgFlug, 0, 1, 1);
    s.m_TimeFlug = repaired(s.m_TimeFlug, 1, 4, 1);
    s.m_TypeFlug = repaired(s.m_TypeFlug, 1, kDrillTypes, 1);
    s.m_BGMFlug = repaired(s.m_BGMFlug, 0, 1, 1);
    s.m_ModeFlug = repaired(s.m_ModeFlug, 0, 1, 0);
    // Clamped, unlike the flags: -5 becomes 0 and a value over the limit becomes the limit.
    s.m_MaxLogSize = qBound(0, s.m_MaxLogSize, kMaxLogSizeLimit);
}

QByteArray writeSetFile(const SetValues &s)
{
    QByteArray bytes;
    bytes.reserve(kSetFileSize);
    archive::Writer out(bytes);
    // The order must match v[0] to v[6] in readSetFile, as the file carries no field names.
    for (int v : {s.m_KeyBoardDlgFlug, s.m_SetDlgFlug, s.m_TimeFlug, s.m_TypeFlug, s.m_BGMFlug,
                  s.m_ModeFlug, s.m_MaxLogSize})
        out.writeInt32(v);
    return bytes;
}

} // namespace pelko::records
