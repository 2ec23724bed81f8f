#pragma once
// What some file tests need of the file system and not every system gives: a
// FIFO under a name, and a folder whose permissions stop its owner writing.
// Where there is none the test is skipped, saying why.
#include <QFile>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

// Makes a FIFO (without a writer) at `path`.
#define PELKO_MAKE_FIFO_OR_SKIP(path) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0)
// Skips a test of a folder that may only be read where permissions stop no one.
#define PELKO_SKIP_UNLESS_FOLDERS_CAN_BE_READ_ONLY()                                                               \
    do {                                                                                                           \
        if (::geteuid() == 0)                                                                                      \
            QSKIP("root may write any folder");                                                                    \
    } while (false)
#else
#define PELKO_MAKE_FIFO_OR_SKIP(path) QSKIP("Windows has no FIFO in its file system")
#define PELKO_SKIP_UNLESS_FOLDERS_CAN_BE_READ_ONLY()                                                               \
    QSKIP("Windows folders have no permission bits that stop writing")
#endif
