// The view's drill history: every drill that reaches its log is written to
// "history.sqlite" in the user folder with its keystrokes, after the log; a
// failure of the database is told once per run and never stops a drill. Also
// the statistics window over that history and the weak-key mode, whose drills
// are drawn with weights from the last 30 days of the history.
#include "view/CPelkoView.h"
#include "view/view_history.h"

#include "drill/drill_rules.h"
#include "drill/drill_sources.h"
#include "history/course_progress.h"
#include "history/history_export.h"
#include "history/history_import.h"
#include "history/weak_key_stats.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "records/record_files.h"
#include "stats/CStatsDlg.h"
#include "stats/import_progress.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>
#include <limits>

using namespace pelko;
using namespace pelko::history;

namespace {

qint64 nowUtcMs() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

QString CPelkoView::historyProblemText(const QString &path, int error, const QString &asidePath,
                                       const QString &message)
{
    const QString shown = QDir::toNativeSeparators(path);
    QString text;
    switch (StoreError(error)) {
    case StoreError::Damaged:
        text = tr("履歴ファイル「%1」は壊れていて読み込めませんでした。\n").arg(shown);
        if (!asidePath.isEmpty())
            text += tr("このファイルは「%1」という名前で同じフォルダに残し、履歴は新しく始めます。\n")
                        .arg(QFileInfo(asidePath).fileName());
        else
            text += tr("別の名前に変えることもできなかったため、このファイルはそのままにしてあります。\n");
        break;
    case StoreError::Locked:
        text = tr("履歴ファイル「%1」はほかのプログラムが使っているため、書き込めませんでした。\n").arg(shown);
        break;
    case StoreError::DiskFull:
        text = tr("ディスクがいっぱいのため、履歴ファイル「%1」に書き込めませんでした。\n").arg(shown);
        break;
    case StoreError::ReadOnly:
        text = tr("履歴ファイル「%1」は書き込みが許されていないため、書き込めませんでした。\n").arg(shown);
        break;
    case StoreError::None:
    case StoreError::Failed:
        text = tr("履歴ファイル「%1」を使えませんでした。\n").arg(shown);
        break;
    }
    if (!message.isEmpty() && StoreError(error) != StoreError::Damaged)
        text += tr("（%1）\n").arg(message);
    text += tr("練習と記録ファイルはいつもどおり続けられます。");
    return text;
}

void CPelkoView::SetUpHistory()
{
    m_History->store = std::make_unique<HistoryStore>(GetLogPath(HistoryStore::fileName()));
    m_History->reported = false;
}

QString CPelkoView::historyPath() const
{
    return m_History->store ? m_History->store->path() : QString();
}

void CPelkoView::reportHistoryProblem(int error, const QString &asidePath, const QString &message)
{
    if (m_History->reported)
        return;
    m_History->reported = true;
    showMessage(this, historyProblemText(historyPath(), error, asidePath, message));
}

StoreResult CPelkoView::historyOpenResult()
{
    HistoryStore *store = m_History->store.get();
    if (!store) {
        StoreResult none;
        none.error = StoreError::Failed;
        return none;
    }
    if (store->isOpen())
        return StoreResult();
    // An older history gets its per-key figures built on the first open, which
    // takes a while for a long one: a progress window after half a second.
    QProgressDialog progress(tr("履歴を新しい形式に移しています…"), QString(), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    store->setUpgradeProgress([&progress](qint64 done, qint64 total) {
        progress.setMaximum(int(std::min<qint64>(total, std::numeric_limits<int>::max())));
        progress.setValue(int(std::min<qint64>(done, std::numeric_limits<int>::max())));
    });
    const StoreResult r = store->open();
    store->setUpgradeProgress({});
    return r;
}

bool CPelkoView::openHistory()
{
    const StoreResult r = historyOpenResult();
    if (!r.ok())
        reportHistoryProblem(int(r.error), r.asidePath, r.message);
    return m_History->store && m_History->store->isOpen();
}

QString CPelkoView::pendingHistoryPath() const
{
    return GetLogPath(QStringLiteral("history-pending.json"));
}

void CPelkoView::TakePendingHistory()
{
    m_History->openAtStart = false;
    // Without a drill left over, the history waits until something needs it.
    const QString pending = pendingHistoryPath();
    if (!QFileInfo::exists(pending) || !openHistory())
        return;
    // Drills already in the history are skipped; one the history refuses can
    // never be taken and goes too. A history that could not write keeps it.
    const ImportOutcome o = importExportFile(pending, *m_History->store);
    if (o.ok || m_History->store->isOpen())
        QFile::remove(pending);
}

// --- the drill under way -----------------------------------------------------------

void CPelkoView::historyStart()
{
    m_History->recorder.start(nowUtcMs());
}

void CPelkoView::historyKey(const DrillKeystroke &k)
{
    m_History->recorder.key(k.cell, QString(k.asked), QString(k.shown), QString(k.typed));
}

const QList<KeystrokeRow> &CPelkoView::drillKeys() const
{
    return m_History->recorder.keys();
}

void CPelkoView::historyCancel()
{
    m_History->recorder.cancel();
}

std::optional<DrillRow> CPelkoView::historyTake()
{
    if (!m_History->recorder.active())
        return std::nullopt;
    DrillRow row = m_History->recorder.finish(nowUtcMs(), m_State, m_Source->weakKeys());
    row.courseStage = m_Source->courseStage();
    if (!m_History->store)
        return std::nullopt; // no history for this view
    // Together with any drill an earlier run left for the history. Not kept when
    // the folder cannot take it: the drill then goes on as before.
    QList<DrillRow> pending;
    const QString path = pendingHistoryPath();
    QFile old(path);
    if (old.open(QIODevice::ReadOnly)) {
        const ImportData data = parseHistoryJson(old.readAll());
        if (data.ok)
            pending = data.drills;
    }
    m_History->olderPending = !pending.isEmpty();
    pending.append(row);
    QString error;
    writeExport(path, pending, &error);
    return row;
}

StoreResult CPelkoView::historyKeep(const DrillRow &row)
{
    // A damaged file is set aside by the open, and the drill goes to the new one;
    // the first problem is the one told.
    StoreResult r = historyOpenResult();
    HistoryStore *store = m_History->store.get();
    if (store && store->isOpen()) {
        const StoreResult added = store->addDrill(row);
        if (r.ok())
            r = added;
    }
    // Drills an earlier run left are taken with it (this one is skipped as there).
    if (r.ok() && m_History->olderPending)
        importExportFile(pendingHistoryPath(), *m_History->store);
    // Only a run that ends before this point leaves the file: a history that
    // cannot write is told, and the drill is not kept for it, as before.
    QFile::remove(pendingHistoryPath());
    return r;
}

// --- the weak-key mode ---------------------------------------------------------------

std::vector<pelko::KeyStat> CPelkoView::weakStatsFor(int type)
{
    if (!openHistory())
        return {};
    const qint64 now = nowUtcMs();
    StoreResult r;
    // From the stored per-key figures: no keystroke is read.
    const QList<history::KeyStat> figures = m_History->store->keyStats(type, Period::Last30Days, now, &r);
    if (!r.ok()) {
        reportHistoryProblem(int(r.error), r.asidePath, r.message);
        return {};
    }
    return weakKeyStats(figures);
}

QList<history::KeyStat> CPelkoView::weakestKeysFor(int type)
{
    if (!openHistory())
        return {};
    StoreResult r;
    // The stored figures of the last 30 days: no keystroke is read.
    const QList<history::KeyStat> figures = m_History->store->keyStats(type, Period::Last30Days, nowUtcMs(), &r);
    if (!r.ok())
        return {};
    return weakestKeys(figures);
}

// --- the course ------------------------------------------------------------------------

void CPelkoView::refreshCourseProgress()
{
    QList<DrillRow> rows;
    // No history yet: no stage passed, and none is made for reading nothing.
    const QString path = historyPath();
    const bool none = !path.isEmpty() && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink()
                      && !(m_History->store && m_History->store->isOpen());
    if (!none && openHistory()) {
        StoreResult r;
        rows = m_History->store->drills(kRomajiType, Period::All, nowUtcMs(), false, &r);
    }
    m_CourseProgress = history::courseProgress(rows);
    // A stage kept in the profile that this history has not opened is left.
    if (m_State.m_CourseStage != 0 && !m_CourseProgress.unlocked(m_State.m_CourseStage))
        m_State.m_CourseStage = 0;
}

void CPelkoView::OnWeakKeys()
{
    if (m_State.m_PlayFlug != 0)
        return;
    m_State.m_WeakKeysFlug = m_State.m_WeakKeysFlug == 1 ? 0 : 1;
    // Exclusive with ブラインドマスター.
    if (m_State.m_WeakKeysFlug == 1)
        m_State.m_ModeFlug = 0;
    emit flagsChanged();
}

// --- the statistics window -----------------------------------------------------------

void CPelkoView::OnStats()
{
    if (m_State.m_PlayFlug)
        return;
    openHistory();
    HistoryStore *store = m_History->store.get();
    const QString path = historyPath();
    // A history that is there but cannot be read is said so, never shown as an
    // empty window.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        HistoryStore probe(path);
        if (const StoreResult r = probe.openReadOnly(); !r.ok()) {
            showMessage(this, tr("履歴ファイル「%1」を読み込めないため、統計を表示できません。\n（%2）")
                                  .arg(QDir::toNativeSeparators(path), r.message));
            return;
        }
    }
    // Each read opens its own connection, so the window may read on any thread.
    CStatsDlg::Source source;
    if (store && store->isOpen())
        source = [path](int type, Period period) {
            HistoryStore reader(path);
            if (!reader.openReadOnly().ok())
                return StatsInput();
            return reader.statsInput(type, period, nowUtcMs());
        };
    CStatsDlg dlg(source, this);
    dlg.setBackgroundLoading(true);
    if (store && store->isOpen())
        dlg.setCourseSource([path] {
            HistoryStore reader(path);
            if (!reader.open().ok())
                return history::courseProgress({});
            return history::courseProgress(reader.drills(kRomajiType, Period::All, nowUtcMs(), false));
        });
    dlg.setUserName(m_State.m_UserNameStr);
    dlg.setType(m_State.m_TypeFlug);
    if (store && store->isOpen()) {
        dlg.setExportAction([store](const QString &file, QString *error) {
            StoreResult r;
            const QList<DrillRow> drills = store->allDrills(&r);
            if (!r.ok()) {
                *error = r.message;
                return false;
            }
            return writeExport(file, drills, error);
        });
        // Read and stored on a worker thread under a progress box; the window answers.
        dlg.setImportAction([path, &dlg](const QString &file, QString *message) {
            const ImportOutcome r = stats::importWithProgress(&dlg, file, path);
            *message = stats::importMessage(r);
            return r.ok;
        });
    }
    dlg.exec();
    // An import may have brought course drills.
    refreshCourseProgress();
    emit flagsChanged();
}
