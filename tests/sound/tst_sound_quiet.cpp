// With no usable output the player stays closed, costs the start-up nothing
// and never writes to the terminal. Each case runs the player in a child
// process (this program, started again) whose stdout and stderr are checked.
#include "sound/CMidiSound.h"
#ifdef _WIN32
#include "sound/winmm_output.h"
#endif

#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

const char kChildVar[] = "PELKO_SOUND_CHILD";

// The child: what the program does at start-up, a drill's 199 note calls, then
// exit (the player resets and closes). Results go to a file, never to stdout or
// stderr. The calls are timed over five drills and the quickest is kept: a
// loaded machine may take the processor away during one of them, and a call
// that waits would slow all five.
int runChild(const QString &resultFile)
{
    CMidiSound player;
    QElapsedTimer t;
    t.start();
    const int open = player.Open();
    const double openMs = t.nsecsElapsed() / 1e6;
    const int ready = open ? player.WaitReady(10000) : 0;
    double keysMs = std::numeric_limits<double>::infinity();
    for (int drill = 0; drill < 5; ++drill) {
        t.restart();
        for (int k = 1; k <= 100; ++k) {
            if (k > 1)
                player.NoteOff();
            player.NoteOn(k % 13);
        }
        keysMs = std::min(keysMs, t.nsecsElapsed() / 1e6);
    }
    QFile f(resultFile);
    if (!f.open(QIODevice::WriteOnly))
        return 3;
    f.write(QString("%1 %2 %3 %4 %5 %6")
                .arg(open).arg(player.m_OpenFlug).arg(int(player.GetOutput()))
                .arg(ready).arg(openMs).arg(keysMs).toUtf8());
    return 0;
}

} // namespace

class TestSoundQuiet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        if (pelko::sound::winMmOutputPresent())
            QSKIP("Windows lists a MIDI output here, so there is always an output");
#else
        if (QFileInfo::exists("/dev/snd"))
            QSKIP("this machine has ALSA sound devices, so there is always an output");
#endif
    }

    void silentWithoutOutput_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("output");
        // No ALSA here, no JACK server under that name, no audio server: closed.
#ifdef Q_OS_WIN
        // Windows is asked on the opener thread: open, and nothing ever plays.
        QTest::newRow("nothing at all") << "" << 1 << int(CMidiSound::Output::None);
#else
        QTest::newRow("nothing at all") << "" << 0 << int(CMidiSound::Output::None);
        // An audio server that looks present but is not: the synthesizer is
        // tried in the background, fails, and the player stays silent.
        QTest::newRow("dead PulseAudio address") << "pulse-server" << 1 << int(CMidiSound::Output::None);
        QTest::newRow("stale PulseAudio socket") << "pulse-socket" << 1 << int(CMidiSound::Output::None);
#endif
    }
    void silentWithoutOutput()
    {
        QFETCH(QString, setUp);
        QFETCH(int, opened);
        QFETCH(int, output);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString runtime = dir.filePath("runtime");
        QVERIFY(QDir().mkpath(runtime));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildVar, dir.filePath("result"));
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("JACK_DEFAULT_SERVER", QString("pelko-absent-%1").arg(QCoreApplication::applicationPid()));
        env.remove("PULSE_SERVER");
        if (setUp == "pulse-server") {
            env.insert("PULSE_SERVER", "unix:" + dir.filePath("no-such-socket"));
        } else if (setUp == "pulse-socket") {
            QVERIFY(QDir().mkpath(runtime + "/pulse"));
            QFile stale(runtime + "/pulse/native");
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }

        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray out = child.readAllStandardOutput();
        const QByteArray err = child.readAllStandardError();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(out.isEmpty(), out.constData());
        QVERIFY2(err.isEmpty(), err.constData());

        QFile f(dir.filePath("result"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList r = QString::fromUtf8(f.readAll()).split(' ');
        QCOMPARE(r.size(), 6);
        QCOMPARE(r[0].toInt(), opened);   // Open()
        QCOMPARE(r[1].toInt(), opened);   // m_OpenFlug
        QCOMPARE(r[2].toInt(), output);
        QCOMPARE(r[3].toInt(), 0);        // never ready: nothing sounds
        QCOMPARE_LT(r[4].toDouble(), 100.0); // Open() blocks the start-up < 100 ms
        QCOMPARE_LT(r[5].toDouble(), 5.0);   // 199 note calls cost nothing
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildVar))
        return runChild(qEnvironmentVariable(kChildVar));
    QCoreApplication app(argc, argv);
    TestSoundQuiet test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sound_quiet.moc"
