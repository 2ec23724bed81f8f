#pragma once
// A private JACK server on the dummy driver (no sound hardware needed), under a
// name of its own so parallel runs and a user's server never meet.
#include "sound/quiet_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <sys/resource.h>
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
        // What this run makes there is taken away again in stop().
        m_MadeFolder = !QFileInfo::exists(m_Folder);
        m_MadeDefault = !QFileInfo::exists(m_Folder + "/default");
        QDir().mkpath(m_Folder + "/default");
        QFile::setPermissions(m_Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        pelko::sound::silenceLibraries();
        // Realtime scheduling where the user may have it; a user without it gets a
        // server that runs all the same (jackd refuses to start otherwise).
        if (run(!realtimeAllowed()))
            return true;
        return m_Process.state() == QProcess::NotRunning && m_Output.contains("realtime") && run(true);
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
        // Another server of the same user may still use the shared folders.
        const QStringList others = QDir(m_Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (m_MadeDefault && others == QStringList{"default"})
            QDir(m_Folder + "/default").removeRecursively();
        if (m_MadeFolder)
            QDir().rmdir(m_Folder); // only when nothing else lives there now
    }

    QString output() { return m_Output + QString::fromLocal8Bit(m_Process.readAll()); }
    ~JackServer() { stop(); }

private:
    static bool realtimeAllowed()
    {
        if (geteuid() == 0)
            return true;
        struct rlimit rt{};
        return getrlimit(RLIMIT_RTPRIO, &rt) == 0 && rt.rlim_cur > 0;
    }

    // Starts jackd once and waits (with a deadline) until clients can connect.
    bool run(bool noRealtime)
    {
        QStringList args{"-n", m_Name};
        if (noRealtime)
            args << "--no-realtime";
        // A period of 21 ms: a client that misses a cycle loses its events, and a loaded
        // machine misses 5 ms cycles now and then.
        args << "-d" << "dummy" << "-r" << "48000" << "-p" << "1024";
        m_Process.setProgram(QStandardPaths::findExecutable("jackd"));
        m_Process.setArguments(args);
        m_Process.setProcessChannelMode(QProcess::MergedChannels);
        m_Process.start();
        if (!m_Process.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (pelko::sound::jackServerRunning())
                return true;
            if (m_Process.state() != QProcess::Running) {
                m_Output += QString::fromLocal8Bit(m_Process.readAll());
                return false;
            }
            QThread::msleep(50);
        }
        return false;
    }

    QString m_Name;
    QString m_Folder;
    QString m_Output; // of a start that failed
    bool m_MadeFolder = false;
    bool m_MadeDefault = false;
    QProcess m_Process;
};

} // namespace soundtest
