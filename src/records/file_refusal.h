#pragma once
// How the record files' readers report a file they refuse, shared by the
// platform's file access (record_files_posix.cpp, record_files_win.cpp).
#include "records/record_files.h"

namespace pelko::records::detail {

inline FileBytes failed(FileProblem problem, const QString &error)
{
    FileBytes r;
    r.state = FileState::Failed;
    r.problem = problem;
    r.error = error;
    return r;
}

inline QString tooLargeError(qint64 size)
{
    return QStringLiteral("the file holds %1 bytes, more than a record file can (%2)")
        .arg(size)
        .arg(kMaxRecordFileBytes);
}

} // namespace pelko::records::detail
