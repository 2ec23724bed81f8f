// The view's drill history: a finished drill reaches history.sqlite with its
// keystrokes after the log, a stopped one does not; a damaged or locked database
// is told once and the drill and its log go on; the statistics command; the
// weak-key mode (toggle, exclusivity, profile, and the drills it draws).
#include "support/drill_probe.h"
#include "view/CPelkoDoc.h"
#include "view/CPelkoView.h"
#include "drill/drill_rules.h"
#include "history/history_export.h"
#include "history/history_store.h"
#include "platform/clock.h"
#include "platform/commands.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "records/log_file.h"
#include "records/record_files.h"
#include "settings/profile.h"
#include "stats/CStatsDlg.h"
#include "support/modal_watcher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>
#include <QtTest>

using namespace pelko;
using namespace pelko::history;
using namespace pelko::records;

namespace {

// Wall clock time, apart from the Clock source that init fixes. The history stamps its drills with
// real time, so tests can bracket a drill between two calls.
qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

int countOf(const DrillBytes &b, unsigned char c) { return int(std::count(b.begin(), b.end(), c)); }

// A history drill of type 1: every letter asked `perKey` times and hit, but
// `key`, missed `missed` of its times.
DrillRow drillMissing(char key, int perKey, int missed, qint64 startedMs)
{
    // With perKey 4 and missed 3 this gives 4 x 26 = 104 keys, 3 misses, 101 hits and a rate of
    // 101 / 60. At 300 ms a key the last one falls at 31200 ms, within the 60 seconds.
    DrillRow d;
    d.startedMs = startedMs;
    d.endedMs = startedMs + 60000;
    d.type = 1;
    d.elapsedSeconds = 60;
    qint64 ms = 0;
    int pos = 0;
    for (int i = 0; i < perKey; ++i)
        for (char c = 'a'; c <= 'z'; ++c) {
            const QString k = keyText((unsigned char)c);
            // The misses fall in the first rounds; with missed equal to perKey the key is missed
            // every time.
            const bool miss = c == key && i < missed;
            // Position and time advance as the row is built: a braced list is evaluated from left
            // to right, so pos counts from 0 and the first key is at 300 ms.
            d.keys.append({pos++, k, k.toUpper(), miss ? QStringLiteral("#") : k, ms += 300});
            d.misses += miss ? 1 : 0;
        }
    d.hits = int(d.keys.size()) - d.misses;
    d.rate = d.hits / 60.0;
    return d;
}

} // namespace

// Runs the view against a real user folder that init empties and cleanup removes, so every test
// starts without log or history. The tests look at the files through their own readers,
// independently of the view.
class TestViewHistory : public QObject
{
    Q_OBJECT

    CPelkoDoc *m_Doc = nullptr;
    // Owned by the test together with m_Doc. The view is built on the document, so it is created
    // after it and deleted before it.
    CPelkoView *m_View = nullptr;
    QString m_Folder;

    QString filePath(const QString &name) const { return m_Folder + QLatin1Char('/') + name; }
    QString dbPath() const { return filePath(HistoryStore::fileName()); }

    // Reads the drills of one type through a separate connection. A failed open also gives an
    // empty list, so an empty result alone does not tell a missing drill from an unreadable file.
    QList<DrillRow> stored(int type = 1) const
    {
        HistoryStore s(dbPath());
        if (!s.open().ok())
            return {};
        return s.drills(type, Period::All, nowMs(), true);
    }

    // Types a whole drill: `wrong` positions get a wrong key, the rest are right.
    void typeDrill(const QList<int> &wrong)
    {
        // The caller needs a MessageRecorder and a ModalWatcher in place, because the last key
        // shows the finish boxes. A failed check in here returns from this helper only, and the
        // calling test goes on.
        m_View->OnStart();
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        for (int i = 0; i < kDrillLength; ++i) {
            const unsigned char q = letters(*m_View).m_Question[i];
            // The wrong key is '#', or '%' where '#' itself is asked, so it differs from the
            // question in every case.
            m_View->OnChar(wrong.contains(i) ? (q == '#' ? '%' : '#') : q);
        }
        // init sets no time limit, so the 100th key is what ends the drill.
        QCOMPARE(m_View->state().m_PlayFlug, 0);
    }

    // Counts the records in RndDetail.dat, the log that the drills of typeDrill go to. A missing
    // or unreadable log counts as 0.
    int logRecords() const
    {
        LogFile log;
        if (readDetailLog(filePath(QStringLiteral("RndDetail.dat")), log) != FileState::Read)
            return 0;
        return int(log.records.size());
    }

    // Picks out the boxes about the history file by a phrase in their text, so the finish and
    // record notices that each whole drill shows do not count.
    static QStringList historyBoxes(const MessageRecorder &rec)
    {
        QStringList out;
        for (const QString &t : rec.texts())
            if (t.contains(QStringLiteral("履歴ファイル")))
                out << t;
        return out;
    }

private slots:
    void init()
    {
        // The clock seeds the drill, so a fixed value makes the questions repeatable;
        // weakDrillWithoutHistoryIsTheNormalDrill builds its expected drill from the same number.
        Clock::setSourceForTesting([] { return std::int64_t(1234567); });
        m_Doc = new CPelkoDoc;
        m_View = new CPelkoView(m_Doc);
        PelkoState &s = m_View->stateForTesting();
        s.m_UserNameStr = QStringLiteral("history");
        m_Folder = userFolder(s.m_UserNameStr);
        // Clears what an aborted earlier run may have left, since cleanup would not have been
        // reached then.
        QDir(m_Folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_Folder));
        s.m_KeyBoardDlgFlug = 0;
        s.m_SetDlgFlug = 0;
        s.m_BGMFlug = 0;
        // Level 4 with a limit of 0 means no time limit: ticks do not end a drill, only its last
        // key or OnStop.
        s.m_TimeFlug = 4;
        s.m_TimeLimit = 0;
        s.m_TypeFlug = 1;
        s.m_MaxLogSize = 20;
    }
    void cleanup()
    {
        // The view goes before the document it was built on, and both before the folder whose
        // files they use.
        delete m_View;
        delete m_Doc;
        Clock::setSourceForTesting({});
        QDir(m_Folder).removeRecursively();
    }

    void unreadableHistoryIsToldNotShownEmpty()
    {
        // A history of a newer program: there, but not readable by this one.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            db.setDatabaseName(dbPath());
            QVERIFY(db.open());
            // user_version is the integer that SQLite keeps in the file header for the
            // application. 99 stands above the schema version this program knows.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 99"));
            db.close();
        }
        // Runs after the block so that the QSqlDatabase handle is already gone; Qt warns when a
        // connection is removed while still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->SetUpHistory();
        m_View->OnStats();
        // Only one of the boxes has to carry the text, so others shown on the way do not matter.
        bool said = false;
        for (const auto &m : rec.messages)
            said = said || m.text.contains(QStringLiteral("を読み込めないため、統計を表示できません。"));
        QVERIFY(said);
        for (const auto &d : watcher.seen)
            QVERIFY2(d.className != QLatin1String("CStatsDlg"), "an empty statistics window was shown");
    }

    void typedDrillReachesTheHistory()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->SetUpHistory();
        QCOMPARE(m_View->historyPath(), dbPath());
        // Taken on both sides of the drill, so the stored start and end must lie between them.
        const qint64 before = nowMs();
        // Three wrong keys, at the beginning, in the middle and on the very key that ends the
        // drill, give 97 hits and 3 misses.
        typeDrill({3, 50, 99});
        const qint64 after = nowMs();
        QCOMPARE(logRecords(), 1);
        QVERIFY(historyBoxes(rec).isEmpty());

        const QList<DrillRow> drills = stored();
        QCOMPARE(drills.size(), 1);
        const DrillRow &d = drills.first();
        QVERIFY(d.startedMs >= before && d.startedMs <= d.endedMs && d.endedMs <= after);
        QCOMPARE(d.type, 1);
        QCOMPARE(d.hits, 97);
        QCOMPARE(d.misses, 3);
        QCOMPARE(d.timeLevel, 4);
        QVERIFY(!d.blindMaster);
        QVERIFY(!d.weakKeys);
        QCOMPARE(d.rate, m_View->state().m_HitRate);
        QCOMPARE(d.keys.size(), 100);
        // The finished drill stays in the view until the next start, so each stored keystroke can
        // be compared with what was asked, shown and typed.
        const DrillKeys &s = letters(*m_View);
        qint64 last = 0;
        for (int i = 0; i < kDrillLength; ++i) {
            const KeystrokeRow &k = d.keys.at(i);
            QCOMPARE(k.position, i);
            QCOMPARE(k.asked, keyText(s.m_Question[i]));
            QCOMPARE(k.display, keyText(s.m_Display[i]));
            QCOMPARE(k.typed, keyText(s.m_Input[i]));
            QCOMPARE(k.hit(), i != 3 && i != 50 && i != 99);
            // Times may repeat but not go back: keys sent this fast often fall in the same
            // millisecond.
            QVERIFY(k.msSinceStart >= last);
            last = k.msSinceStart;
        }
    }

    void stoppedDrillIsNotRecorded()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->SetUpHistory();
        m_View->OnStart();
        // Two wrong keys before the stop. If they were carried over, the next drill would show 102
        // keys or 2 misses instead of 100 and 0.
        m_View->OnChar('#');
        m_View->OnChar('#');
        m_View->OnStop();
        QVERIFY(stored().isEmpty());
        // The next drill starts its keys afresh.
        typeDrill({});
        const QList<DrillRow> drills = stored();
        QCOMPARE(drills.size(), 1);
        QCOMPARE(drills.first().keys.size(), 100);
        QCOMPARE(drills.first().misses, 0);
    }

    // A drill is kept the moment it ends, by its last key or its last tick: at
    // the first box its log and its history row are written, its end time is
    // before the box, and nothing is left pending. The boxes keep their order.
    void drillKeptBeforeTheBoxes_data()
    {
        QTest::addColumn<bool>("byTime");
        QTest::newRow("last key") << false;
        QTest::newRow("last tick") << true;
    }
    void drillKeptBeforeTheBoxes()
    {
        QFETCH(bool, byTime);
        MessageRecorder rec;
        ModalWatcher watcher;
        QStringList order;
        // -1 marks that no box has come yet. The starting values of the variables here would all
        // fail the checks at the end if no box were shown.
        int logAtBox = -1;
        qsizetype historyAtBox = -1;
        qint64 endedAtBox = 0, boxMs = 0;
        bool pendingAtBox = true;
        rec.onShown = [&](const ShownMessage &m) {
            order << m.text;
            // Only the first box takes the measurements; later ones just add their text to the
            // order.
            if (logAtBox >= 0)
                return;
            logAtBox = logRecords();
            // Reads the database while the box is still open, which shows that the row was written
            // before it and not after the sequence.
            const QList<DrillRow> rows = stored();
            historyAtBox = rows.size();
            endedAtBox = rows.isEmpty() ? 0 : rows.first().endedMs;
            boxMs = nowMs();
            pendingAtBox = QFileInfo::exists(filePath(QStringLiteral("history-pending.json")));
        };
        watcher.onDialog = [&](QDialog *d) { order << d->windowTitle(); };
        if (byTime) {
            // Changes the level set by init to a timed one; deriveCaptions then has to run so that
            // the limit follows.
            m_View->stateForTesting().m_TimeFlug = 3; // 20 s
            deriveCaptions(m_View->stateForTesting());
        }
        m_View->SetUpHistory();
        m_View->OnStart();
        if (byTime) {
            // Ten right keys and then 20 ticks: the last tick ends the drill with 10 hits.
            for (int i = 0; i < 10; ++i)
                m_View->OnChar(letters(*m_View).m_Question[i]);
            for (int t = 0; t < 20; ++t)
                m_View->OnTimer(CPelkoView::kTimerId);
        } else {
            for (int i = 0; i < kDrillLength; ++i)
                m_View->OnChar(letters(*m_View).m_Question[i]);
        }
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        QCOMPARE(order, (QStringList{QStringLiteral("Ｆｉｎｉｓｈ！！"), QStringLiteral("成績"),
                                     QStringLiteral("最高記録を更新しました")}));
        QCOMPARE(logAtBox, 1);
        QCOMPARE(historyAtBox, 1);
        // An end time later than the box would mean that the time the user leaves it open counts
        // as part of the drill.
        QVERIFY(endedAtBox > 0 && endedAtBox <= boxMs);
        QVERIFY(!pendingAtBox);
        QCOMPARE(stored().first().hits, byTime ? 10 : 100);
    }

    // A run that ended between a drill's log and its history left the drill
    // pending: the next start adds it once, with its keystrokes, and the file goes.
    void pendingDrillIsTakenAtTheNextStart()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->SetUpHistory();
        typeDrill({5});
        const QList<DrillRow> first = stored();
        QCOMPARE(first.size(), 1);
        DrillRow lost = first.first();
        // The copy becomes a drill of its own: no id yet, and its start and end one minute later
        // than the stored one.
        lost.id = 0;
        lost.startedMs += 60000;
        lost.endedMs += 60000;
        const QString pending = filePath(QStringLiteral("history-pending.json"));
        QString error;
        // The file holds the drill already stored as well as the lost one. Taking it must add only
        // the second, so 2 rows are expected and not 3.
        QVERIFY2(writeExport(pending, {first.first(), lost}, &error), qPrintable(error));

        m_View->TakePendingHistory();
        const QList<DrillRow> after = stored();
        QCOMPARE(after.size(), 2);
        // Finds the added drill by its start time, so the test does not depend on the order of the
        // two rows.
        const DrillRow &taken = after.at(after.at(0).startedMs == lost.startedMs ? 0 : 1);
        QCOMPARE(taken.startedMs, lost.startedMs);
        QCOMPARE(taken.hits, 99);
        QCOMPARE(taken.keys, lost.keys);
        QVERIFY(!QFileInfo::exists(pending));
        QVERIFY(historyBoxes(rec).isEmpty());
    }

    // A start with nothing pending and no history yet makes no history file:
    // it comes with the first drill kept.
    void aStartMakesNoHistoryUntilADrillIsKept()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->SetUpHistory();
        m_View->TakePendingHistory();
        m_View->OnCourseStage(2); // reads the course's progress: stage 2 is not open yet
        QVERIFY(!m_View->courseProgress().unlocked(2));
        // Asks the file system and not stored(), because opening a HistoryStore on a path without
        // a file succeeds and could create it.
        QVERIFY(!QFileInfo::exists(dbPath()));
        typeDrill({5});
        QVERIFY(QFileInfo::exists(dbPath()));
        QCOMPARE(stored().size(), 1);
        QVERIFY(historyBoxes(rec).isEmpty());
    }

    void damagedHistoryIsSetAsideAndToldOnce()
    {
        // 4096 bytes of 'x' lack the header every SQLite file begins with, so this cannot be
        // opened as a database.
        const QByteArray junk(4096, 'x');
        {
            QFile f(dbPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(junk);
        }
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->SetUpHistory();
        typeDrill({7});
        // The second drill goes to the new file and must not bring up the box again.
        typeDrill({8});
        QCOMPARE(logRecords(), 2);
        const QStringList boxes = historyBoxes(rec);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QDir::toNativeSeparators(dbPath())), qPrintable(boxes.first()));
        QVERIFY2(boxes.first().contains(QStringLiteral("history.sqlite.damaged-1")), qPrintable(boxes.first()));
        QFile aside(dbPath() + QStringLiteral(".damaged-1"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The old file is moved and not overwritten: its bytes are all still there under the new
        // name.
        QCOMPARE(aside.readAll(), junk);
        QCOMPARE(stored().size(), 2); // both drills, in the new file
    }

    void lockedHistoryIsToldOnceAndTheLogGoesOn()
    {
        {
            // Creates a valid, empty history first, so that the lock is the only thing wrong with
            // the file.
            HistoryStore s(dbPath());
            QVERIFY(s.open().ok());
        }
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->SetUpHistory();
        {
            QSqlDatabase blocker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("blocker"));
            blocker.setDatabaseName(dbPath());
            QVERIFY(blocker.open());
            QSqlQuery q(blocker);
            // Takes SQLite's write lock at once, without waiting for a first write, and holds it
            // over both drills until the ROLLBACK.
            QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            typeDrill({1});
            typeDrill({2});
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            blocker.close();
        }
        // Outside the block, after the query and the connection handle have been destroyed.
        QSqlDatabase::removeDatabase(QStringLiteral("blocker"));
        QCOMPARE(logRecords(), 2);
        const QStringList boxes = historyBoxes(rec);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QStringLiteral("ほかのプログラム")), qPrintable(boxes.first()));
        QVERIFY2(boxes.first().contains(QDir::toNativeSeparators(dbPath())), qPrintable(boxes.first()));
        QVERIFY(stored().isEmpty());
        // Free again: the next drill is written, without another box.
        typeDrill({});
        // One row and not three: the two drills typed under the lock are not added later, though
        // the log has all three.
        QCOMPARE(stored().size(), 1);
        QCOMPARE(historyBoxes(rec).size(), 1);
        QCOMPARE(logRecords(), 3);
    }

    void statsCommandRefusedDuringADrill()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->SetUpHistory();
        typeDrill({5});
        m_View->OnStart();
        // typeDrill has already shown its result dialog, so the list is emptied to hold only what
        // the command opens.
        watcher.seen.clear();
        // The command counts as handled even when a running drill refuses it, so the proof is in
        // the dialogs seen. processEvents lets a window that was posted for later appear.
        QVERIFY(m_View->OnCommand(cmd::Stats));
        QApplication::processEvents();
        for (const auto &s : watcher.seen)
            QVERIFY(s.className != QStringLiteral("CStatsDlg"));
        m_View->OnStop();

        m_View->stateForTesting().m_TypeFlug = 1;
        int shownType = 0, shownDrills = -1, shownKeys = -1;
        QString status;
        const QString exported = filePath(QStringLiteral("backup.json"));
        // Runs while the statistics window is open, since OnCommand returns only after it closes.
        // Results go into the outer variables and are compared there, where a failure ends the
        // test itself; their starting values fail if the window never came.
        watcher.onDialog = [&](QDialog *d) {
            auto *dlg = qobject_cast<CStatsDlg *>(d);
            if (!dlg)
                return;
            // The window loads its figures in the background, so the values may be read only once
            // loading is over.
            QTRY_VERIFY(!dlg->loading());
            shownType = dlg->type();
            shownDrills = int(dlg->drills().size());
            shownKeys = int(dlg->statistics().summary.keys);
            // Another type loads; coming back is immediate.
            dlg->setType(2);
            QTRY_VERIFY(!dlg->loading());
            QCOMPARE(dlg->drills().size(), 0);
            dlg->setType(1);
            // A plain check without waiting: type 1 has been loaded before and must be there at
            // once, with its one drill of 100 keys.
            QVERIFY(!dlg->loading());
            QCOMPARE(dlg->drills().size(), 1);
            QCOMPARE(dlg->statistics().summary.keys, 100);
            // Gives the same path to the export and the import, so the window reads back exactly
            // what it wrote.
            dlg->setFileChooser([&](QWidget *, bool) { return exported; });
            dlg->OnExport();
            dlg->OnImport();
            status = dlg->statusLabel()->text();
        };
        watcher.seen.clear();
        QVERIFY(m_View->OnCommand(cmd::Stats));
        bool sawStats = false;
        for (const auto &s : watcher.seen)
            if (s.className == QStringLiteral("CStatsDlg")) {
                sawStats = true;
                QCOMPARE(s.title, QStringLiteral("history---統計"));
            }
        QVERIFY(sawStats);
        QCOMPARE(shownType, 1);
        QCOMPARE(shownDrills, 1);
        QCOMPARE(shownKeys, 100);
        QVERIFY(QFileInfo(exported).size() > 0);
        // The export read back merges nothing new.
        QVERIFY2(status.contains(QStringLiteral("0回分を取り込み、1回分はすでにありました")), qPrintable(status));
        QCOMPARE(stored().size(), 1);
    }

    void weakKeysToggleExclusiveAndKept()
    {
        // A reference to the live state, so each check below sees what the commands have just
        // changed.
        PelkoState &s = m_View->stateForTesting();
        s.m_ModeFlug = 1;
        m_View->OnWeakKeys();
        QCOMPARE(s.m_WeakKeysFlug, 1);
        QCOMPARE(s.m_ModeFlug, 0);
        QVERIFY(m_View->IsCommandChecked(cmd::WeakKeys));
        QVERIFY(!m_View->IsCommandChecked(cmd::BlindMaster));
        m_View->OnBlindMaster();
        QCOMPARE(s.m_ModeFlug, 1);
        QCOMPARE(s.m_WeakKeysFlug, 0);
        QVERIFY(m_View->OnCommand(cmd::WeakKeys));
        QCOMPARE(s.m_WeakKeysFlug, 1);
        QCOMPARE(s.m_ModeFlug, 0);

        // Refused during a drill.
        MessageRecorder rec;
        m_View->OnStart();
        // The drill is running, so this toggle has no effect and the flag stays 1; the same call
        // after OnStop turns it off.
        m_View->OnWeakKeys();
        QCOMPARE(s.m_WeakKeysFlug, 1);
        m_View->OnStop();
        m_View->OnWeakKeys();
        QCOMPARE(s.m_WeakKeysFlug, 0);

        // Kept in the profile; Set.dat stays 28 bytes.
        m_View->OnWeakKeys();
        m_View->SaveProfile();
        QCOMPARE(profile::load().weakKeysFlug, 1);
        // Cleared by hand first, so that the 1 after LoadProfile can come only from the profile.
        s.m_WeakKeysFlug = 0;
        m_View->LoadProfile();
        QCOMPARE(s.m_WeakKeysFlug, 1);
        m_View->SaveSetFile();
        // The size shows that the new flag is not written to Set.dat, whose layout stays as it
        // was.
        QCOMPARE(QFileInfo(filePath(QStringLiteral("Set.dat"))).size(), 28);
        // Saves the off value too, which leaves the profile with the mode off after the test.
        s.m_WeakKeysFlug = 0;
        m_View->SaveProfile();
        QCOMPARE(profile::load().weakKeysFlug, 0);
    }

    void weakDrillWithoutHistoryIsTheNormalDrill_data()
    {
        QTest::addColumn<int>("type");
        for (int t = 1; t <= 4; ++t)
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(t))) << t;
    }
    void weakDrillWithoutHistoryIsTheNormalDrill()
    {
        QFETCH(int, type);
        MessageRecorder rec;
        m_View->SetUpHistory();
        m_View->stateForTesting().m_TypeFlug = type;
        m_View->stateForTesting().m_WeakKeysFlug = 1;
        m_View->OnStart();
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        DrillBytes q{}, d{};
        // The expected drill is built directly with the same type and seed and mode 0. Without
        // history there is nothing to weigh, so the weak-key mode must give the same bytes.
        QCOMPARE(buildDrill(type, 0, 1234567u, q, d), BuildResult::Ok);
        QVERIFY(letters(*m_View).m_Question == q);
        QVERIFY(letters(*m_View).m_Display == d);
        m_View->OnStop();
    }

    void weakDrillDrawsTheMissedKeyMore_data()
    {
        QTest::addColumn<int>("seed");
        QTest::newRow("seed 1234567") << 1234567;
        QTest::newRow("seed 42") << 42;
        QTest::newRow("seed 1766224800") << 1766224800;
    }
    void weakDrillDrawsTheMissedKeyMore()
    {
        QFETCH(int, seed);
        // Replaces the source set by init. The seed is captured by value because the clock keeps
        // the function after this line.
        Clock::setSourceForTesting([seed] { return std::int64_t(seed); });
        {
            HistoryStore s(dbPath());
            QVERIFY(s.open().ok());
            // Ten drills of the last days: 'q' missed 3 times in 4, the other letters always hit.
            const qint64 day = 24 * 3600 * 1000LL;
            // Over the ten drills 'q' is asked 40 times and missed 30 times. The second loop dates
            // its drills 41 to 50 days back, with 'z' missed every time.
            for (int i = 1; i <= 10; ++i)
                QVERIFY(s.addDrill(drillMissing('q', 4, 3, nowMs() - i * day)).ok());
            // Older than 30 days: not counted.
            for (int i = 1; i <= 10; ++i)
                QVERIFY(s.addDrill(drillMissing('z', 4, 4, nowMs() - (40 + i) * day)).ok());
            // The draw reads the per-key figures kept with the drills, never their
            // keystrokes: with those gone it draws the same.
            QVERIFY(s.execForTest(QStringLiteral("UPDATE drills SET keys = '[]'")).ok());
        }
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->SetUpHistory();
        m_View->OnStart();
        // A copy, because OnStop clears the questions in the view. Both drills use the same seed,
        // so the mode is the only difference between them.
        const DrillBytes normal = letters(*m_View).m_Question;
        m_View->OnStop();
        m_View->OnWeakKeys();
        m_View->OnStart();
        const DrillBytes weak = letters(*m_View).m_Question;
        const int qNormal = countOf(normal, 'q');
        const int qWeak = countOf(weak, 'q');
        // Two bounds, one for a low and one for a high normal count: from 0 the weak drill needs
        // at least 8, from 4 both ask for 12, and from 6 the factor asks for 18.
        QVERIFY2(qWeak >= qNormal + 8 && qWeak >= 3 * qNormal,
                 qPrintable(QStringLiteral("q: normal %1, weak %2").arg(qNormal).arg(qWeak)));
        QVERIFY(countOf(weak, 'z') <= 8); // the old drills weigh nothing
        m_View->OnStop();

        // The history records the mode.
        typeDrill({});
        const QList<DrillRow> drills = stored();
        // 10 recent drills, 10 old ones and the one just typed; the two that were stopped are not
        // there. The newest comes last in the list.
        QCOMPARE(drills.size(), 21);
        QVERIFY(drills.last().weakKeys);
        QCOMPARE(drills.last().keys.size(), 100);
    }

    // A history of the first schema in the user folder is brought up to date on
    // the first use, and its statistics are the same.
    void olderHistoryIsUpgradedOnFirstUse()
    {
        QVERIFY(QFile::copy(QFINDTESTDATA("../history/data/history-v1.sqlite"), dbPath()));
        // QFile::copy takes over the permissions of the source, which may be read-only in a
        // checkout, and the upgrade has to write to the copy.
        QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->SetUpHistory();
        // The statistics command is the first use here, so the upgrade must have happened by the
        // time the file is opened again below.
        m_View->OnStats();
        QVERIFY(historyBoxes(rec).isEmpty());
        HistoryStore s(dbPath());
        QVERIFY(s.open().ok());
        QCOMPARE(s.schemaVersion(), kSchemaVersion);
        // A fixed date keeps the result independent of the day the test runs.
        const qint64 now = QDateTime(QDate(2026, 12, 20), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        StoreResult r;
        const StatsInput in = s.statsInput(1, Period::All, now, &r);
        QVERIFY(r.ok());
        // Works out the key table from the drills themselves, as the measure for the figures that
        // statsInput gives.
        const QList<history::KeyStat> want = keyTable(s.drills(1, Period::All, now));
        // Without this an empty table on both sides would pass, since the loop would compare
        // nothing.
        QVERIFY(!want.isEmpty());
        QCOMPARE(in.keys->size(), want.size());
        for (qsizetype i = 0; i < want.size(); ++i) {
            QCOMPARE(in.keys->at(i).key, want[i].key);
            QCOMPARE(in.keys->at(i).medianMs, want[i].medianMs);
            QCOMPARE(in.keys->at(i).misses, want[i].misses);
        }
    }

    void weakRomajiDrillDrawsTheMissedLetterMore()
    {
        Clock::setSourceForTesting([] { return std::int64_t(1234567); });
        {
            HistoryStore s(dbPath());
            QVERIFY(s.open().ok());
            // Romaji drills of the last days: 'k' missed 3 times in 4, the other letters always hit.
            const qint64 day = 24 * 3600 * 1000LL;
            for (int i = 1; i <= 10; ++i) {
                DrillRow d = drillMissing('k', 4, 3, nowMs() - i * day);
                // drillMissing makes drills of type 1, so the type is changed before storing; the
                // romaji draw must find them under its own type.
                d.type = kRomajiType;
                QVERIFY(s.addDrill(d).ok());
            }
        }
        MessageRecorder rec;
        m_View->SetUpHistory();
        m_View->stateForTesting().m_TypeFlug = kRomajiType;
        // Counts the cells whose kana is spelled with 'k', which is how a weak letter shows in a
        // drill made of kana.
        auto kRow = [this] {
            int n = 0;
            for (QChar c : romajiOf(*m_View).text)
                n += QStringLiteral("かきくけこ").contains(c) ? 1 : 0;
            return n;
        };
        m_View->OnStart();
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        // Counted before OnStop, while the drill is still on screen. No drill is finished in this
        // test, so no ModalWatcher is needed.
        const int normal = kRow();
        m_View->OnStop();
        m_View->OnWeakKeys();
        m_View->OnStart();
        const int weak = kRow();
        m_View->OnStop();
        // Asks only for 5 cells more and not for a multiple, as one letter can weigh on a kana
        // drill only through the cells that use it.
        QVERIFY2(weak >= normal + 5, qPrintable(QStringLiteral("か-row cells: normal %1, weak %2").arg(normal).arg(weak)));
    }
};

QTEST_MAIN(TestViewHistory)
#include "tst_view_history.moc"
