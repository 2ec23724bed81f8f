// The record files' access on Windows, through Qt's files (QSaveFile for the
// atomic replacement).
#include "records/file_refusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <windows.h>

namespace pelko::records {

using detail::failed;
using detail::tooLargeError;

namespace {

// A device name (NUL, CON, COM1 ...), which Qt reports as no file at all. Opened
// without any access, so that nothing waits on the device.
bool isDevice(const QString &path)
{
    const HANDLE h = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(h);
    CloseHandle(h);
    return type != FILE_TYPE_DISK;
}

} // namespace

FileBytes readFileBytes(const QString &path, qint64 maxBytes)
{
    QFile f;
    FileBytes r = openFileForReading(path, maxBytes < 0 ? kMaxRecordFileBytes : -1, &f, tooLargeError);
    if (r.state != FileState::Read)
        return r;
    r.data = f.read(maxBytes >= 0 ? maxBytes : kMaxRecordFileBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return failed(FileProblem::Unreadable, f.errorString());
    if (maxBytes < 0 && r.data.size() > kMaxRecordFileBytes)
        return failed(FileProblem::TooLarge, tooLargeError(r.data.size()));
    r.state = r.data.isEmpty() ? FileState::Absent : FileState::Read;
    return r;
}

FileBytes openFileForReading(const QString &path, qint64 maxBytes, QFile *file,
                             const std::function<QString(qint64)> &tooLarge)
{
    const QFileInfo info(path);
    const bool device = isDevice(path);
    if (!info.exists() && !device)
        return FileBytes();
    if (device || !info.isFile())
        return failed(FileProblem::NotRegular, QStringLiteral("not a regular file"));
    if (maxBytes >= 0 && info.size() > maxBytes)
        return failed(FileProblem::TooLarge, tooLarge(info.size()));
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly))
        return failed(FileProblem::Unreadable, file->errorString());
    FileBytes r;
    r.state = FileState::Read;
    return r;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // A link at the path is removed first so that the new file takes its place.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok)
        ok = f.write(bytes) == bytes.size() && f.flush() && f.error() == QFileDevice::NoError
             && f.size() == bytes.size();
    QString reason;
    if (!ok) {
        reason = f.errorString();
        f.cancelWriting();
    } else if (!f.commit()) {
        ok = false;
        reason = f.errorString();
    }
    if (error)
        *error = reason;
    return ok;
}

} // namespace pelko::records
