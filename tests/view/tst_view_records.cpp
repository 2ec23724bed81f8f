// The view's record operations: a finished drill reaches its log, a stopped one
// does not; damaged logs and failed writes are told to the user once, naming
// the file; Set.dat goes out at exit and comes back at start-up.
#include "support/drill_probe.h"
#include "view/CPelkoDoc.h"
#include "view/CPelkoView.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "records/log_file.h"
#include "records/record_files.h"
#include "support/modal_watcher.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace pelko;
using namespace pelko::records;

class TestRecordsView : public QObject
{
    Q_OBJECT

    CPelkoDoc *m_Doc = nullptr;
    CPelkoView *m_View = nullptr;
    QString m_Folder;

    QString logPath(const char *name) const { return m_Folder + QLatin1Char('/') + QLatin1String(name); }

    // Types a whole drill: `wrong` positions get a wrong key, the rest are right.
    void typeDrill(const QList<int> &wrong)
    {
        m_View->OnStart();
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        for (int i = 0; i < kDrillLength; ++i) {
            const unsigned char q = letters(*m_View).m_Question[i];
            m_View->OnChar(wrong.contains(i) ? (q == '#' ? '%' : '#') : q);
        }
        QCOMPARE(m_View->state().m_PlayFlug, 0);
    }

private slots:
    void init()
    {
        Clock::setSourceForTesting([] { return std::int64_t(7); });
        m_Doc = new CPelkoDoc;
        m_View = new CPelkoView(m_Doc);
        m_View->stateForTesting().m_UserNameStr = QStringLiteral("records");
        m_Folder = userFolder(m_View->state().m_UserNameStr);
        QDir(m_Folder).removeRecursively();
        QFile::remove(m_Folder);
        QVERIFY(QDir().mkpath(m_Folder));
        m_View->stateForTesting().m_KeyBoardDlgFlug = 0;
        m_View->stateForTesting().m_SetDlgFlug = 0;
        m_View->stateForTesting().m_BGMFlug = 0;
        m_View->stateForTesting().m_TimeFlug = 4;
        m_View->stateForTesting().m_TimeLimit = 0;
        m_View->stateForTesting().m_MaxLogSize = 20;
    }
    void cleanup()
    {
        delete m_View;
        delete m_Doc;
        Clock::setSourceForTesting({});
        QFile::remove(m_Folder);
        QDir(m_Folder).removeRecursively();
    }

    void finishedDrillIsLogged()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        typeDrill({3, 50});
        LogFile log;
        QCOMPARE(readDetailLog(logPath("RndDetail.dat"), log), FileState::Read);
        QCOMPARE(log.records.size(), 1);
        QCOMPARE(log.records.first().size(), 5); // START, two lines, the miss text, END
        QCOMPARE(log.records.first().at(1).left(1), QByteArray("3"));
        QCOMPARE(log.pastList, m_View->state().m_RndLog);
        QCOMPARE(log.best, m_View->state().m_BestRndStr);
        QVERIFY(!QFile::exists(logPath("WordDetail.dat")));
        // Only the drill's own boxes were shown.
        for (const QString &t : rec.texts())
            QVERIFY2(!t.contains(QStringLiteral("記録ファイル")), qPrintable(t));
    }

    // The whole log of one fixed drill (clock 7, misses at 3 and 50, no time
    // limit), byte for byte as the program writes it on every platform.
    void drillLogBytes()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        typeDrill({3, 50});
        QFile written(logPath("RndDetail.dat"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QFile expected(QStringLiteral(":/fixtures/RndDetail-clock7.dat"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().toHex(' '), expected.readAll().toHex(' '));
    }

    void stoppedDrillWritesNothing()
    {
        MessageRecorder rec;
        m_View->OnStart();
        m_View->OnChar('x');
        m_View->OnStop();
        QVERIFY(!QFile::exists(logPath("RndDetail.dat")));
        QVERIFY(m_View->state().m_RndLog.isEmpty());
    }

    void loadingStartsTheClockAtZero()
    {
        // The start-up load: no elapsed time, every best record "0.0", no logs here.
        m_View->stateForTesting().m_ElapsedTime = 7;
        m_View->stateForTesting().m_BestKanaStr = "9.000000";
        m_View->LoadRecords();
        QCOMPARE(m_View->state().m_ElapsedTime, 0);
        QCOMPARE(m_View->state().m_BestKanaStr, QByteArray("0.0"));
    }

    void damagedLogReportedOnceAtStartUp()
    {
        const QByteArray bad("\x03\x00\x00\x00\x02\x00", 6);
        QFile f(logPath("WordDetail.dat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bad);
        f.close();

        MessageRecorder rec;
        m_View->LoadRecords();
        QCOMPARE(rec.messages.size(), 1);
        const ShownMessage &m = rec.messages.first();
        QCOMPARE(m.caption, appCaption());
        QVERIFY2(m.text.contains(QStringLiteral("WordDetail.dat」")), qPrintable(m.text));
        QVERIFY2(m.text.contains(QStringLiteral("WordDetail.dat.damaged-1")), qPrintable(m.text));
        QVERIFY(m_View->state().m_WordLog.isEmpty());
        QCOMPARE(m_View->state().m_BestWordStr, QByteArray("0.0"));
        QFile aside(logPath("WordDetail.dat.damaged-1"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bad);

        // The file is out of the way: the next start says nothing.
        rec.clear();
        m_View->LoadRecords();
        QVERIFY(rec.messages.isEmpty());
    }

    void badFilesReportedOnceAtStartUp()
    {
        // A FIFO, a folder and a 100 GB sparse file where records belong: the
        // start-up neither blocks nor reads them, and names each once with why.
#ifdef Q_OS_UNIX
        QVERIFY(::mkfifo(QFile::encodeName(logPath("RndDetail.dat")).constData(), 0600) == 0);
#else
        QVERIFY(QDir().mkdir(logPath("RndDetail.dat"))); // Windows has no FIFO in its file system
#endif
        QVERIFY(QDir().mkdir(logPath("Set.dat")));
        QFile big(logPath("KanaDetail.dat"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(qint64(100) << 30));
        big.close();

        MessageRecorder rec;
        m_View->stateForTesting().m_TypeFlug = 2;
        m_View->LoadSetFile();
        m_View->LoadRecords();
        QCOMPARE(rec.messages.size(), 3);
        QVERIFY2(rec.messages[0].text.contains(QStringLiteral("設定ファイル「")), qPrintable(rec.texts()[0]));
        QVERIFY(rec.messages[0].text.contains(QStringLiteral("Set.dat」は普通のファイルではない")));
        QVERIFY(rec.messages[0].text.contains(QStringLiteral("Set.dat.damaged-1")));
        QVERIFY(rec.messages[1].text.contains(QStringLiteral("RndDetail.dat」は普通のファイルではない")));
        QVERIFY(rec.messages[2].text.contains(QStringLiteral("KanaDetail.dat」は大きすぎて")));
        QVERIFY(rec.messages[2].text.contains(QStringLiteral("KanaDetail.dat.damaged-1")));
        QCOMPARE(m_View->state().m_TypeFlug, 2);
        for (const char *name : {"Set.dat", "RndDetail.dat", "KanaDetail.dat"})
            QVERIFY2(!QFileInfo::exists(logPath(name)), name);

        rec.clear();
        m_View->LoadSetFile();
        m_View->LoadRecords();
        QVERIFY(rec.messages.isEmpty());
    }

    void failedWriteIsReportedAndRecordsKept()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        typeDrill({});
        const QByteArray before = [&] {
            QFile f(logPath("RndDetail.dat"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!before.isEmpty());

        // The user folder disappears and a plain file takes its name.
        QVERIFY(QDir(m_Folder).removeRecursively());
        QFile blocker(m_Folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        rec.clear();
        typeDrill({0});
        QStringList boxes;
        for (const QString &t : rec.texts())
            if (t.contains(QStringLiteral("記録ファイル")))
                boxes << t;
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QDir::toNativeSeparators(logPath("RndDetail.dat"))),
                 qPrintable(boxes.first()));
        QVERIFY(boxes.first().contains(QStringLiteral("書き込めませんでした")));
        // Both drills stay in the list; the program goes on.
        QCOMPARE(m_View->state().m_RndLog.size(), 2);
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        m_View->OnStart();
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        m_View->OnStop();
    }

    void setFileOutAndBack()
    {
        m_View->stateForTesting().m_TypeFlug = 3;
        m_View->stateForTesting().m_TimeFlug = 2;
        m_View->stateForTesting().m_ModeFlug = 1;
        m_View->stateForTesting().m_MaxLogSize = 7;
        m_View->SaveSetFile();
        QCOMPARE(QFileInfo(logPath("Set.dat")).size(), 28);

        CPelkoView other(m_Doc);
        other.stateForTesting().m_UserNameStr = m_View->state().m_UserNameStr;
        other.stateForTesting().m_TimeFlug = 9; // an out-of-range profile value, replaced by the file's
        other.LoadSetFile();
        QCOMPARE(other.state().m_TypeFlug, 3);
        QCOMPARE(other.state().m_TimeFlug, 2);
        QCOMPARE(other.state().m_TimeLimit, 40);
        QCOMPARE(other.state().m_TypeStr, QStringLiteral("かな　タイプ"));
        QCOMPARE(other.state().m_ModeFlug, 1);
        QCOMPARE(other.state().m_MaxLogSize, 7);

        // Nowhere to write: nothing is shown at exit.
        MessageRecorder rec;
        other.stateForTesting().m_UserNameStr = QStringLiteral("no-such-user/deeper");
        other.SaveSetFile();
        QVERIFY(rec.messages.isEmpty());
    }

    void unknownTypeIsAnInternalError()
    {
        MessageRecorder rec;
        m_View->stateForTesting().m_TypeFlug = 6;
        DrillBytes src{}, dst{};
        src[0] = 'a';
        dst[0] = 'z';
        m_View->ConvertInput(src, dst);
        QCOMPARE(int(dst[0]), int('z'));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("予期せぬエラーです！")});
        rec.clear();
        m_View->AppendDetailLog();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("予期せぬエラーです！")});
        QCOMPARE(QDir(m_Folder).entryList(QDir::Files), QStringList());
    }
};

QTEST_MAIN(TestRecordsView)
#include "tst_view_records.moc"
