// An import from the statistics window: a progress box that moves, a window
// that goes on answering meanwhile, and a cancel that keeps nothing.
#include "stats/import_progress.h"
#include "history/export_fixture.h"

#include <QProgressDialog>
#include <algorithm>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace pelko::history;

class TestImportProgress : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Written once by initTestCase() and then read by both import tests.
    QString file;

    // Opens the database afresh and counts what it holds. -1 means it did not open, so a failure
    // is not taken for an empty store.
    static qint64 stored(const QString &db)
    {
        HistoryStore s(db);
        return s.open().ok() ? s.allDrills().size() : -1;
    }

private slots:
    void initTestCase()
    {
        file = dir.filePath("many.json");
        QVERIFY(export_fixture::writeExportOf(file, 4000, 100));
    }

    void progressMovesAndTheWindowAnswers()
    {
        QWidget window;
        window.show();
        // A tick of the window's own event loop every 10 ms while the import runs.
        int ticks = 0;
        // The import call returns only with its outcome, so these timers can fire in the meantime
        // only if events are handled inside it.
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(10);
        QList<int> values;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            // The box belongs to the import call, so it is looked up under the window at each tick
            // and skipped while there is none or it is not shown.
            if (auto *box = window.findChild<QProgressDialog *>(); box && box->isVisible())
                values.append(box->value());
        });
        watch.start(20);
        const QString db = dir.filePath("a.sqlite");
        const ImportOutcome r = pelko::stats::importWithProgress(&window, file, db);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.added, 4000);
        QCOMPARE(pelko::stats::importMessage(r), QStringLiteral("4000回分を取り込み、0回分はすでにありました。"));
        QCOMPARE(stored(db), 4000);
        // More than 20 ticks of 10 ms need an import of over 0.2 s, which is why the file is made
        // with 4000 drills.
        QVERIFY2(ticks > 20, qPrintable(QString::number(ticks)));
        QVERIFY(!values.isEmpty());
        // The samples may repeat but must not go back, and the last one must have left 0.
        QVERIFY(std::is_sorted(values.begin(), values.end()));
        QVERIFY(values.last() > 0);
    }

    void cancelKeepsNothing()
    {
        QWidget window;
        window.show();
        QTimer press;
        connect(&press, &QTimer::timeout, [&] {
            auto *box = window.findChild<QProgressDialog *>();
            if (!box || !box->isVisible())
                return;
            if (auto *cancel = box->findChild<QPushButton *>()) {
                // Stopped before the click, so no later tick can press the button again.
                press.stop();
                cancel->click();
            }
        });
        press.start(20);
        // A database of its own: the 4000 drills of the other test would hide whether the cancel
        // kept anything.
        const QString db = dir.filePath("b.sqlite");
        const ImportOutcome r = pelko::stats::importWithProgress(&window, file, db);
        QVERIFY(!r.ok);
        QVERIFY(r.cancelled);
        QCOMPARE(pelko::stats::importMessage(r), QStringLiteral("取り込みをやめました。履歴は元のままです。"));
        // 0 and not -1: the store still opens after the cancel, and it is empty.
        QCOMPARE(stored(db), 0);
    }
};

QTEST_MAIN(TestImportProgress)
#include "tst_import_progress.moc"
