#pragma once
// What some file tests need of the file system and not every system gives: a
// FIFO under a name, a folder whose permissions stop its owner writing, and a
// symbolic link. Where there is none the test is skipped, saying why.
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
// Makes a symbolic link at `link` to `target` (which need not exist).
#define PELKO_MAKE_LINK_OR_SKIP(to, at) QVERIFY(QFile::link(to, at))
// A device that reads without end.
inline const char *const kDeviceFile = "/dev/zero";
#define PELKO_SKIP_WHERE_LONG_NAMES_ARE_CUT_SHORT() do { } while (false)
#else
#include <QDir>
#include <QFileInfo>
#include <string>
#include <windows.h>

// QFile::link makes a shortcut on Windows, an ordinary file to the file system;
// a symbolic link needs a privilege or the developer mode, and Wine makes none.
inline bool makeSymbolicLink(const QString &target, const QString &link)
{
    const DWORD allowUnprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    const DWORD folder = QFileInfo(target).isDir() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    const std::wstring l = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring t = QDir::toNativeSeparators(target).toStdWString();
    // The attributes of the link itself, which has them even when its target is missing.
    return CreateSymbolicLinkW(l.c_str(), t.c_str(), folder | allowUnprivileged)
        && GetFileAttributesW(l.c_str()) != INVALID_FILE_ATTRIBUTES;
}
#define PELKO_MAKE_LINK_OR_SKIP(target, link)                                                                      \
    do {                                                                                                           \
        if (!makeSymbolicLink(target, link))                                                                       \
            QSKIP("this Windows makes no symbolic links (they need a privilege, and Wine has none)");             \
    } while (false)
// The device every Windows has in every folder.
inline const char *const kDeviceFile = "NUL";

inline bool runsUnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }
// Wine makes a name longer than the Unix file system's 255 bytes (but within
// Windows' 255 characters) cut short, where Windows refuses it.
#define PELKO_SKIP_WHERE_LONG_NAMES_ARE_CUT_SHORT()                                                                \
    do {                                                                                                           \
        if (runsUnderWine())                                                                                       \
            QSKIP("Wine cuts a name past the Unix file system's 255 bytes short instead of refusing it");          \
    } while (false)
#define PELKO_MAKE_FIFO_OR_SKIP(path) QSKIP("Windows has no FIFO in its file system")
#define PELKO_SKIP_UNLESS_FOLDERS_CAN_BE_READ_ONLY()                                                               \
    QSKIP("Windows folders have no permission bits that stop writing")
#endif
