// "--text FILE": the option's parsing, and what the program does with it once
// started: a refused option or an unusable text is told in a box, a good text
// is opened and the romaji drill chosen.
#include "app/CMainFrame.h"
#include "app/CPelkoApp.h"
#include "app/command_line.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "view/CPelkoView.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace pelko;

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing") << QStringList{"pelko"} << QString() << false;
        QTest::newRow("--text FILE") << QStringList{"pelko", "--text", "a.txt"} << "a.txt" << false;
        QTest::newRow("--text=FILE") << QStringList{"pelko", "--text=か な.txt"} << "か な.txt" << false;
        QTest::newRow("other arguments stay Qt's") << QStringList{"pelko", "-style", "fusion", "--text", "b"} << "b" << false;
        QTest::newRow("--text without a file") << QStringList{"pelko", "--text"} << QString() << true;
        QTest::newRow("--text empty") << QStringList{"pelko", "--text", ""} << QString() << true;
        QTest::newRow("--text= empty") << QStringList{"pelko", "--text="} << QString() << true;
        QTest::newRow("twice") << QStringList{"pelko", "--text", "a", "--text=b"} << QString() << true;
    }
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

    void appliedAfterStartUp_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no such file
        QTest::addColumn<bool>("refusedOption");
        QTest::addColumn<QString>("says");      // empty: no box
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
            QSettings s(QStringLiteral("Rindel"), QStringLiteral("Pelko"));
            s.clear();
            s.setValue(QStringLiteral("ユーザー名/m_UserNameStr"), QStringLiteral("cmdline"));
            s.setValue(QStringLiteral("フラッグ/m_AlwaysFlug"), 1);
            s.setValue(QStringLiteral("フラッグ/m_KeyBoardDlgFlug"), 0);
            s.setValue(QStringLiteral("フラッグ/m_SetDlgFlug"), 0);
            s.sync();
        }
        QDir(userFolder(QStringLiteral("cmdline"))).removeRecursively(); // no Set.dat of an earlier row
        QTemporaryDir dir;
        const QString path = dir.filePath("text.txt");
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        MessageRecorder rec;
        CPelkoApp app;
        app.SetCommandLine(parseCommandLine(refusedOption ? QStringList{"pelko", "--text"}
                                                          : QStringList{"pelko", "--text", path}));
        QVERIFY(app.InitInstance());
        const PelkoState &s = app.mainFrame()->view()->state();
        if (says.isEmpty()) {
            QVERIFY(rec.messages.isEmpty());
            QCOMPARE(s.m_TextKana, QStringLiteral("ねこかんじ"));
            QCOMPARE(s.m_TypeFlug, 5);
        } else {
            QCOMPARE(rec.messages.size(), 1);
            QVERIFY2(rec.messages[0].text.contains(says), qPrintable(rec.messages[0].text));
            QVERIFY(s.m_TextKana.isEmpty());
            QCOMPARE(s.m_TypeFlug, 1);
        }
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
