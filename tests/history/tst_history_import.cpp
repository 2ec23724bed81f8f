// Importing an export file into the store: read in pieces with progress, any
// size this program writes up to the bound, and nothing kept when the file is
// refused or the import cancelled.
#include "history/export_reader.h"
#include "history/history_export.h"
#include "history/history_import.h"
#include "history/history_store.h"
#include "records/record_files.h"
#include "export_fixture.h"
#include "support/file_system_cases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>


using namespace pelko::history;
using namespace export_fixture;

namespace {

// The number of drills in a database, opened anew. -1 stands for a store that does not open, so a
// comparison with 0 also shows that the database is still readable.
qint64 storedCount(const QString &db)
{
    HistoryStore s(db);
    if (!s.open().ok())
        return -1;
    return s.allDrills().size();
}

} // namespace

// The tests share the folder but give their databases names of their own, so none sees another's
// drills. The folder goes away with the object.
class TestHistoryImport : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void courseDrillsKeepTheirStage()
    {
        // An export's course drills come back as course drills; a stage on a
        // drill of another type, or beyond the course, is refused.
        QList<DrillRow> drills{drillOf(0, 20), drillOf(1, 20)};
        // drillOf gives types 1 to 4 in turn, so a course drill has to be made by hand. Drill 0
        // stays without a stage, to show that the import does not invent one.
        drills[1].type = 5;
        drills[1].courseStage = 4;
        const QString file = dir.filePath("course.json");
        QString error;
        QVERIFY2(writeExport(file, drills, &error), qPrintable(error));
        const QString db = dir.filePath("course.sqlite");
        {
            // The store is handed over unopened: importExportFile opens it when it needs it, and
            // afterwards it can be read from here.
            HistoryStore store(db);
            const ImportOutcome r = importExportFile(file, store);
            QVERIFY2(r.ok, qPrintable(r.error));
            const QList<DrillRow> back = store.allDrills();
            QCOMPARE(back.size(), 2);
            QCOMPARE(back[0].courseStage, 0);
            QCOMPARE(back[1].courseStage, 4);
        }
        // One stage past the end of the course and one below zero. writeExport puts both into the
        // file without complaint, so it is the import that has to refuse them.
        for (int stage : {99, -1}) {
            QList<DrillRow> bad = drills;
            bad[1].courseStage = stage;
            const QString badFile = dir.filePath(QStringLiteral("course%1.json").arg(stage));
            QVERIFY(writeExport(badFile, bad, &error));
            HistoryStore store(dir.filePath(QStringLiteral("bad%1.sqlite").arg(stage)));
            const ImportOutcome r = importExportFile(badFile, store);
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains("course", Qt::CaseInsensitive), qPrintable(r.error));
        }
        // Drill 1 keeps its valid stage 4; the refusal has to come from drill 0, whose type has no
        // stages.
        drills[0].courseStage = 2; // type 1
        QVERIFY(writeExport(file, drills, &error));
        HistoryStore store(dir.filePath("typed.sqlite"));
        QVERIFY(importExportFile(file, store).error.contains("course stage 2"));
    }

    void exportLargerThanARecordFileImportsWithProgress()
    {
        // 9,000 drills of 100 keys: more than the record files' read bound.
        const QString file = dir.filePath("big.json");
        QVERIFY(writeExportOf(file, 9000, 100));
        QCOMPARE_GT(QFileInfo(file).size(), pelko::records::kMaxRecordFileBytes);
        HistoryStore store(dir.filePath("big.sqlite"));
        QList<std::pair<qint64, qint64>> reports;
        // The callback gets the bytes read so far and the size of the file. Returning true lets
        // the import go on.
        const ImportOutcome r = importExportFile(file, store, [&](qint64 done, qint64 total) {
            reports.append({done, total});
            return true;
        });
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.added, 9000);
        QCOMPARE(r.skipped, 0);
        // More than a first and a last report: the file is read in pieces, not in one go.
        QVERIFY(reports.size() > 2);
        for (qsizetype i = 1; i < reports.size(); ++i) {
            // The bytes done may stand still between two reports but not fall back, and the last
            // report below has to reach the full size.
            QVERIFY(reports[i].first >= reports[i - 1].first);
            QCOMPARE(reports[i].second, QFileInfo(file).size());
        }
        QCOMPARE(reports.last().first, QFileInfo(file).size());
        // Closed before the second store opens the database, so that the drills checked below come
        // from the file and not from the first store's connection.
        store.close();
        HistoryStore back(dir.filePath("big.sqlite"));
        QVERIFY(back.open().ok());
        const QList<DrillRow> drills = back.allDrills();
        QCOMPARE(drills.size(), 9000);
        // Each drill of the fixture starts two minutes after the one before, so its place in the
        // list is its number.
        QVERIFY(sameContent(drills.at(4321), drillOf(4321, 100)));
    }

    void cancelOrABadDrillKeepsNothing()
    {
        const QString file = dir.filePath("mid.json");
        QVERIFY(writeExportOf(file, 1200, 20));
        const QString db = dir.filePath("cancel.sqlite");
        {
            HistoryStore store(db);
            int calls = 0;
            // The first call gives 1 < 2 and goes on, the second 2 < 2 and cancels: the import is
            // stopped after it has begun.
            const ImportOutcome r = importExportFile(file, store, [&](qint64, qint64) { return ++calls < 2; });
            QVERIFY(!r.ok);
            QVERIFY(r.cancelled);
            QCOMPARE(r.added, 0);
        }
        // Counted after the block has closed the store. What had been read before the cancel must
        // not be in the database.
        QCOMPARE(storedCount(db), 0);

        // Drill 1000 has one hit more than keystrokes: refused by name, nothing added.
        const QString bad = dir.filePath("bad.json");
        // badAt counts from 0, the message from 1, so 999 is drill 1000. The 999 before it are
        // sound, which makes this a test that they are dropped along with it. The fixture adjusts
        // the rate to the extra hit, so that the count of keystrokes is what does not fit.
        QVERIFY(writeExportOf(bad, 1200, 20, 999));
        {
            HistoryStore store(db);
            const ImportOutcome r = importExportFile(bad, store);
            QVERIFY(!r.ok);
            QVERIFY(!r.cancelled);
            QVERIFY2(r.error.startsWith("drill 1000 (started "), qPrintable(r.error));
            QVERIFY2(r.error.contains("20 keystrokes for 21 hits and 0 misses"), qPrintable(r.error));
        }
        QCOMPARE(storedCount(db), 0);

        // The same file whole goes in, and a second time adds nothing.
        HistoryStore store(db);
        QCOMPARE(importExportFile(file, store).added, 1200);
        // Drills already stored are skipped without an error: an import that adds nothing is still
        // ok.
        const ImportOutcome again = importExportFile(file, store);
        QVERIFY(again.ok);
        QCOMPARE(again.added, 0);
        QCOMPARE(again.skipped, 1200);
    }

    void filesThatAreNoExportAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("over the bound") << "sparse+1" << "more than an import takes (4 GiB)";
        // Exactly at the bound the size is accepted, and the content, nothing but zero bytes, is
        // what gets the file refused.
        QTest::newRow("at the bound") << "sparse" << "not a JSON file";
        QTest::newRow("FIFO") << "fifo" << "not a regular file";
        QTest::newRow("folder") << "folder" << "not a regular file";
        QTest::newRow("missing") << "missing" << "no such file";
    }
    void filesThatAreNoExportAreRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString path = dir.filePath(kind + ".json");
        if (kind.startsWith("sparse")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // resize sets the length without writing 4 GiB of data. Some file systems cannot hold
            // a file that long, hence the skip.
            if (!f.resize(kMaxImportBytes + (kind.endsWith("+1") ? 1 : 0)))
                QSKIP("this file system holds no sparse file of 4 GiB");
        } else if (kind == "fifo") {
            PELKO_MAKE_FIFO_OR_SKIP(path);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        }
        const QString db = dir.filePath(kind + ".sqlite");
        HistoryStore store(db);
        QElapsedTimer t;
        t.start();
        const ImportOutcome r = importExportFile(path, store);
        // Two seconds are too short for reading 4 GiB through, and a wait on the FIFO, which has
        // no writer, would not end at all. The refusal has to come from the kind of file, its size
        // or its first bytes.
        QCOMPARE_LT(t.elapsed(), 2000);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        // The history is not even made for a file that is no export.
        QVERIFY(!QFile::exists(db));
        // Clears the large file away before the next row. It does not remove the folder of the
        // "folder" row, which is left to the temporary directory.
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(TestHistoryImport)
#include "tst_history_import.moc"
