#include "platform/user_lock.h"

#include <QLockFile>

namespace pelko {

UserLock::UserLock() = default;
UserLock::~UserLock() = default;

QString UserLock::fileName() { return QStringLiteral(".pelko.lock"); }

UserLock::Result UserLock::lock(const QString &folder, QString *reason)
{
    if (m_Lock && m_Folder == folder)
        return Result::Locked;
    unlock();
    auto l = std::make_unique<QLockFile>(folder + QLatin1Char('/') + fileName());
    // No age limit: a program may run for days. A lock is stale only when the
    // process that wrote it is gone (QLockFile checks its id and name).
    l->setStaleLockTime(0);
    if (l->tryLock(0)) {
        m_Lock = std::move(l);
        m_Folder = folder;
        return Result::Locked;
    }
    if (l->error() == QLockFile::LockFailedError) {
        if (reason) {
            qint64 pid = 0;
            QString host, app;
            *reason = l->getLockInfo(&pid, &host, &app)
                          ? QStringLiteral("process %1 (%2) on %3").arg(pid).arg(app, host)
                          : QString();
        }
        return Result::InUse;
    }
    if (reason)
        *reason = l->error() == QLockFile::PermissionError ? QStringLiteral("permission denied")
                                                            : QStringLiteral("unknown error");
    return Result::NotPossible;
}

void UserLock::unlock()
{
    m_Lock.reset();
    m_Folder.clear();
}

} // namespace pelko
