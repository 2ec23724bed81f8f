// The bytes of the note messages, the choice of the output port and the
// search for a soundfont.
#include "sound/midi_messages.h"
#include "sound/output_presence.h"
#include "sound/soundfont.h"

#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pelko;

// Checks the MIDI and soundfont helpers and the JACK server probe against values worked out by
// hand, without opening a player. Qt Test runs each private slot as a case; a slot with a partner
// ending in _data runs once per row of that table and fetches the row's columns by name and type.
// The message, port and candidate cases compare return values alone. The soundfont search and the
// server probe need real files or a socket, which they build in a temporary folder that goes away
// with the case. The probe takes no arguments, so its case steers it through environment
// variables.
class TestSoundRules : public QObject
{
    Q_OBJECT

private slots:
    void noteMessages_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<uint>("packed");
        // The packed form holds the status byte lowest: 0x90 + (0x3C << 8) + (0x7F << 16) =
        // 0x7F3C90.
        QTest::newRow("C4") << 0 << QByteArray("\x90\x3C\x7F") << 0x7F3C90u;
        QTest::newRow("E4") << 4 << QByteArray("\x90\x40\x7F") << 0x7F4090u;
        QTest::newRow("B4") << 11 << QByteArray("\x90\x47\x7F") << 0x7F4790u;
        QTest::newRow("C5") << 12 << QByteArray("\x90\x48\x7F") << 0x7F4890u;
    }
    void noteMessages()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(uint, packed);
        const midi::ShortMessage on = midi::noteOn(offset);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(on.data()), 3), bytes);
        QCOMPARE(midi::packed(on), packed);
        // One semitone adds 1 to the middle byte, hence 256 to the packed value: offset 4 gives
        // 0x7F3C90 + 0x400 = 0x7F4090.
        QCOMPARE(midi::packed(on), 0x7F3C90u + uint(offset) * 256u);
    }

    void noteOffIsMiddleC()
    {
        // Note off takes no offset, so it names key 0x3C whichever key sounded before. The
        // explicit length 3 in the expected bytes keeps the final zero, which a plain string
        // literal would lose.
        const midi::ShortMessage off = midi::noteOff();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(off.data()), 3),
                 QByteArray("\x80\x3C\x00", 3));
        QCOMPARE(midi::packed(off), 0x3C80u);
        // Channels count from 0, so 15 is the last one: 0xB0 + 15 = 0xBF, followed by controller
        // 123 (0x7B).
        const midi::ShortMessage reset = midi::allNotesOff(15);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(reset.data()), 3),
                 QByteArray("\xBF\x7B\x00", 3));
    }

    // 60 + k must stay a data byte; anything else would corrupt the stream.
    void keyOffsetRange()
    {
        QVERIFY(midi::isKeyOffset(0));
        QVERIFY(midi::isKeyOffset(12));
        QVERIFY(midi::isKeyOffset(-60));
        // Both ends of the range are included: 60 - 60 = 0 and 60 + 67 = 127. One step further
        // gives -1 or 128, which do not fit in seven bits.
        QVERIFY(midi::isKeyOffset(67));
        QVERIFY(!midi::isKeyOffset(68));
        QVERIFY(!midi::isKeyOffset(-61));
    }

    void portChoice_data()
    {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<int>("chosen");
        // The result is an index into the list, and -1 means that no port is usable, whether the
        // list is empty or holds only pass-through ports.
        QTest::newRow("none") << QStringList{} << -1;
        QTest::newRow("one") << QStringList{"Synth:Port 0 128:0"} << 0;
        QTest::newRow("three: the last") << QStringList{"A 20:0", "B 24:0", "C 28:0"} << 2;
        QTest::newRow("only ALSA through")
            << QStringList{"Midi Through:Midi Through Port-0 14:0"} << -1;
        QTest::newRow("through first, synth last")
            << QStringList{"Midi Through:Midi Through Port-0 14:0", "FLUID Synth 128:0"} << 1;
        // The search falls back to an earlier port when the last is a pass-through, so index 0
        // wins here.
        QTest::newRow("through last is skipped")
            << QStringList{"USB MIDI 20:0", "Midi Through:Midi Through Port-0 14:0"} << 0;
        QTest::newRow("bridged into JACK")
            << QStringList{"a2j:Midi Through [14] (playback): Midi Through Port-0"} << -1;
        QTest::newRow("case ignored") << QStringList{"MIDI THROUGH 14:0", "x"} << 1;
    }
    void portChoice()
    {
        QFETCH(QStringList, ports);
        QFETCH(int, chosen);
        std::vector<std::string> names;
        for (const QString &p : ports)
            names.push_back(p.toStdString());
        QCOMPARE(midi::chooseOutputPort(names), chosen);
    }

    void soundFontCandidateOrder()
    {
        const auto list = sound::soundFontCandidates("/home/u/.data", "/opt/share:/usr/share/", "/home/u");
        // The small font in every folder comes before any other font.
        const auto firstOther = std::find_if(list.begin(), list.end(), [](const std::string &s) {
            return s.find("TimGM6mb") == std::string::npos;
        });
        // Without this check an empty tail would let the all_of below succeed without testing a
        // single entry.
        QVERIFY(firstOther != list.end());
        QVERIFY(std::all_of(firstOther, list.end(), [](const std::string &s) {
            return s.find("TimGM6mb") == std::string::npos;
        }));
        QCOMPARE(list.front(), std::string("/home/u/.data/sounds/sf2/TimGM6mb.sf2"));
        QVERIFY(std::find(list.begin(), list.end(), "/opt/share/soundfonts/TimGM6mb.sf2") != list.end());
        QVERIFY(std::find(list.begin(), list.end(), "/usr/share/sounds/sf2/default-GM.sf2") != list.end());
        // The trailing slash in the folder list must not lead to a doubled slash, and a folder
        // that is both listed and built in must appear once.
        QCOMPARE(std::count(list.begin(), list.end(), "/usr/share/sounds/sf2/TimGM6mb.sf2"), 1);
    }

    void soundFontCandidateDefaults()
    {
        // A null data folder falls back to .local/share under the home folder, and an empty folder
        // list to /usr/local/share and /usr/share.
        const auto list = sound::soundFontCandidates(nullptr, "", "/home/u");
        QCOMPARE(list.front(), std::string("/home/u/.local/share/sounds/sf2/TimGM6mb.sf2"));
        QVERIFY(std::find(list.begin(), list.end(), "/usr/local/share/sounds/sf2/TimGM6mb.sf2") != list.end());
        QVERIFY(std::find(list.begin(), list.end(), "/usr/share/sounds/sf2/TimGM6mb.sf2") != list.end());
        // /usr/share is searched even when the environment leaves it out.
        const auto narrow = sound::soundFontCandidates(nullptr, "/opt/x", nullptr);
        QVERIFY(std::find(narrow.begin(), narrow.end(), "/usr/share/sounds/sf2/TimGM6mb.sf2") != narrow.end());
    }

    void findSoundFontSkipsWhatCannotLoad()
    {
        QTemporaryDir dir;
        const std::string root = dir.path().toStdString();
        const std::string folder = root + "/a.sf2"; // a folder with a font's name
        const std::string unreadable = root + "/b.sf2";
        const std::string target = root + "/real.sf2";
        const std::string link = root + "/link.sf2";
        const std::string dangling = root + "/dangling.sf2";
        QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
        for (const std::string &f : {unreadable, target}) {
            QFile file(QString::fromStdString(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("sfbk");
        }
        QVERIFY(QFile::link(QString::fromStdString(target), QString::fromStdString(link)));
        // The target gone.sf2 is never created, so this link exists but leads nowhere.
        QVERIFY(QFile::link(QString::fromStdString(root + "/gone.sf2"), QString::fromStdString(dangling)));
        chmod(unreadable.c_str(), 0);
        const bool rootUser = access(unreadable.c_str(), R_OK) == 0; // root reads anything

        // The first usable entry wins, so the good link stands before its own target and after
        // every entry that has to be passed over.
        const std::vector<std::string> list{root + "/missing.sf2", folder, dangling, unreadable, link, target};
        QCOMPARE(sound::findSoundFont(list), rootUser ? unreadable : link);
        // An empty string reports that nothing usable was found, for a list of unusable entries as
        // well as for an empty list.
        QCOMPARE(sound::findSoundFont({root + "/missing.sf2", folder, dangling}), std::string());
        QCOMPARE(sound::findSoundFont({}), std::string());
    }

    // The library-free look for a JACK server: a listening socket of the server's
    // name counts, the folder its clients leave behind does not.
    void jackServerSeenByItsSocket_data()
    {
        QTest::addColumn<QString>("socket"); // relative to JACK_TMPDIR; empty: none
        QTest::addColumn<bool>("found");
        const QString uid = QString::number(getuid());
        QTest::newRow("nothing") << QString() << false;
        // The two server generations name their sockets differently: JACK 1 nests them in a folder
        // per user and server, JACK 2 puts server name and user id into one file name.
        QTest::newRow("JACK 1 server") << QString("jack-%1/pelko-probe/jack_0").arg(uid) << true;
        QTest::newRow("JACK 2 server") << QString("jack_pelko-probe_%1_0").arg(uid) << true;
        QTest::newRow("another server's name") << QString("jack-%1/someone-else/jack_0").arg(uid) << false;
    }
    void jackServerSeenByItsSocket()
    {
        QFETCH(QString, socket);
        QFETCH(bool, found);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // Metadata folder only, as JACK 1 clients leave it.
        QVERIFY(QDir().mkpath(tmp.filePath(QString("jack-%1/pelko-probe").arg(getuid()))));
        int fd = -1;
        if (!socket.isEmpty()) {
            const QString path = tmp.filePath(socket);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            // The strict comparison leaves room for the closing zero, which the zero-initialised
            // address already holds.
            QVERIFY(size_t(name.size()) < sizeof addr.sun_path);
            memcpy(addr.sun_path, name.constData(), size_t(name.size()));
            // Binding creates the socket file; listening then lets the kernel complete a
            // connection even though nothing here calls accept.
            QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0);
            QVERIFY(::listen(fd, 1) == 0);
        }
        qputenv("JACK_TMPDIR", QFile::encodeName(tmp.path()));
        qputenv("JACK_DEFAULT_SERVER", "pelko-probe");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.path()));
        // The result is kept until the variables and the socket are cleaned up, because a failing
        // QCOMPARE returns from the function at once.
        const bool seen = pelko::sound::jackServerMayRun();
        qunsetenv("JACK_TMPDIR");
        qunsetenv("JACK_DEFAULT_SERVER");
        if (fd >= 0)
            ::close(fd);
        QCOMPARE(seen, found);
    }
};

QTEST_GUILESS_MAIN(TestSoundRules)
#include "tst_sound_rules.moc"
