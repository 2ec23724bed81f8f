#include "stats/import_progress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

namespace pelko::stats {

using pelko::history::HistoryStore;
using pelko::history::ImportOutcome;

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("pelko::stats", text); // the context lupdate gives these tr() calls
}

constexpr int kSteps = 1000;

} // namespace

ImportOutcome importWithProgress(QWidget *parent, const QString &file, const QString &dbPath)
{
    // Shared with the worker: how far it got (in kSteps) and whether to stop.
    struct Shared
    {
        std::atomic<int> step{0};
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
    };
    auto shared = std::make_shared<Shared>();
    QProgressDialog box(tr("履歴を取り込んでいます…"), tr("キャンセル"), 0, kSteps, parent);
    box.setWindowTitle(tr("インポート"));
    box.setWindowModality(Qt::WindowModal);
    box.setMinimumDuration(300);
    box.setAutoClose(false);
    box.setAutoReset(false);
    box.setValue(0);

    QEventLoop loop;
    QObject::connect(&box, &QProgressDialog::canceled, &box, [shared] { shared->cancel = true; });
    // The box follows the worker's figure a few times a second.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &box, [&box, &loop, shared] {
        if (shared->done)
            loop.quit();
        else if (!shared->cancel)
            box.setValue(shared->step.load());
    });
    timer.start(50);
    ImportOutcome result;
    // The SQL driver is looked up here, on the window's thread: the lookup matches
    // plugin file names with a regular expression, and a worker thread that has
    // used one crashed at times as it ended in the Windows build (in the regular
    // expressions' per-thread clean-up).
    QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
    std::thread worker([&result, file, dbPath, shared] {
        HistoryStore store(dbPath);
        result = pelko::history::importExportFile(file, store, [shared](qint64 done, qint64 total) {
            shared->step = total > 0 ? int(done * kSteps / total) : 0;
            return !shared->cancel.load();
        });
        shared->done = true;
    });
    loop.exec();
    worker.join();
    timer.stop();
    box.reset();
    return result;
}

QString importMessage(const ImportOutcome &o)
{
    if (o.cancelled)
        return tr("取り込みをやめました。履歴は元のままです。");
    if (!o.ok)
        return o.error;
    return tr("%1回分を取り込み、%2回分はすでにありました。").arg(o.added).arg(o.skipped);
}

} // namespace pelko::stats
