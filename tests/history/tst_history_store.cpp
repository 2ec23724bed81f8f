// The history database: schema and version, WAL, writing and the queries, a
// damaged file set aside, a locked database and a full disk reported.
#include "history/history_store.h"
#include "history_fixture.h"
#include "support/file_system_cases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace pelko::history;
using namespace history_fixture;

namespace {

// A second, independent connection to the same file, as another program would have.
class OtherConnection
{
public:
    explicit OtherConnection(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
    }
    ~OtherConnection()
    {
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlQuery exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name));
        if (!q.exec(sql))
            qWarning() << sql << q.lastError().text();
        return q;
    }
    QVariant value(const QString &sql)
    {
        QSqlQuery q = exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }

private:
    const QString name = QStringLiteral("other");
};

DrillRow ofType(DrillRow d, int type)
{
    d.type = type;
    return d;
}

// The drills read without keystrokes (from the rows of whole days) against the
// same read with them (from the drills' own rows).
bool sameBareDrills(const HistoryStore &store, int type, Period p, qint64 now)
{
    StoreResult r1, r2;
    const QList<DrillRow> bare = store.drills(type, p, now, false, &r1);
    const QList<DrillRow> full = store.drills(type, p, now, true, &r2);
    if (!r1.ok() || !r2.ok() || bare.size() != full.size()) {
        qWarning() << "type" << type << "period" << int(p) << "now" << isoUtc(now) << bare.size() << full.size()
                   << r1.message << r2.message;
        return false;
    }
    for (qsizetype i = 0; i < bare.size(); ++i) {
        DrillRow want = full.at(i);
        want.keys.clear();
        if (bare.at(i).id != want.id || !sameContent(bare.at(i), want)) {
            qWarning() << "type" << type << "period" << int(p) << "now" << isoUtc(now) << "drill" << i;
            return false;
        }
    }
    return true;
}

// Every type and period, for "now" at many times from a day before the first
// drill to forty days after the last: the stored figures against the keystrokes,
// and the drills without keystrokes against the drills' rows.
bool compareAllTables(const HistoryStore &store, qint64 firstMs, qint64 lastMs)
{
    QList<qint64> nows;
    for (qint64 t = firstMs - 86400000; t < lastMs + 40 * 86400000LL; t += 86400000LL * 3 + 4321000)
        nows.append(t);
    nows.append(lastMs + 1);
    for (int type = kFirstDrillType; type <= kLastDrillType; ++type)
        for (Period p : {Period::All, Period::Last7Days, Period::Last30Days})
            for (qint64 now : nows) {
                StoreResult r1, r2;
                const QList<KeyStat> want = keyTable(store.drills(type, p, now, true, &r1));
                const QList<KeyStat> got = store.keyStats(type, p, now, &r2);
                QString why;
                if (!r1.ok() || !r2.ok() || !sameKeyTable(got, want, &why)) {
                    qWarning() << "type" << type << "period" << int(p) << "now" << isoUtc(now) << why << r1.message << r2.message;
                    return false;
                }
                if (!sameBareDrills(store, type, p, now))
                    return false;
                if (p == Period::All)
                    break;
            }
    return true;
}

} // namespace

class TestHistoryStore : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString fresh(const QString &name = QStringLiteral("history.sqlite"))
    {
        const QString p = dir.filePath(QString::number(++n) + QLatin1Char('-') + name);
        QFile::remove(p);
        return p;
    }
    int n = 0;

private slots:
    void schemaVersionAndWal()
    {
        const QString path = fresh();
        {
            HistoryStore store(path);
            QVERIFY(store.open().ok());
            QCOMPARE(store.schemaVersion(), kSchemaVersion);
            QVERIFY(store.addDrill(threeDrills().first()).ok());
        }
        OtherConnection other(path);
        QCOMPARE(other.value("PRAGMA user_version").toInt(), kSchemaVersion);
        QCOMPARE(other.value("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        // The keystrokes view lays the JSON out one row per key for the sqlite3 tool.
        QCOMPARE(other.value("SELECT count(*) FROM keystrokes").toInt(), 4);
        QCOMPARE(other.value("SELECT typed FROM keystrokes WHERE position = 1").toString(), QStringLiteral("d"));
        QCOMPARE(other.value("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'drills_by_%'").toInt(), 2);
        // The drill's per-key figures, and its day's.
        QCOMPARE(other.value("SELECT count(*) FROM key_drills").toInt(), 1);
        QCOMPARE(other.value("SELECT day FROM key_days").toLongLong(), threeDrills().first().startedMs / 86400000);
        // The statistics read the drills through an index of their own.
        QCOMPARE(other.value("SELECT count(*) FROM sqlite_master WHERE name = 'drills_for_stats'").toInt(), 1);
        // The type's totals, and the day's drills in one row.
        QCOMPARE(other.value("SELECT type FROM key_totals").toInt(), 1);
        QCOMPARE(other.value("SELECT count(*) FROM day_drills").toInt(), 1);
        QCOMPARE(other.value("SELECT day FROM day_drills").toLongLong(), threeDrills().first().startedMs / 86400000);
    }

    void reopensWithoutMigratingAgainAndRefusesANewerSchema()
    {
        const QString path = fresh();
        {
            HistoryStore store(path);
            QVERIFY(store.open().ok());
            QVERIFY(store.addDrill(threeDrills().first()).ok());
        }
        {
            HistoryStore store(path);
            QVERIFY(store.open().ok());
            QCOMPARE(store.allDrills().size(), 1);
        }
        {
            OtherConnection other(path);
            other.exec("PRAGMA user_version=7");
        }
        HistoryStore store(path);
        const StoreResult r = store.open();
        QCOMPARE(r.error, StoreError::Failed);
        QVERIFY(r.message.contains("newer"));
        QVERIFY(QFile::exists(path)); // never set aside: it is not damaged
    }

    void firstSchemaUpgradesKeepingItsDrills()
    {
        // A history as the first version of the program wrote it.
        const QString path = fresh();
        {
            OtherConnection other(path);
            other.exec("CREATE TABLE drills (id INTEGER PRIMARY KEY, started_ms INTEGER NOT NULL,"
                       " ended_ms INTEGER NOT NULL, type INTEGER NOT NULL, blind_master INTEGER NOT NULL,"
                       " weak_keys INTEGER NOT NULL, time_level INTEGER NOT NULL, hits INTEGER NOT NULL,"
                       " misses INTEGER NOT NULL, elapsed_s INTEGER NOT NULL, rate REAL NOT NULL, keys TEXT NOT NULL)");
            other.exec("CREATE UNIQUE INDEX drills_by_type_start ON drills(type, started_ms)");
            other.exec("INSERT INTO drills VALUES (1, 1000, 61000, 5, 0, 0, 1, 90, 4, 60, 1.5,"
                       " '[[0,\"k\",\"か\",\"k\",300]]')");
            other.exec("PRAGMA user_version=1");
        }
        {
            // Read as it is (an export beside a running program): no stage column yet.
            HistoryStore reader(path);
            QVERIFY(reader.openReadOnly().ok());
            StoreResult r;
            const QList<DrillRow> rows = reader.allDrills(&r);
            QVERIFY2(r.ok(), qPrintable(r.message));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().courseStage, 0);
        }
        HistoryStore store(path);
        QVERIFY(store.open().ok());
        QCOMPARE(store.schemaVersion(), kSchemaVersion);
        const QList<DrillRow> old = store.allDrills();
        QCOMPARE(old.size(), 1);
        QCOMPARE(old.first().hits, 90);
        QCOMPARE(old.first().courseStage, 0);
        QCOMPARE(old.first().keys.first().display, QStringLiteral("か"));
        // A course drill is written and read back with its stage.
        DrillRow course = threeDrills().first();
        course.type = 5;
        course.courseStage = 3;
        QVERIFY(store.addDrill(course).ok());
        const QList<DrillRow> back = store.drills(5, Period::All, utc("2027-01-01T00:00:00Z"));
        QCOMPARE(back.size(), 2);
        QVERIFY(sameContent(back.last(), course));
        QCOMPARE(back.last().courseStage, 3);
    }

    void writesAndReadsDrills()
    {
        HistoryStore store(fresh());
        QVERIFY(store.open().ok());
        const QList<DrillRow> drills = threeDrills();
        // Stored out of order and with another type among them.
        for (const DrillRow &d : {drills[2], drills[0], ofType(drills[1], 3), drills[1]}) {
            qint64 id = 0;
            QVERIFY(store.addDrill(d, &id).ok());
            QVERIFY(id > 0);
        }
        const qint64 now = utc("2026-12-25T09:00:00Z");
        const QList<DrillRow> all = store.drills(1, Period::All, now);
        QCOMPARE(all.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(sameContent(all[i], drills[i]));
        // Seven days before the 25th at 09:00 is the 18th at 09:00; thirty covers all.
        QCOMPARE(store.drills(1, Period::Last7Days, now).size(), 3);
        QCOMPARE(store.drills(1, Period::Last7Days, utc("2026-12-25T10:00:01Z")).size(), 2);
        QCOMPARE(store.drills(1, Period::Last30Days, utc("2027-01-18T08:00:00Z")).size(), 1);
        QCOMPARE(store.drills(3, Period::All, now).size(), 1);
        const QList<DrillRow> bare = store.drills(1, Period::All, now, false);
        QVERIFY(bare.first().keys.isEmpty());
        QCOMPARE(bare.first().hits, 3);

        const QList<DrillRow> everything = store.allDrills();
        QCOMPARE(everything.size(), 4);
        QCOMPARE(everything[1].type, 1); // same start: type 1 before type 3
        QCOMPARE(everything[2].type, 3);

        QVERIFY(store.contains(drills[1].startedMs, 3));
        QVERIFY(!store.contains(drills[1].startedMs, 2));
        QVERIFY(!store.contains(drills[1].startedMs + 1, 1));
    }

    void oneTransactionPerDrill()
    {
        const QString path = fresh();
        HistoryStore store(path);
        QVERIFY(store.open().ok());
        const DrillRow d = threeDrills().first();
        QVERIFY(store.addDrill(d).ok());
        // A drill already there (same start and type) fails as a whole and leaves
        // the file as it was, and so does a merge that fails part way.
        QVERIFY(!store.addDrill(d).ok());
        QCOMPARE(store.allDrills().size(), 1);
        OtherConnection other(path);
        QCOMPARE(other.value("SELECT count(*) FROM drills").toInt(), 1);
        // While another program writes, no drill of ours is half there.
        other.exec("BEGIN IMMEDIATE");
        const StoreResult locked = store.addDrill(threeDrills()[1]);
        QCOMPARE(locked.error, StoreError::Locked);
        other.exec("ROLLBACK");
        QCOMPARE(other.value("SELECT count(*) FROM drills").toInt(), 1);
        QVERIFY(store.addDrill(threeDrills()[1]).ok());
        QCOMPARE(other.value("SELECT count(*) FROM drills").toInt(), 2);
        QCOMPARE(other.value("SELECT count(*) FROM keystrokes").toInt(), 8);
    }

    void mergeSkipsDrillsAlreadyThere()
    {
        HistoryStore store(fresh());
        QVERIFY(store.open().ok());
        const QList<DrillRow> drills = threeDrills();
        QVERIFY(store.addDrill(drills[1]).ok());
        int added = -1, skipped = -1;
        // The list itself repeats a drill: it is added once.
        QVERIFY(store.merge({drills[0], drills[1], drills[2], drills[0], ofType(drills[0], 2)}, &added, &skipped).ok());
        QCOMPARE(added, 3);
        QCOMPARE(skipped, 2);
        QCOMPARE(store.allDrills().size(), 4);
        QVERIFY(store.merge(drills, &added, &skipped).ok());
        QCOMPARE(added, 0);
        QCOMPARE(skipped, 3);
    }

    void longHistoryReadsBackWhole()
    {
        // Enough drills that the keystrokes are decoded on several threads.
        const QString path = fresh();
        HistoryStore store(path);
        QVERIFY(store.open().ok());
        QList<DrillRow> drills;
        const QList<DrillRow> three = threeDrills();
        for (int i = 0; i < 2400; ++i) {
            DrillRow d = three[i % 3];
            d.startedMs += qint64(i) * 1000;
            d.keys[i % 4].typed = QString::number(i); // every drill different
            drills.append(d);
        }
        std::sort(drills.begin(), drills.end(), [](const DrillRow &a, const DrillRow &b) { return a.startedMs < b.startedMs; });
        int added = 0;
        QVERIFY(store.merge(drills, &added).ok());
        QCOMPARE(added, 2400);
        StoreResult r;
        const QList<DrillRow> back = store.drills(1, Period::All, 0, true, &r);
        QVERIFY(r.ok());
        QCOMPARE(back.size(), 2400);
        for (int i = 0; i < 2400; ++i)
            QVERIFY2(sameContent(back[i], drills[i]), qPrintable(QString::number(i)));

        // A row whose keystrokes cannot be read is named, the others still come.
        {
            OtherConnection other(path);
            other.exec("UPDATE drills SET keys = '[[0,\"a\"' WHERE id = 2000");
        }
        const QList<DrillRow> damaged = store.drills(1, Period::All, 0, true, &r);
        QCOMPARE(r.error, StoreError::Damaged);
        QVERIFY2(r.message.contains(QStringLiteral("drill %1 ").arg(back[1999].id)), qPrintable(r.message));
        QCOMPARE(damaged.size(), 2400);
        QVERIFY(damaged[1999].keys.isEmpty());
        QCOMPARE(damaged[1998].keys, drills[1998].keys);
    }

    // The per-key tables from the stored figures against the ones from the
    // keystrokes of the same drills, for each type and period, with the periods
    // starting at many times of day (the days' sums and the drills of the first day).
    void figuresGiveTheKeystrokeTables()
    {
        HistoryStore store(fresh());
        QVERIFY(store.open().ok());
        const QList<DrillRow> drills = variedDrills(300, utc("2026-09-01T22:00:00Z"), 9);
        // Some one by one, the rest merged (with a few already there).
        for (qsizetype i = 0; i < 100; ++i)
            QVERIFY(store.addDrill(drills[i]).ok());
        int added = 0;
        QVERIFY(store.merge(drills.mid(90), &added).ok());
        QCOMPARE(added, 200);
        QVERIFY(compareAllTables(store, drills.first().startedMs, drills.last().startedMs));
        // What the statistics window reads: the drills without keystrokes and the table.
        const qint64 now = drills.last().startedMs + 3 * 86400000LL;
        StoreResult r;
        const StatsInput in = store.statsInput(1, Period::Last30Days, now, &r);
        QVERIFY(r.ok());
        const QList<DrillRow> rows = store.drills(1, Period::Last30Days, now);
        QCOMPARE(in.drills.size(), rows.size());
        QVERIFY(in.drills.first().keys.isEmpty());
        QVERIFY(in.keys.has_value());
        QString why;
        QVERIFY2(sameKeyTable(*in.keys, keyTable(rows), &why), qPrintable(why));
    }

    // A drill written alone updates its day's rows from what they hold, and the
    // rows come out byte for byte as those of the same drills written at once
    // (which makes each day again from its drills): drills later in their day,
    // one earlier than its day's last, new days, and a day whose rows cannot
    // be read, which is made again from its drills.
    void oneDrillUpdatesItsDayAsAWholeWriteWould()
    {
        QList<DrillRow> drills = variedDrills(60, utc("2026-09-01T22:00:00Z"), 5);
        DrillRow early = drills[30];
        early.startedMs -= 60000;
        early.endedMs -= 60000;
        QCOMPARE(early.startedMs / 86400000, drills[30].startedMs / 86400000);
        drills.insert(31, early);
        const QString onePath = fresh(), wholePath = fresh();
        {
            HistoryStore one(onePath);
            QVERIFY(one.open().ok());
            bool damaged = false;
            for (qsizetype i = 0; i < drills.size(); ++i) {
                if (i > 0 && drills[i].type == drills[i - 1].type
                    && drills[i].startedMs / 86400000 == drills[i - 1].startedMs / 86400000 && !damaged) {
                    // The next drill's day, with rows that cannot be read.
                    OtherConnection other(onePath);
                    const QString where = QStringLiteral(" WHERE type = %1 AND day = %2")
                                              .arg(drills[i].type)
                                              .arg(drills[i].startedMs / 86400000);
                    QCOMPARE(other.exec("UPDATE key_days SET figures = x'05'" + where).numRowsAffected(), 1);
                    QCOMPARE(other.exec("UPDATE day_drills SET drills = x'0105'" + where).numRowsAffected(), 1);
                    damaged = true;
                }
                QVERIFY(one.addDrill(drills[i]).ok());
            }
            HistoryStore whole(wholePath);
            QVERIFY(whole.open().ok());
            int added = 0;
            QVERIFY(whole.merge(drills, &added).ok());
            QCOMPARE(added, int(drills.size()));
            QVERIFY(damaged);
            QVERIFY(compareAllTables(one, drills.first().startedMs, drills.last().startedMs));
        }
        const auto rows = [](const QString &path, const QString &sql) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
            db.setDatabaseName(path);
            QStringList out;
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(sql);
                while (q.next())
                    out.append(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ')
                               + QString::fromLatin1(q.value(2).toByteArray().toHex()));
            }
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("rows"));
            return out;
        };
        for (const QString &sql : {QStringLiteral("SELECT type, day, figures FROM key_days ORDER BY type, day"),
                                   QStringLiteral("SELECT type, day, drills FROM day_drills ORDER BY type, day"),
                                   QStringLiteral("SELECT type, 0, figures FROM key_totals ORDER BY type")}) {
            const QStringList got = rows(onePath, sql), want = rows(wholePath, sql);
            QVERIFY2(!want.isEmpty(), qPrintable(sql));
            QCOMPARE(got, want);
        }
    }

    // A history written by an older schema (the first: drills and keystrokes
    // only; the one before this: with the per-key figures of drills and days and
    // the course stage) gets what it lacks built when it is opened, and grows on
    // from there; read only, nothing is built and the same figures come from
    // what it has.
    void olderHistoryIsUpgraded_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("drills");
        QTest::addColumn<int>("courseDrills"); // with a course stage
        QTest::newRow("first schema") << "data/history-v1.sqlite" << 1 << 60 << 0;
        QTest::newRow("schema before this one") << "data/history-v4.sqlite" << 4 << 90 << 14;
    }
    void olderHistoryIsUpgraded()
    {
        QFETCH(QString, fixture);
        QFETCH(int, version);
        QFETCH(int, drills);
        QFETCH(int, courseDrills);
        const QString path = fresh();
        QVERIFY(QFile::copy(QFINDTESTDATA(fixture), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        {
            OtherConnection other(path);
            QCOMPARE(other.value("PRAGMA user_version").toInt(), version);
            QCOMPARE(other.value("SELECT count(*) FROM sqlite_master WHERE name = 'day_drills'").toInt(), 0);
        }
        qint64 first = 0, last = 0;
        {
            HistoryStore reader(path);
            QVERIFY(reader.openReadOnly().ok());
            QCOMPARE(reader.schemaVersion(), version);
            const QList<DrillRow> all = reader.allDrills();
            QCOMPARE(all.size(), drills);
            first = all.first().startedMs;
            last = all.last().startedMs;
            QVERIFY(compareAllTables(reader, first, last));
        }
        HistoryStore store(path);
        QList<std::pair<qint64, qint64>> progress;
        store.setUpgradeProgress([&](qint64 done, qint64 total) { progress.append({done, total}); });
        QVERIFY(store.open().ok());
        QCOMPARE(store.schemaVersion(), kSchemaVersion);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.first(), (std::pair<qint64, qint64>(0, drills)));
        QCOMPARE(progress.last(), (std::pair<qint64, qint64>(drills, drills)));
        const QList<DrillRow> all = store.allDrills();
        QCOMPARE(all.size(), drills);
        QCOMPARE(std::count_if(all.cbegin(), all.cend(), [](const DrillRow &d) { return d.courseStage > 0; }),
                 courseDrills);
        QVERIFY(compareAllTables(store, first, last));
        // Drills written now, one alone and some merged on days already there
        // and on new ones, add to what was built.
        DrillRow more = all.last();
        more.startedMs += 60000;
        more.endedMs += 60000;
        QVERIFY(store.addDrill(more).ok());
        const QList<DrillRow> merged = variedDrills(30, last - 5 * 86400000LL, 11);
        int added = 0;
        QVERIFY(store.merge(merged, &added).ok());
        QCOMPARE(added, 30);
        QVERIFY(compareAllTables(store, first, merged.last().startedMs));
        // Opened again: nothing is built twice.
        progress.clear();
        HistoryStore again(path);
        again.setUpgradeProgress([&](qint64 done, qint64 total) { progress.append({done, total}); });
        QVERIFY(again.open().ok());
        QVERIFY(progress.isEmpty());
    }

    // Stored figures or rows of days that cannot be read are told as a damaged
    // history by the read that meets them; totals that cannot be read are made
    // again from the days by the next write.
    void unreadableFiguresAreReported_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("read"); // 0: keyStats of a period, 1: of the whole history, 2: the drills
        QTest::newRow("days") << "UPDATE key_days SET figures = x'05'" << 0;
        QTest::newRow("totals") << "UPDATE key_totals SET figures = x'05'" << 1;
        QTest::newRow("drills of a day") << "UPDATE day_drills SET drills = x'0105'" << 2;
    }
    void unreadableFiguresAreReported()
    {
        QFETCH(QString, damage);
        QFETCH(int, read);
        const QString path = fresh();
        HistoryStore store(path);
        QVERIFY(store.open().ok());
        QVERIFY(store.merge(threeDrills()).ok());
        {
            OtherConnection other(path);
            other.exec(damage);
        }
        const qint64 now = utc("2026-12-20T00:00:00Z");
        StoreResult r;
        if (read == 2) {
            QVERIFY(store.drills(1, Period::All, now, false, &r).isEmpty());
            QCOMPARE(r.error, StoreError::Damaged);
            store.statsInput(1, Period::Last7Days, now, &r);
        } else {
            store.keyStats(1, read == 1 ? Period::All : Period::Last7Days, now, &r);
        }
        QCOMPARE(r.error, StoreError::Damaged);
        if (read == 1) {
            DrillRow more = threeDrills().last();
            more.startedMs += 60000;
            QVERIFY(store.addDrill(more).ok());
            QVERIFY(compareAllTables(store, threeDrills().first().startedMs, more.startedMs));
        }
    }

    void damagedFileIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a database") << QByteArray("these bytes are not a database at all, just text\n").repeated(100);
        QByteArray header("SQLite format 3");
        header.append('\0');
        QTest::newRow("truncated header") << header + QByteArray(30, '\x7f');
    }
    void damagedFileIsSetAside()
    {
        QFETCH(QByteArray, bytes);
        const QString path = fresh();
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        HistoryStore store(path);
        const StoreResult r = store.open();
        QCOMPARE(r.error, StoreError::Damaged);
        QCOMPARE(r.asidePath, path + QStringLiteral(".damaged-1"));
        QVERIFY(!r.message.isEmpty());
        QFile aside(r.asidePath);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);
        // A new, empty history in its place.
        QVERIFY(store.isOpen());
        QCOMPARE(store.schemaVersion(), kSchemaVersion);
        QVERIFY(store.addDrill(threeDrills().first()).ok());
        QCOMPARE(store.allDrills().size(), 1);
    }

    void corruptPagesFoundWhileWriting()
    {
        const QString path = fresh();
        {
            HistoryStore store(path);
            QVERIFY(store.open().ok());
            DrillRow d = threeDrills().first();
            for (int i = 0; i < 200; ++i) {
                d.startedMs += 60000;
                QVERIFY(store.addDrill(d).ok());
            }
        }
        QVERIFY(!QFile::exists(path + "-wal")); // checkpointed on close
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 8 * 4096);
            // Everything after the first page overwritten: the tables' pages are gone.
            f.seek(4096);
            f.write(QByteArray(int(f.size() - 4096), '\xA5'));
        }
        HistoryStore store(path);
        StoreResult r = store.open();
        if (r.ok())
            r = store.addDrill(threeDrills()[2]);
        QCOMPARE(r.error, StoreError::Damaged);
        QCOMPARE(r.asidePath, path + QStringLiteral(".damaged-1"));
        QVERIFY(QFile::exists(r.asidePath));
        QVERIFY(store.isOpen());
        if (store.allDrills().isEmpty()) // the drill went into the new file when found while writing
            QVERIFY(store.addDrill(threeDrills()[2]).ok());
        QCOMPARE(store.allDrills().size(), 1);
    }

    void lockedDatabaseIsReported()
    {
        const QString path = fresh();
        HistoryStore store(path);
        QVERIFY(store.open().ok());
        OtherConnection other(path);
        other.exec("BEGIN EXCLUSIVE");
        const StoreResult r = store.addDrill(threeDrills().first());
        QCOMPARE(r.error, StoreError::Locked);
        QVERIFY(!r.message.isEmpty());
        QVERIFY(r.asidePath.isEmpty());
        other.exec("COMMIT");
        QVERIFY(store.addDrill(threeDrills().first()).ok());
        QVERIFY(!QFile::exists(path + ".damaged-1"));
    }

    void fullDiskIsReported()
    {
        HistoryStore store(fresh());
        QVERIFY(store.open().ok());
        // The file may not grow: what a full disk does to SQLite.
        QVERIFY(store.execForTest("PRAGMA max_page_count = 8").ok());
        DrillRow d = threeDrills().first();
        const KeystrokeRow k = d.keys.first();
        for (int i = 0; i < 4000; ++i)
            d.keys.append(k);
        StoreResult r;
        for (int i = 0; i < 20 && r.ok(); ++i) {
            d.startedMs += 1000;
            r = store.addDrill(d);
        }
        QCOMPARE(r.error, StoreError::DiskFull);
        QVERIFY(r.asidePath.isEmpty());
        // Said in the system's words, as a full disk is for the record files.
        QCOMPARE(r.message, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }

    void fullFileSystem()
    {
        // A real file system that fills up: a small tmpfs where root may mount one.
        const QString mountPoint = dir.filePath("small");
        QVERIFY(QDir().mkpath(mountPoint));
#ifdef Q_OS_UNIX
        if (::geteuid() != 0 || QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", mountPoint}) != 0)
            QSKIP("no small file system can be mounted here");
#else
        QSKIP("no small file system can be mounted here");
#endif
        auto unmount = qScopeGuard([&] { QProcess::execute("umount", {mountPoint}); });
        const QString path = mountPoint + "/history.sqlite";
        DrillRow d = threeDrills().first();
        const KeystrokeRow k = d.keys.first();
        for (int i = 0; i < 2000; ++i)
            d.keys.append(k);
        int stored = 0;
        StoreResult r;
        {
            HistoryStore store(path);
            QVERIFY(store.open().ok());
            for (int i = 0; i < 200 && r.ok(); ++i) {
                d.startedMs += 1000;
                r = store.addDrill(d);
                stored += r.ok() ? 1 : 0;
            }
        }
        QVERIFY2(r.error == StoreError::DiskFull, qPrintable(r.message));
        QCOMPARE(r.message, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QVERIFY(stored > 0);
        // What went in before stays whole and reads back.
        HistoryStore reader(path);
        QVERIFY(reader.openReadOnly().ok());
        StoreResult read;
        QCOMPARE(reader.allDrills(&read).size(), stored);
        QVERIFY2(read.ok(), qPrintable(read.message));
    }

    void linkedHistoryIsNeverWrittenThrough()
    {
        QTemporaryDir outside;
        const QString target = outside.filePath("elsewhere.sqlite");
        {
            HistoryStore there(target);
            QVERIFY(there.open().ok());
            QVERIFY(there.addDrill(threeDrills().at(0)).ok());
        }
        QFile::remove(target + "-wal");
        QFile::remove(target + "-shm");
        const QByteArray before = [&] { QFile f(target); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        const QStringList outsideBefore = QDir(outside.path()).entryList(QDir::Files | QDir::Hidden);

        // A link to a history, a dangling link, and a side file that is a link.
        const QString linked = fresh(), dangling = fresh(), sideLinked = fresh();
        PELKO_MAKE_LINK_OR_SKIP(target, linked);
        PELKO_MAKE_LINK_OR_SKIP(outside.filePath("none.sqlite"), dangling);
        PELKO_MAKE_LINK_OR_SKIP(target, sideLinked + "-wal");
        for (const QString &path : {linked, dangling, sideLinked}) {
            HistoryStore store(path);
            QVERIFY(store.open().ok());
            QVERIFY(store.addDrill(threeDrills().at(1)).ok());
            store.close();
            QVERIFY2(!QFileInfo(path).isSymLink() && QFileInfo(path).isFile(), qPrintable(path));
            QVERIFY(!QFileInfo(path + "-wal").isSymLink());
        }
        // What the link pointed at came along; nothing outside changed.
        HistoryStore copy(linked);
        QVERIFY(copy.open().ok());
        QCOMPARE(copy.allDrills().size(), 2);
        QCOMPARE([&] { QFile f(target); f.open(QIODevice::ReadOnly); return f.readAll(); }(), before);
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), outsideBefore);
    }

    void readOnlyHistoryLeavesNoSideFiles()
    {
#ifdef Q_OS_UNIX
        if (::geteuid() == 0)
            QSKIP("root may write any file");
#else
        QSKIP("Windows files have no permission bits that stop writing");
#endif
        const QString path = fresh();
        {
            HistoryStore store(path);
            QVERIFY(store.open().ok());
            QVERIFY(store.merge(threeDrills()).ok());
        }
        QVERIFY(!QFile::exists(path + "-wal"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
        DrillRow later = threeDrills().at(0);
        later.startedMs += 86'400'000;
        later.endedMs += 86'400'000;
        {
            HistoryStore store(path);
            QVERIFY(store.open().ok());
            QVERIFY(store.isReadOnly());
            QCOMPARE(store.allDrills().size(), 3);
            QCOMPARE(store.addDrill(later).error, StoreError::ReadOnly);
            QVERIFY(!QFile::exists(path + "-wal"));
            QVERIFY(!QFile::exists(path + "-shm"));
            // The permission comes back: the next drill goes in.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
            QVERIFY(store.addDrill(later).ok());
            QVERIFY(!store.isReadOnly());
            QCOMPARE(store.allDrills().size(), 4);
        }
        // Side files left unwritable by an earlier version are mended.
        for (const char *suffix : {"-wal", "-shm"}) {
            QFile f(path + suffix);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QVERIFY(QFile::setPermissions(path + suffix, QFile::ReadOwner));
        }
        later.startedMs += 86'400'000;
        later.endedMs += 86'400'000;
        HistoryStore store(path);
        QVERIFY(store.open().ok());
        QVERIFY(store.addDrill(later).ok());
        QCOMPARE(store.allDrills().size(), 5);
    }

    void historyInAFolderThatMayOnlyBeRead()
    {
        PELKO_SKIP_UNLESS_FOLDERS_CAN_BE_READ_ONLY();
        QTemporaryDir folder;
        const QString path = folder.filePath("history.sqlite");
        {
            HistoryStore store(path);
            QVERIFY(store.open().ok());
            QVERIFY(store.merge(threeDrills()).ok());
        }
        const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        auto restore = qScopeGuard([&] { QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        HistoryStore store(path);
        QVERIFY(store.open().ok());
        QVERIFY(store.isReadOnly());
        QCOMPARE(store.allDrills().size(), 3); // what an export reads
        DrillRow later = threeDrills().at(0);
        later.startedMs += 86'400'000;
        QCOMPARE(store.addDrill(later).error, StoreError::ReadOnly);
        store.close();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before);
    }

    void readOnlyOpenChangesNothing()
    {
        const QString path = fresh();
        {
            HistoryStore store(path);
            QVERIFY(store.open().ok());
            QVERIFY(store.merge(threeDrills()).ok());
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        HistoryStore reader(path);
        QVERIFY(reader.openReadOnly().ok());
        QCOMPARE(reader.allDrills().size(), 3);
        HistoryStore none(fresh());
        QVERIFY(none.openReadOnly().ok());
        QVERIFY(none.allDrills().isEmpty());
        QVERIFY(!QFile::exists(none.path()));
        reader.close();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    }

    void unwritableFolder()
    {
        HistoryStore store(dir.filePath("no/such/folder/history.sqlite"));
        const StoreResult r = store.open();
        QVERIFY(!r.ok());
        QVERIFY(!store.isOpen());
        QVERIFY(!store.addDrill(threeDrills().first()).ok());
    }
};

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_history_store.moc"
