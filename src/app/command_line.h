#pragma once
// The program's own command-line options.
//   --text FILE (or --text=FILE)  opens the user's text for the romaji drill
//   --export-history / --import-history FILE [--user NAME]  run without a window
//   --help, --version              print and exit
// Qt's own options (-style, -platform, ...) are left to Qt; any other option is refused
// before a window is made.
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

// What the command line asks for before any window exists.
enum class StartAction { Run, Help, Version, Refuse };
struct StartRequest
{
    StartAction action = StartAction::Run;
    QString option; // the refused option
};

// Reads `args` (the program first) without an application object: an option that is
// neither the program's nor Qt's is refused; else --help, then --version, wins.
StartRequest checkStartOptions(const QStringList &args);

// The texts printed for the request (each ends in a newline): the usage, the
// program's name and version, the one line that refuses an option.
QString usageText();
QString versionText();
QString refusalText(const QString &option);

} // namespace pelko
