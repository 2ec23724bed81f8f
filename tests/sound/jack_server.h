#pragma once
// A private JACK server on the dummy driver (no sound hardware needed), under a
// name of its own so parallel runs and a user's server never meet.
#include "sound/quiet_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace soundtest {

class JackServer
{
public:
    static bool available() { return !QStandardPaths::findExecutable("jackd").isEmpty(); }

    // Starts jackd and waits until clients can connect; false if it never came up.
    bool start()
    {
        m_Name = QString("pelko-test-%1").arg(QCoreApplication::applicationPid());
        qputenv("JACK_DEFAULT_SERVER", m_Name.toUtf8());
        // jackd1 keeps its metadata database in the default server's folder even
        // when the server has another name; without that folder it crashes as
        // soon as a client leaves.
        const QString tmp = qEnvironmentVariable("JACK_TMPDIR", "/dev/shm");
        m_Folder = QString("%1/jack-%2").arg(tmp).arg(getuid());
        QDir().mkpath(m_Folder + "/default");
        QFile::setPermissions(m_Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_Process.setProgram(QStandardPaths::findExecutable("jackd"));
        m_Process.setArguments({"-n", m_Name, "-d", "dummy", "-r", "48000", "-p", "256"});
        m_Process.setProcessChannelMode(QProcess::MergedChannels);
        m_Process.start();
        if (!m_Process.waitForStarted(5000))
            return false;
        pelko::sound::silenceLibraries();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (pelko::sound::jackServerRunning())
                return true;
            if (m_Process.state() != QProcess::Running)
                return false;
            QThread::msleep(50);
        }
        return false;
    }

    void stop()
    {
        if (m_Process.state() == QProcess::NotRunning)
            return;
        m_Process.terminate();
        if (!m_Process.waitForFinished(5000)) {
            m_Process.kill();
            m_Process.waitForFinished(2000);
        }
        QDir(m_Folder + "/" + m_Name).removeRecursively();
    }

    QString output() { return QString::fromLocal8Bit(m_Process.readAll()); }
    ~JackServer() { stop(); }

private:
    QString m_Name;
    QString m_Folder;
    QProcess m_Process;
};

} // namespace soundtest
