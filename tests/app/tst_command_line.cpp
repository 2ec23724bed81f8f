// "--text FILE": the option's parsing, and what the program does with it once
// started: a refused option or an unusable text is told in a box, a good text
// is opened and the romaji drill chosen.
#include "app/CMainFrame.h"
#include "app/CPelkoApp.h"
#include "platform/profile_store.h"
#include "app/command_line.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "view/CPelkoView.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace pelko;

// Checks the command line at three depths: the parsers called directly, the built program run as a
// child process, and the whole application started inside the test. Each test slot has a table
// slot of the same name ending in _data; Qt Test calls that first, then runs the test once for
// each row, and QFETCH reads the row's columns by name. The in-process start writes a fresh
// profile and, where the row has content, a text file. It then hands over the parsed arguments,
// starts the application and compares the view's state and the recorded boxes.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // A refused row leaves "file" empty as a filler, since parse() compares the file name on
    // accepted rows only.
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing") << QStringList{"pelko"} << QString() << false;
        QTest::newRow("--text FILE") << QStringList{"pelko", "--text", "a.txt"} << "a.txt" << false;
        QTest::newRow("--text=FILE") << QStringList{"pelko", "--text=か な.txt"} << "か な.txt" << false;
        // Arguments this parser does not know are passed over without an error, and the file after
        // them is still found.
        QTest::newRow("other arguments stay Qt's") << QStringList{"pelko", "-style", "fusion", "--text", "b"} << "b" << false;
        QTest::newRow("--text without a file") << QStringList{"pelko", "--text"} << QString() << true;
        QTest::newRow("--text empty") << QStringList{"pelko", "--text", ""} << QString() << true;
        QTest::newRow("--text= empty") << QStringList{"pelko", "--text="} << QString() << true;
        // Both spellings are one option, so "--text a" followed by "--text=b" is a repeat: it is
        // refused, and neither file wins.
        QTest::newRow("twice") << QStringList{"pelko", "--text", "a", "--text=b"} << QString() << true;
    }
    // Of the error only its presence is checked, so its wording may change without touching this
    // table.
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(bool, refused);
        const CommandLine c = parseCommandLine(args);
        QCOMPARE(!c.error.isEmpty(), refused);
        if (!refused)
            QCOMPARE(c.textFile, file);
    }

    // Which arguments stop the start before a window, and which are left to the
    // program or to Qt (a value is never read as an option).
    void startOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("refused");
        // The enum travels through the table as int, which QTest can store and print without any
        // declaration for StartAction.
        const int run = int(StartAction::Run), help = int(StartAction::Help);
        const int version = int(StartAction::Version), refuse = int(StartAction::Refuse);
        QTest::newRow("nothing") << QStringList{"pelko"} << run << QString();
        QTest::newRow("--help") << QStringList{"pelko", "--help"} << help << QString();
        QTest::newRow("-h") << QStringList{"pelko", "-h"} << help << QString();
        QTest::newRow("--version") << QStringList{"pelko", "--version"} << version << QString();
        // Help wins by rank and not by position: here it stands after --version.
        QTest::newRow("help beats version") << QStringList{"pelko", "--version", "--help"} << help << QString();
        // "-x.txt" is the value of --text and "--help" that of --export-history. Read as options,
        // the first would refuse the start and the second would turn Run into Help.
        QTest::newRow("our options and values")
            << QStringList{"pelko", "--text", "-x.txt", "--user=a", "--export-history", "--help"} << run << QString();
        QTest::newRow("Qt's options, one dash or two, with values")
            << QStringList{"pelko", "-style", "fusion", "--platform", "offscreen", "-reverse", "-stylesheet=a.qss"}
            << run << QString();
        QTest::newRow("a file name is no option") << QStringList{"pelko", "notes.txt", "-"} << run << QString();
        QTest::newRow("unknown") << QStringList{"pelko", "--bogus"} << refuse << QStringLiteral("--bogus");
        // The refused option is reported by its name alone, cut before the "=".
        QTest::newRow("unknown with a value") << QStringList{"pelko", "--colour=red"} << refuse << QStringLiteral("--colour");
        // The program's own options need two dashes, while Qt's are taken with one or two.
        QTest::newRow("ours with one dash") << QStringList{"pelko", "-text", "a"} << refuse << QStringLiteral("-text");
        // An unknown option is refused even when a valid --help comes before it.
        QTest::newRow("unknown beats help") << QStringList{"pelko", "--help", "-q"} << refuse << QStringLiteral("-q");
        // What follows a bare "--" is no longer read as an option, so "--bogus" passes here though
        // it is refused above.
        QTest::newRow("after --") << QStringList{"pelko", "--", "--bogus"} << run << QString();
    }
    // The option name is compared on every row, so a start that is not refused must leave it
    // empty.
    void startOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, refused);
        const StartRequest r = checkStartOptions(args);
        QCOMPARE(int(r.action), action);
        QCOMPARE(r.option, refused);
    }

#ifdef Q_OS_UNIX
    // The real program answers --help, --version and an unknown option with no
    // display at all, in the language of the locale (LANG; Windows takes its own
    // language setting).
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // a line stdout starts with
        QTest::addColumn<QString>("err"); // all of stderr
        QTest::newRow("help, Japanese") << QStringList{"--help"} << "ja_JP.UTF-8" << 0
                                        << QStringLiteral("使い方: pelko [オプション]") << QString();
        QTest::newRow("help, English") << QStringList{"--help"} << "en_US.UTF-8" << 0
                                       << QStringLiteral("Usage: pelko [OPTION]...") << QString();
        // The C locale names no language and gets the Japanese text, as ja_JP does.
        QTest::newRow("help, C locale") << QStringList{"-h"} << "C.UTF-8" << 0
                                        << QStringLiteral("使い方: pelko [オプション]") << QString();
        QTest::newRow("version") << QStringList{"--version"} << "en_GB.UTF-8" << 0
                                 << QStringLiteral("pelko " PELKO_VERSION) << QString();
        // The valid "--text a" in front does not hide the unknown option, and the message names
        // just the latter. Exit code 2 marks a refusal, 0 an answer.
        QTest::newRow("unknown, English") << QStringList{"--text", "a", "--frobnicate"} << "en_US.UTF-8" << 2 << QString()
                                          << QStringLiteral("pelko: unknown option --frobnicate (pelko --help lists the options)\n");
        QTest::newRow("unknown, Japanese") << QStringList{"-z"} << "ja_JP.UTF-8" << 2 << QString()
                                           << QStringLiteral("pelko: -z というオプションはありません（pelko --help で一覧を表示します）\n");
    }
    void answersWithoutADisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, lang);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without the first three variables the child finds no display and no platform plugin
        // chosen for it. The other three take precedence over LANG, so one left from the caller's
        // environment could decide the language instead of the row.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), lang);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(PELKO_BINARY), args);
        // False when the program could not be started or is still running after 20 seconds, for
        // instance because it went on instead of answering.
        QVERIFY(p.waitForFinished(20000));
        // Checked before the exit code, which means something only after a normal exit; an abort
        // for want of a display fails here.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
        // Compared whole, so a stray warning on stderr fails the row too, also where help or the
        // version is expected.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
        // An empty "out" needs its own branch: with the newline added, the prefix test would ask
        // for a blank first line. For the other rows that newline makes the match cover the
        // complete first line.
        if (out.isEmpty())
            QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
        else
            QVERIFY2(stdOut.startsWith(out + QLatin1Char('\n')), qPrintable(stdOut));
    }
#endif

    void appliedAfterStartUp_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no such file
        QTest::addColumn<bool>("refusedOption");
        QTest::addColumn<QString>("says");      // empty: no box
        // Of the second line the reading after the tab is practised, not the kanji before it, so
        // the two lines give "ねこかんじ".
        QTest::newRow("good text") << QByteArray("ねこ\n漢字\tかんじ\n") << false << QString();
        QTest::newRow("missing text") << QByteArray() << false << QStringLiteral("テキストを開けません。");
        QTest::newRow("no kana") << QByteArray("abc") << false << QStringLiteral("このテキストは練習に使えません。");
        QTest::newRow("refused option") << QByteArray() << true << QStringLiteral("--text の後に");
    }
    void appliedAfterStartUp()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, refusedOption);
        QFETCH(QString, says);
        {
            // The block closes the settings object before the application is made, and sync() has
            // written the values by then. clear() drops whatever an earlier row's run stored.
            QSettings s(profile::storeFormat(), QSettings::UserScope, QStringLiteral("Rindel"), QStringLiteral("Pelko"));
            s.clear();
            // The same name as in the userFolder() call below, so that the folder emptied there is
            // the one this user gets.
            s.setValue(QStringLiteral("ユーザー名/m_UserNameStr"), QStringLiteral("cmdline"));
            s.setValue(QStringLiteral("フラッグ/m_AlwaysFlug"), 1);
            s.setValue(QStringLiteral("フラッグ/m_KeyBoardDlgFlug"), 0);
            s.setValue(QStringLiteral("フラッグ/m_SetDlgFlug"), 0);
            s.sync();
        }
        QDir(userFolder(QStringLiteral("cmdline"))).removeRecursively(); // no Set.dat of an earlier row
        QTemporaryDir dir;
        const QString path = dir.filePath("text.txt");
        // With empty content the path is still passed on but no file stands there, which is the
        // "missing text" case.
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Declared before the application, so it is in place for the boxes of the start-up and
        // outlives the application.
        MessageRecorder rec;
        CPelkoApp app;
        // The refused row goes through the real parser as well, so the application gets the error
        // just as parseCommandLine() reports it.
        app.SetCommandLine(parseCommandLine(refusedOption ? QStringList{"pelko", "--text"}
                                                          : QStringList{"pelko", "--text", path}));
        // The test runs no event loop of its own afterwards, so the text must be opened, or the
        // box told, by the time this returns.
        QVERIFY(app.InitInstance());
        const PelkoState &s = app.mainFrame()->view()->state();
        if (says.isEmpty()) {
            QVERIFY(rec.messages.isEmpty());
            QCOMPARE(s.m_TextKana, QStringLiteral("ねこかんじ"));
            QCOMPARE(s.m_TypeFlug, 5);
        } else {
            // Exactly one box: the same problem told twice would fail here.
            QCOMPARE(rec.messages.size(), 1);
            QVERIFY2(rec.messages[0].text.contains(says), qPrintable(rec.messages[0].text));
            // A failed start keeps drill type 1 and no text, instead of choosing the romaji drill
            // with nothing to practise.
            QVERIFY(s.m_TextKana.isEmpty());
            QCOMPARE(s.m_TypeFlug, 1);
        }
    }
};

// Supplies main() with the application object the tests need. The include after it brings in the
// moc code for the Q_OBJECT class, which is defined in this .cpp and not in a header; without it
// the program would not link.
QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
