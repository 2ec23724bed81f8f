#pragma once
// The program's own command-line options: "--text FILE" (or "--text=FILE") opens
// the user's text for the romaji drill. Other arguments are left to Qt.
#include <QString>
#include <QStringList>

namespace pelko {

struct CommandLine
{
    QString textFile; // empty: none given
    QString error;    // why the options cannot be used; empty when they can
};

// `args` as QCoreApplication::arguments() gives them (the program first).
CommandLine parseCommandLine(const QStringList &args);

} // namespace pelko
