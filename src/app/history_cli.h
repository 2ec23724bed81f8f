#pragma once
// The history commands of the command line, run without a window:
//   pelko --export-history FILE [--user NAME]   (FILE ends in .csv or .json)
//   pelko --import-history FILE [--user NAME]   (a .json export)
// The user is NAME, else the name stored in the profile; the user's folder must
// exist under the data root.
#include <QString>
#include <QStringList>

namespace pelko {

// True when argv holds one of the history options (checked before any
// application object exists, so main can make a QCoreApplication instead).
bool hasHistoryCommand(int argc, char **argv);

// Runs the command in args (args[0] is the program). *handled says whether
// there was one; the result is the exit code (0 done, 1 failed, 2 bad usage).
// Messages go to stdout and stderr, or to *out and *err when given.
int runHistoryCommand(const QStringList &args, bool *handled, QString *out = nullptr, QString *err = nullptr);

} // namespace pelko
