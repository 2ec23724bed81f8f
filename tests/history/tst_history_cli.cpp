// The history commands of the command line: export and import for a user, and
// the errors a user sees for a wrong user, file or format.
#include "app/history_cli.h"
#include "settings/profile.h"
#include "history/history_export.h"
#include "history/history_store.h"
#include "history_fixture.h"
#include "support/file_system_cases.h"
#include "platform/paths.h"
#include "platform/user_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace pelko::history;
using namespace history_fixture;

namespace {

// What one call of the command gives back: exit code, whether the arguments were a history command
// at all, and the text meant for stdout and stderr.
struct Run
{
    int code = -1;
    bool handled = false;
    QString out;
    QString err;
};

// Runs the command inside the test process, which is quick and leaves both texts in strings.
// "pelko" stands in the place of argv[0]. theProgramItself and the lock test start the real binary
// instead.
Run run(const QStringList &args)
{
    Run r;
    r.code = pelko::runHistoryCommand(QStringList{"pelko"} + args, &r.handled, &r.out, &r.err);
    return r;
}

// For these tests a user is no more than a folder under the data root. Calling it for a folder
// that is already there does no harm.
QString makeUser(const QString &name)
{
    const QString folder = pelko::userFolder(name);
    QDir().mkpath(folder);
    return folder;
}

// Puts drills straight into the user's database, past the command line. A QVERIFY that fails in
// here marks the test as failed but returns from this helper alone; the calling test goes on.
void storeDrills(const QString &user, const QList<DrillRow> &drills)
{
    HistoryStore store(pelko::userFilePath(user, HistoryStore::fileName()));
    QVERIFY(store.open().ok());
    for (const DrillRow &d : drills)
        QVERIFY(store.addDrill(d).ok());
}

// Reads the history back without the command under test. A store that does not open gives an empty
// list too, so an empty result alone does not prove an empty history.
QList<DrillRow> storedDrills(const QString &user)
{
    HistoryStore store(pelko::userFilePath(user, HistoryStore::fileName()));
    if (!store.open().ok())
        return {};
    return store.allDrills();
}

// The data folder the program keeps its users in when PELKO_DATA_DIR is not set,
// with XDG_DATA_HOME at `dataHome`.
QString programDataFolder(const QString &dataHome)
{
#ifdef Q_OS_WIN
    Q_UNUSED(dataHome);
    // Qt builds AppDataLocation from the organization and application names. The test has names of
    // its own, so the program's are set for this one query and put back afterwards; otherwise the
    // folder would be the test's.
    const QString org = QCoreApplication::organizationName(), app = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Rindel"));
    QCoreApplication::setApplicationName(QStringLiteral("Pelko"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setOrganizationName(org);
    QCoreApplication::setApplicationName(app);
    return folder;
#else
    // Put together by hand, because XDG_DATA_HOME is set for the child process alone and
    // QStandardPaths would answer for this one.
    return dataHome + QStringLiteral("/Rindel/Pelko");
#endif
}

} // namespace

// The tests share one data root and run in the order they stand. 太郎 holds three drills and is the
// profile's user; hanako has to stay without a database, as two tests check that none was made for
// her. `out` takes the exported files and goes away with the object.
class TestHistoryCli : public QObject
{
    Q_OBJECT

    QTemporaryDir out;

private slots:
    void initTestCase()
    {
        // This check has to come before the next line, which deletes the whole data root. Without
        // PELKO_DATA_DIR that root would be the program's own data folder, with the real users in
        // it.
        QVERIFY(!qgetenv("PELKO_DATA_DIR").isEmpty());
        QDir(pelko::dataRoot()).removeRecursively();
        makeUser(QStringLiteral("太郎"));
        makeUser(QStringLiteral("hanako"));
        storeDrills(QStringLiteral("太郎"), threeDrills());
        // Loaded first and then saved, so that the other profile values stay as they are. The name
        // set here is the user a command without --user works on.
        pelko::ProfileValues p = pelko::profile::load();
        p.userName = QStringLiteral("太郎");
        pelko::profile::save(p);
    }

    void notAHistoryCommand()
    {
        // --user alone asks for no export or import: `handled` stays false and the code 0, which
        // tells the caller that the arguments were not for this command.
        const Run r = run({"--user", "hanako"});
        QVERIFY(!r.handled);
        QCOMPARE(r.code, 0);
        // The "=" form has to be recognised as well, and behind another option. The arrays are
        // writable because argv is a char **.
        char a0[] = "pelko", a1[] = "--export-history=x.csv", a2[] = "-style";
        char *with[] = {a0, a2, a1};
        char *without[] = {a0, a2};
        QVERIFY(pelko::hasHistoryCommand(3, with));
        QVERIFY(!pelko::hasHistoryCommand(2, without));
    }

    // The codes follow one rule: 2 when the command line itself is wrong (a refused name, a wrong
    // suffix, a missing value, a stray argument), 1 when the line is sound but the work cannot be
    // done (unknown user, unwritable or missing file).
    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString file = out.filePath("x.json");
        QTest::newRow("unknown user") << QStringList{"--export-history", file, "--user", "nobody"} << 1 << "unknown user \"nobody\"";
        // Names the name dialog refuses, refused as such.
        QTest::newRow("user outside the root") << QStringList{"--export-history", file, "--user", ".."} << 2 << "is refused: a user name cannot be \".\" or \"..\"";
        QTest::newRow("user with a separator") << QStringList{"--export-history", file, "--user", "../u"} << 2 << "user name \"../u\" is refused: a user name cannot hold any of";
        // The slash at the end gets the name refused. The message may quote just the first 32 of
        // the 5000 letters, followed by an ellipsis, so that a long name does not flood the
        // terminal.
        QTest::newRow("user name quoted short") << QStringList{"--import-history", file, "--user", QString(5000, 'u') + "/"} << 2 << QString(32, 'u') + QChar(0x2026) + "\" is refused";
        // No --user in this row and several below: they fall to the profile's user, who exists, so
        // the error can come from the file or the arguments alone.
        QTest::newRow("unwritable file") << QStringList{"--export-history", "/proc/no/x.csv"} << 1 << "cannot write /proc/no/x.csv";
        QTest::newRow("unknown suffix") << QStringList{"--export-history", out.filePath("x.txt")} << 2 << "must end in .csv or .json";
        QTest::newRow("no file") << QStringList{"--export-history"} << 2 << "needs a value";
        QTest::newRow("both commands") << QStringList{"--export-history", file, "--import-history", file} << 2 << "give one of";
        QTest::newRow("stray argument") << QStringList{"--export-history", file, "extra"} << 2 << "unknown argument: extra";
        QTest::newRow("import of CSV") << QStringList{"--import-history", out.filePath("x.csv")} << 2 << "only a .json export";
        QTest::newRow("import of a missing file") << QStringList{"--import-history", out.filePath("none.json")} << 1 << "no such file";
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Run r = run(args);
        QVERIFY(r.handled);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Errors belong on stderr; a script reading stdout gets nothing from a failed run.
        QVERIFY(r.out.isEmpty());
    }

    void exportsTheProfileUsersHistory()
    {
        const QString csv = out.filePath("backup.csv");
        Run r = run({"--export-history", csv});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        // threeDrills has three drills of four keystrokes each, so 3 * 4 = 12.
        QVERIFY(r.out.contains("exported 3 drills (12 keystrokes)"));
        // A CSV export is two files, the second named after the first: c.csv brings
        // c-keystrokes.csv.
        QFile drills(csv), keys(keystrokesCsvPath(csv));
        QVERIFY(drills.open(QIODevice::ReadOnly));
        QVERIFY(keys.open(QIODevice::ReadOnly));
        // A header line and one line per record: 1 + 3 drills here, 1 + 12 keystrokes in the other
        // file.
        QCOMPARE(drills.readAll().count('\n'), 4);
        QCOMPARE(keys.readAll().count('\n'), 13);

        // A user with no history yet exports an empty list and gets no database.
        r = run({"--export-history", out.filePath("empty.json"), "--user", "hanako"});
        QCOMPARE(r.code, 0);
        QVERIFY(!QFile::exists(pelko::userFilePath("hanako", HistoryStore::fileName())));
    }

    void exportRefusesTargetsThatAreNoFile()
    {
        // The keystrokes file is a folder: named, and the drills file not written either.
        const QString csv = out.filePath("wrong.csv");
        // A folder at the path of the second file makes the export fail there, while the first
        // path alone would be writable.
        QVERIFY(QDir().mkpath(keystrokesCsvPath(csv)));
        Run r = run({"--export-history", csv});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(keystrokesCsvPath(csv) + " is a folder"), qPrintable(r.err));
        QVERIFY(!QFile::exists(csv));
#ifdef Q_OS_UNIX
        // A FIFO is refused and stays a FIFO.
        const QString fifo = out.filePath("pipe.json");
        // Opening a FIFO for writing waits until someone reads from it, so the refusal has to come
        // before the open or this test would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        r = run({"--export-history", fifo});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(fifo + " is not a regular file"), qPrintable(r.err));
        // Still there and still no regular file: an export that wrote a new file and renamed it
        // over the target would have replaced the FIFO.
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
#endif
    }

    void exportFromAFolderThatMayOnlyBeRead()
    {
        PELKO_SKIP_UNLESS_FOLDERS_CAN_BE_READ_ONLY();
        const QString folder = pelko::userFolder("太郎");
        // Hidden files are listed too, so that a lock, journal or temporary file left behind by
        // the export would show in the comparison at the end.
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // Read and execute without write: the files in the folder can be listed and opened, but
        // none can be added or removed.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const Run r = run({"--export-history", out.filePath("ro.json"), "--user", "太郎"});
        // Write permission comes back before the first check. A failing QCOMPARE returns at once,
        // and the folder would stay read-only for the tests after this one.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("exported 3 drills"), qPrintable(r.out + r.err));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }

    void importRoundTripSkipsDuplicates()
    {
        const QString json = out.filePath("move.json");
        // The options are given with "=" here and as separate words below; both forms have to
        // work.
        QCOMPARE(run({"--export-history=" + json, "--user=太郎"}).code, 0);
        makeUser("jiro");
        // jiro already has the middle one of the three drills, so the import adds two and skips
        // one.
        storeDrills("jiro", {threeDrills()[1]});
        Run r = run({"--import-history", json, "--user", "jiro"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("imported 2 drills") && r.out.contains("1 were already there"), qPrintable(r.out));
        const QList<DrillRow> back = storedDrills("jiro");
        const QList<DrillRow> original = threeDrills();
        QCOMPARE(back.size(), 3);
        // Compared by position: jiro's middle drill was stored first, yet it has to come back
        // second, so the list follows the start times and not the order of storing.
        for (int i = 0; i < 3; ++i)
            QVERIFY(sameContent(back[i], original[i]));
        r = run({"--import-history", json, "--user", "jiro"});
        QVERIFY(r.out.contains("imported 0 drills"));
        QCOMPARE(storedDrills("jiro").size(), 3);
    }

    void importRefusesANewerVersion()
    {
        const QString json = out.filePath("newer.json");
        QFile f(json);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The drill list is empty and the format name right, so nothing but the version can be the
        // reason for the refusal.
        f.write("{\"format\":\"pelko-history\",\"version\":2,\"drills\":[]}");
        f.close();
        const Run r = run({"--import-history", json, "--user", "hanako"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("version 2, newer than this program reads"), qPrintable(r.err));
        // The version has to be looked at before the store is opened, or hanako would be left with
        // an empty database.
        QVERIFY(!QFile::exists(pelko::userFilePath("hanako", HistoryStore::fileName())));
    }

    void theProgramItself()
    {
        // No window and no display: the binary answers on stderr with its exit code.
        QProcess p;
        // A copy of this process's environment for the child. With the display variables and the
        // platform choice gone, a binary that tried to open a window would fail instead of
        // answering.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(PELKO_BINARY, {"--export-history", out.filePath("b.json"), "--user", "nobody"});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(p.readAllStandardError()).contains("unknown user \"nobody\""));
        // No --user: the child finds 太郎 through the profile saved in initTestCase, as it inherits
        // PELKO_DATA_DIR.
        p.start(PELKO_BINARY, {"--export-history", out.filePath("b.json")});
        QVERIFY(p.waitForFinished(20000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // The result of the open is not looked at: an unreadable file gives no JSON, hence a list
        // of size 0, and the next check fails.
        const QJsonDocument doc = QJsonDocument::fromJson([&] { QFile f(out.filePath("b.json")); f.open(QIODevice::ReadOnly); return f.readAll(); }());
        QCOMPARE(doc["drills"].toArray().size(), 3);

        // Without PELKO_DATA_DIR the users live in the program's own data folder:
        // on Linux under XDG_DATA_HOME, here a folder of the test's own. Windows
        // names the folder itself (the roaming application data): a user of an
        // unlikely name is added there for this run and removed after it.
        QTemporaryDir home;
        // Changes what the child gets and nothing here: this process still has PELKO_DATA_DIR, so
        // pelko::userFolder would name the wrong place and the folder is worked out by
        // programDataFolder.
        env.remove("PELKO_DATA_DIR");
        env.insert("XDG_DATA_HOME", home.path());
        const QString user = QStringLiteral("saburo-tst_history_cli");
        const QString folder = programDataFolder(home.path()) + QLatin1Char('/') + user;
        // Has to stand before the guard below, which deletes the folder with all it holds. A
        // folder that was there already is thus left alone.
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
        QVERIFY(QDir().mkpath(folder));
        // A guard rather than a last line, because a failing check returns early and the folder
        // would stay behind in the real application data on Windows.
        const auto removeUser = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        p.setProcessEnvironment(env);
        p.start(PELKO_BINARY, {"--export-history", out.filePath("c.csv"), "--user", user});
        QVERIFY(p.waitForFinished(20000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // This user has no history, yet the keystrokes file is written beside the drills file all
        // the same.
        QVERIFY(QFile::exists(out.filePath("c-keystrokes.csv")));
    }

    void importRefusedWhileTheUserIsInUse()
    {
        // This test holds the user as a running program would; the binary is another process.
        const QString json = out.filePath("locked.json");
        QCOMPARE(run({"--export-history", json, "--user", "太郎"}).code, 0);
        makeUser("shiro");
        pelko::UserLock lock;
        // The lock belongs to the user's folder, so it holds back work on shiro and not the export
        // of 太郎 above.
        QCOMPARE(lock.lock(pelko::userFolder("shiro")), pelko::UserLock::Result::Locked);
        QProcess p;
        p.start(PELKO_BINARY, {"--import-history", json, "--user", "shiro"});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.contains("in use by a running program"), qPrintable(err));
        // Looked up in the store directly, so the held lock does not stand in the way of the
        // check.
        QVERIFY(storedDrills("shiro").isEmpty());
        // An export only reads: allowed beside the running program.
        p.start(PELKO_BINARY, {"--export-history", out.filePath("while.json"), "--user", "shiro"});
        QVERIFY(p.waitForFinished(20000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        lock.unlock();
        // The very command refused above, now with the lock released: its success shows that the
        // lock was the one obstacle.
        p.start(PELKO_BINARY, {"--import-history", json, "--user", "shiro"});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(storedDrills("shiro").size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestHistoryCli)
#include "tst_history_cli.moc"
