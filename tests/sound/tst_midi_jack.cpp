// The player against real peers on a JACK server (dummy driver): a MIDI input
// port receives exactly the bytes of a typed drill, and without any MIDI port
// the built-in synthesizer plays the melody through JACK's audio output.
#include "jack_server.h"
#include "pitch.h"
#include "drill/drill_rules.h"
#include "sound/CMidiSound.h"
#include "sound/output_presence.h"

#include <QtTest>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

const char kChildDir[] = "PELKO_JACK_CHILD_DIR";
const char kChildMode[] = "PELKO_JACK_CHILD_MODE";

using Bytes = std::vector<unsigned char>;

void ignoreRtMidiError(RtMidiError::Type, const std::string &, void *) {}

// A virtual JACK MIDI input port that keeps every message it receives.
class MidiReceiver
{
public:
    explicit MidiReceiver(const std::string &portName)
        : m_In(RtMidi::UNIX_JACK, "Pelko test")
    {
        m_In.setErrorCallback(&ignoreRtMidiError, nullptr);
        m_In.setCallback(&MidiReceiver::received, this);
        m_In.openVirtualPort(portName);
    }
    std::vector<Bytes> messages()
    {
        std::lock_guard lock(m_Mutex);
        return m_Messages;
    }
    // True once at least `count` messages arrived; false when the deadline passed first.
    bool waitUntil(size_t count, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (messages().size() < count) {
            if (t.elapsed() >= timeoutMs)
                return false;
            QThread::usleep(200);
        }
        return true;
    }
    // Waits until at least `count` messages arrived (or the timeout passed).
    std::vector<Bytes> waitFor(size_t count, int timeoutMs = 5000)
    {
        waitUntil(count, timeoutMs);
        QThread::msleep(50); // let any surplus message arrive too
        return messages();
    }

private:
    static void received(double, std::vector<unsigned char> *message, void *self)
    {
        auto *r = static_cast<MidiReceiver *>(self);
        std::lock_guard lock(r->m_Mutex);
        r->m_Messages.push_back(*message);
    }
    RtMidiIn m_In;
    std::mutex m_Mutex;
    std::vector<Bytes> m_Messages;
};

// Records one JACK audio port into a buffer; frame() tells how far it got.
class AudioCapture
{
public:
    bool start(const char *sourcePort, double seconds)
    {
        m_Client = jack_client_open("Pelko capture", JackNoStartServer, nullptr);
        if (!m_Client)
            return false;
        m_Rate = jack_get_sample_rate(m_Client);
        m_Buffer.assign(size_t(seconds * m_Rate), 0.0f);
        m_Port = jack_port_register(m_Client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(m_Client, &AudioCapture::process, this);
        if (!m_Port || jack_activate(m_Client) != 0)
            return false;
        return jack_connect(m_Client, sourcePort, jack_port_name(m_Port)) == 0;
    }
    ~AudioCapture()
    {
        if (m_Client)
            jack_client_close(m_Client);
    }
    size_t frame() const { return m_Frame.load(); }
    double rate() const { return m_Rate; }
    const float *data() const { return m_Buffer.data(); }
    size_t size() const { return m_Buffer.size(); }

private:
    static int process(jack_nframes_t n, void *self)
    {
        auto *c = static_cast<AudioCapture *>(self);
        const auto *in = static_cast<const float *>(jack_port_get_buffer(c->m_Port, n));
        size_t at = c->m_Frame.load();
        for (jack_nframes_t i = 0; i < n && at < c->m_Buffer.size(); ++i)
            c->m_Buffer[at++] = in[i];
        c->m_Frame.store(at);
        return 0;
    }
    jack_client_t *m_Client = nullptr;
    jack_port_t *m_Port = nullptr;
    double m_Rate = 48000;
    std::vector<float> m_Buffer;
    std::atomic<size_t> m_Frame{0};
};

// What the drill sends: note on for the first key, then note off of middle C
// and note on for every later key. Each key waits (with a deadline) until the
// receiver has its messages, as a typist's next key comes after JACK's cycle
// even on a loaded machine; a flood is another test's case.
void typeDrill(CMidiSound &player, const std::array<int, 100> &melody, MidiReceiver &receiver)
{
    for (int k = 1; k <= 100; ++k) {
        if (k > 1)
            player.NoteOff();
        player.NoteOn(melody[size_t(k - 1)]);
        if (!receiver.waitUntil(size_t(2 * k - 1), 2000))
            return; // the comparison afterwards tells what went missing
    }
}

std::vector<Bytes> expectedDrill(const std::array<int, 100> &melody)
{
    std::vector<Bytes> out;
    for (int k = 1; k <= 100; ++k) {
        if (k > 1)
            out.push_back({0x80, 0x3C, 0x00});
        out.push_back({0x90, static_cast<unsigned char>(0x3C + melody[size_t(k - 1)]), 0x7F});
    }
    return out;
}

} // namespace

class TestMidiJack : public QObject
{
    Q_OBJECT

    soundtest::JackServer m_Server;

private slots:
    void initTestCase()
    {
        if (!soundtest::JackServer::available())
            QSKIP("jackd is not installed");
        // The player prefers ALSA ports and devices to JACK ones.
        if (QFileInfo::exists("/dev/snd"))
            QSKIP("this machine has ALSA sound devices; the JACK cases need one without");
        QVERIFY2(m_Server.start(), qPrintable(m_Server.output()));
    }
    void cleanupTestCase() { m_Server.stop(); }

    void drillMelodyArrivesByteForByte()
    {
        MidiReceiver receiver("melody in");
        std::array<int, 100> melody{};
        pelko::drawMelody(1234567, melody);
        {
            CMidiSound player;
            QCOMPARE(player.Open(), 1);
            QCOMPARE(player.m_OpenFlug, 1);
            QVERIFY(player.WaitReady(5000));
            QVERIFY(player.GetOutput() == CMidiSound::Output::MidiPort);
            QCOMPARE(player.GetOutputName(), std::string("Pelko test:melody in"));
            typeDrill(player, melody, receiver);

            const std::vector<Bytes> got = receiver.waitFor(199);
            const auto ons = std::count_if(got.begin(), got.end(), [](const Bytes &m) { return m[0] == 0x90; });
            const auto offs = std::count_if(got.begin(), got.end(), [](const Bytes &m) { return m[0] == 0x80; });
            QCOMPARE(ons, 100);
            QCOMPARE(offs, 99);
            QCOMPARE(got, expectedDrill(melody));
        }
        // Closing resets: all notes off on each of the 16 channels.
        std::vector<Bytes> expected = expectedDrill(melody);
        for (unsigned char ch = 0; ch < 16; ++ch)
            expected.push_back({static_cast<unsigned char>(0xB0 | ch), 123, 0});
        QCOMPARE(receiver.waitFor(expected.size()), expected);
    }

    // RtMidi waits inside sendMessage while JACK's ring buffer is full; the key
    // path must not. A flood far beyond what JACK passes per cycle returns at
    // once (the surplus is dropped) and what arrives is whole messages.
    void floodOfKeysNeverBlocks()
    {
        MidiReceiver receiver("flood in");
        CMidiSound player;
        QCOMPARE(player.Open(), 1);
        QVERIFY(player.WaitReady(5000));
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 20000; ++i)
            player.NoteOn(i % 13);
        QCOMPARE_LT(t.elapsed(), 100);
        const std::vector<Bytes> got = receiver.waitFor(20000, 1500);
        QVERIFY(!got.empty());
        QCOMPARE_LT(got.size(), size_t(20000));
        for (const Bytes &m : got) {
            QCOMPARE(m.size(), size_t(3));
            QCOMPARE(m[0], 0x90);
        }
    }

    void unopenedPlayerSendsNothing()
    {
        MidiReceiver receiver("quiet in");
        {
            CMidiSound player; // never opened
            player.NoteOn(0);
            player.NoteOff();
            QCOMPARE(player.m_OpenFlug, 0);
        }
        QVERIFY(receiver.waitFor(1, 300).empty());
    }

    void lastRealPortIsChosen_data()
    {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<int>("chosen");
        QTest::newRow("two ports: the last") << QStringList{"first", "second"} << 1;
        QTest::newRow("pass-through last is skipped") << QStringList{"first", "Midi Through Port-0"} << 0;
    }
    void lastRealPortIsChosen()
    {
        QFETCH(QStringList, ports);
        QFETCH(int, chosen);
        std::vector<std::unique_ptr<MidiReceiver>> receivers;
        for (const QString &p : ports)
            receivers.push_back(std::make_unique<MidiReceiver>(p.toStdString()));
        CMidiSound player;
        QCOMPARE(player.Open(), 1);
        QVERIFY(player.WaitReady(5000));
        // Each receiver is a JACK client of its own ("Pelko test", "Pelko test-01", ...).
        const QString name = QString::fromStdString(player.GetOutputName());
        QVERIFY2(name.startsWith("Pelko test") && name.endsWith(":" + ports[chosen]), qPrintable(name));
        player.NoteOn(12);
        QCOMPARE(receivers[size_t(chosen)]->waitFor(1), (std::vector<Bytes>{{0x90, 0x48, 0x7F}}));
        for (size_t i = 0; i < receivers.size(); ++i) {
            if (int(i) != chosen)
                QVERIFY(receivers[i]->messages().empty());
        }
    }

    // No MIDI port at all (only a pass-through one): the built-in synthesizer
    // plays through JACK, and what JACK carries has the melody's pitches.
    void synthesizerPlaysThroughJackAudio()
    {
        MidiReceiver through("Midi Through Port-0");
        CMidiSound player;
        QCOMPARE(player.Open(), 1);
        QVERIFY(player.WaitReady(10000));
        QVERIFY(player.GetOutput() == CMidiSound::Output::Synth);
        QCOMPARE(player.GetOutputName(), std::string("synth:jack"));

        jack_client_t *lister = jack_client_open("Pelko lister", JackNoStartServer, nullptr);
        QVERIFY(lister);
        const char **outs = jack_get_ports(lister, "^Pelko[^:]*:", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        QVERIFY2(outs && outs[0], "the synthesizer has no JACK output port");
        const std::string source = outs[0];
        jack_free(outs);
        jack_client_close(lister);

        AudioCapture capture;
        QVERIFY(capture.start(source.c_str(), 3.0));
        QThread::msleep(300);
        const size_t first = capture.frame();
        player.NoteOn(0);
        QThread::msleep(700);
        const size_t second = capture.frame();
        player.NoteOff();
        player.NoteOn(12);
        QThread::msleep(700);
        QCOMPARE_GT(capture.frame(), second + size_t(0.5 * capture.rate()));

        const int window = int(0.2 * capture.rate());
        const size_t settle = size_t(0.2 * capture.rate());
        QCOMPARE_GT(first, size_t(window));
        QCOMPARE_LT(soundtest::rms(capture.data() + first - window, window), 1e-6);
        const double c4 = soundtest::estimatePitch(capture.data() + first + settle, window, capture.rate());
        const double c5 = soundtest::estimatePitch(capture.data() + second + settle, window, capture.rate());
        QVERIFY2(std::abs(c4 - 261.63) < 3.0, qPrintable(QString("C4 measured %1 Hz").arg(c4)));
        QVERIFY2(std::abs(c5 - 523.25) < 3.0, qPrintable(QString("C5 measured %1 Hz").arg(c5)));
        QVERIFY(through.messages().empty());
    }

    // The JACK server quits while the melody plays through it: the program
    // goes on (no SIGPIPE), keys stay instant and closing does not hang. The
    // player runs in a child process, where no test framework handles signals.
    void serverShutdownLeavesProgramRunning_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("MIDI port") << "port";
        QTest::newRow("synthesizer") << "synth";
    }
    void serverShutdownLeavesProgramRunning()
    {
        QFETCH(QString, mode);
        if (!pelko::sound::jackServerRunning())
            QVERIFY2(m_Server.start(), qPrintable(m_Server.output()));
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildDir, dir.path());
        env.insert(kChildMode, mode);
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(dir.filePath("playing")) && child.state() == QProcess::Running && t.elapsed() < 15000)
            QThread::msleep(20);
        QVERIFY2(QFile::exists(dir.filePath("playing")), child.readAllStandardError().constData());
        m_Server.stop();
        QVERIFY(child.waitForFinished(30000));
        const QByteArray err = child.readAllStandardError();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, err.constData()); // the child's own report says why
        QVERIFY2(err.isEmpty(), err.constData());
        QFile f(dir.filePath("result"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList r = QString::fromUtf8(f.readAll()).split(' ');
        QCOMPARE(r.size(), 2);
        QCOMPARE_LT(r[0].toDouble(), 200.0);  // 2000 keys after the server left, ms
        QCOMPARE_LT(r[1].toDouble(), 3000.0); // closing the player, ms
    }
};

// The child of serverShutdownLeavesProgramRunning: plays on the test's JACK
// server, waits until the server is gone, then keeps typing and closes.
static int runChild(const QString &dir, const QString &mode)
{
    std::unique_ptr<MidiReceiver> receiver;
    if (mode == "port")
        receiver = std::make_unique<MidiReceiver>("child in");
    auto player = std::make_unique<CMidiSound>();
    const auto expected = mode == "port" ? CMidiSound::Output::MidiPort : CMidiSound::Output::Synth;
    if (player->Open() != 1 || !player->WaitReady(10000) || player->GetOutput() != expected)
        return 2;
    player->NoteOn(0);
    QFile(dir + "/playing").open(QIODevice::WriteOnly);
    QElapsedTimer t;
    t.start();
    // Its socket is watched, not asked: libjack 1 can crash in jack_client_open
    // while the server is on its way out.
    while (pelko::sound::jackServerMayRun() && t.elapsed() < 20000)
        QThread::msleep(20);
    QThread::msleep(200);
    t.restart();
    for (int k = 2; k <= 2000; ++k) { // twenty drills' worth of keys
        player->NoteOff();
        player->NoteOn(k % 13);
    }
    const double keysMs = t.nsecsElapsed() / 1e6;
    t.restart();
    player.reset();
    receiver.reset();
    const double closeMs = t.nsecsElapsed() / 1e6;
    QFile f(dir + "/result");
    if (!f.open(QIODevice::WriteOnly))
        return 3;
    f.write(QString("%1 %2").arg(keysMs).arg(closeMs).toUtf8());
    return 0;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildDir))
        return runChild(qEnvironmentVariable(kChildDir), qEnvironmentVariable(kChildMode));
    QCoreApplication app(argc, argv);
    TestMidiJack test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_midi_jack.moc"
