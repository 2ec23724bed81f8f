// make_logs <folder> [records]: writes the four drill logs at their largest
// (default 1000 records of 100 mistypes each) into a user folder, through the
// program's own record writer.
#include "worst_logs.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_logs <folder> [records]\n");
        return 2;
    }
    const int count = args.size() > 2 ? args[2].toInt() : pelko::bench::kWorstRecords;
    if (!pelko::bench::writeWorstLogs(args[1], count)) {
        std::fprintf(stderr, "make_logs: cannot write the logs into %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
