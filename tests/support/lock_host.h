#pragma once
// The host name a lock file of this system holds (Windows writes its computer
// name there, not the host name): what a test writes into a lock file left by a
// process that is gone, so that the lock counts as stale.
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

inline QString lockFileHost()
{
    QTemporaryDir dir;
    QLockFile probe(dir.filePath(QStringLiteral("probe.lock")));
    qint64 pid = 0;
    QString host, app;
    if (!probe.tryLock(0) || !probe.getLockInfo(&pid, &host, &app))
        return QString();
    return host;
}
