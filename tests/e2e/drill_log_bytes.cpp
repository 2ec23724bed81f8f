// Holds another build's log file of one drill (types 1-4, into an empty log)
// against the bytes this build's drill and log writer give for the same drill:
//   drill_log_bytes <type> <mode> <first seed> <last seed> <keys> <log file>
// The drill was drawn from a seed in the range (the calendar second it began)
// and typed with `keys`. For each seed this build draws the drill, types the keys
// into it and writes its log with the past-record list and best text the file
// holds (the speeds of a run cannot be foreseen); the seed whose bytes equal the
// file's is printed. Exit 1 when no seed gives the file's bytes.
#include "drill/PelkoState.h"
#include "drill/drill_sources.h"
#include "records/append_log.h"
#include "records/log_file.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

using namespace pelko;

namespace {

QByteArray logOf(PelkoState &s, std::uint32_t seed, const QByteArray &keys)
{
    BuildResult built = BuildResult::Error;
    const std::unique_ptr<RunningDrill> drill = chooseSource(s, {})->make(seed, 0, built);
    if (!drill || built != BuildResult::Ok)
        return {};
    for (const char c : keys)
        drill->take(static_cast<unsigned char>(c));
    const records::AppendResult r = records::appendDetailLog({}, records::finishedDrillOf(drill->log(), 20), s);
    return r.ok ? r.fileBytes : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 7) {
        std::fputs("usage: drill_log_bytes <type> <mode> <first seed> <last seed> <keys> <log file>\n", stderr);
        return 2;
    }
    PelkoState s;
    s.m_TypeFlug = std::atoi(argv[1]);
    s.m_ModeFlug = std::atoi(argv[2]);
    const auto first = std::uint32_t(std::strtoul(argv[3], nullptr, 10));
    const auto last = std::uint32_t(std::strtoul(argv[4], nullptr, 10));
    const QByteArray keys(argv[5]);

    QFile other(QString::fromLocal8Bit(argv[6]));
    if (!other.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[6]);
        return 1;
    }
    const QByteArray otherBytes = other.readAll();
    QString error;
    RecordList *list = s.pastList(s.m_TypeFlug);
    if (!list || !records::readLogSummary(otherBytes, *list, *s.bestStr(s.m_TypeFlug), &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[6], list ? qPrintable(error) : "no log for this type");
        return 1;
    }
    for (std::uint32_t seed = first; seed <= last && seed >= first; ++seed) {
        const QByteArray mine = logOf(s, seed, keys);
        if (mine == otherBytes) {
            std::printf("%u\n", seed);
            return 0;
        }
        qsizetype at = 0;
        while (at < mine.size() && at < otherBytes.size() && mine[at] == otherBytes[at])
            ++at;
        std::fprintf(stderr, "seed %u: %lld bytes, the file %lld; they differ from byte %lld\n", seed,
                     qlonglong(mine.size()), qlonglong(otherBytes.size()), qlonglong(at));
    }
    return 1;
}
