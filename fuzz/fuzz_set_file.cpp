// Arbitrary bytes as Set.dat: the settings that come out are always in range.
#include "records/set_file.h"

#include <cstdint>
#include <cstdlib>

using namespace pelko;
using namespace pelko::records;

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}
bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    SetValues s;
    check(readSetFile(bytes, s) == (size >= std::size_t(kSetFileSize)));
    repairSettings(s);
    check(in(s.m_KeyBoardDlgFlug, 0, 1) && in(s.m_SetDlgFlug, 0, 1) && in(s.m_BGMFlug, 0, 1));
    check(in(s.m_TimeFlug, 1, 4) && in(s.m_TypeFlug, 1, 4) && in(s.m_ModeFlug, 0, 1));
    check(in(s.m_MaxLogSize, 0, kMaxLogSizeLimit));

    // Repaired values survive a write and a read unchanged.
    const QByteArray out = writeSetFile(s);
    check(out.size() == kSetFileSize);
    SetValues back;
    check(readSetFile(out, back));
    repairSettings(back);
    check(writeSetFile(back) == out);
    return 0;
}
