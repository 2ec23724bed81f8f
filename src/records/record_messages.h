#pragma once
// The boxes that tell the user about a record file that could not be read or
// written. Each names the file.
#include "records/record_files.h"

class QWidget;

namespace pelko::records {

// A damaged log, or a Set.dat that could not be read (type 0), found at start-up.
void reportDamagedAtLoad(QWidget *parent, const LoadOutcome &o);
// The result of writing a finished drill's log: nothing is shown when it went well.
void reportAppend(QWidget *parent, const AppendOutcome &o);

// The texts, for tests.
QString damagedText(const QString &path, const QString &asidePath, bool whileWriting,
                    FileProblem problem = FileProblem::None);
QString setFileDamagedText(const QString &path, const QString &asidePath, FileProblem problem);
QString writeFailedText(const QString &path, const QString &reason);

} // namespace pelko::records
