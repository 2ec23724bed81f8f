// The end of a drill, at its last key or its last tick: the drill is kept at
// once (its figures, the records, the log and the history), and only then do
// the boxes tell it, in their usual order.
#include "view/CPelkoView.h"

#include "drill/drill_sources.h"
#include "platform/messagebox.h"
#include "records/record_messages.h"
#include "reports/CResultDlg.h"
#include "view/kept_drill.h"

#include <QTimer>
#include <cstdlib>

using namespace pelko;

CPelkoViewKeptDrill CPelkoView::KeepDrill()
{
    CPelkoViewKeptDrill kept;
    m_Source->finished(*m_Drill, m_State);
    UpdateTitle(); // an own text's drilled position moved on
    const DrillCounts c = m_Drill->counts();
    m_State.m_HitCount += c.hits;
    m_State.m_MissCount += c.misses;
    m_State.m_ElapsedTime = m_Drill->elapsed();
    m_State.m_HitRate = hitRate(m_State.m_HitCount, m_State.m_ElapsedTime);

    double *best = m_State.best(m_State.m_TypeFlug);
    QByteArray *bestText = m_State.bestStr(m_State.m_TypeFlug);
    RecordList *list = m_State.pastList(m_State.m_TypeFlug);
    if (!best || !bestText || !list) {
        kept.unexpected = true;
        return kept;
    }
    // A course drill goes to the romaji records and log, but a stage's easy
    // drill does not stand as the best romaji drill.
    kept.previousBest = *best;
    kept.newBest = m_Source->courseStage() == 0 && m_State.m_HitRate > *best;
    if (kept.newBest) {
        *best = m_State.m_HitRate;
        *bestText = formatLf(m_State.m_HitRate);
    }
    appendPastRecord(*list, formatLf(m_State.m_HitRate), m_State.m_MaxLogSize);
    // The history's row is kept beside it before the log, and taken into the
    // history after it, so the history never puts the log at risk.
    const std::optional<history::DrillRow> row = historyTake();
    kept.log = WriteDetailLog();
    // A test's crash point: the program ends here as if killed.
    if (qEnvironmentVariableIsSet("PELKO_TEST_CRASH_AFTER_LOG"))
        std::_Exit(86);
    if (row)
        kept.history = historyKeep(*row);
    return kept;
}

void CPelkoView::TellKeptDrill(const CPelkoViewKeptDrill &kept)
{
    const bool onePage = m_State.m_OneResultFlug == 1;
    if (!onePage)
        ShowResult();
    if (kept.unexpected) {
        showMessage(this, tr("予期せぬエラーです！"));
        showMessage(this, tr("予期せぬエラーです！"));
        return;
    }
    if (kept.newBest && !onePage)
        showMessage(this, tr("最高記録を更新しました"), recordCaption());
    if (kept.log)
        records::reportAppend(this, *kept.log);
    if (!kept.history.ok())
        reportHistoryProblem(int(kept.history.error), kept.history.asidePath, kept.history.message);
    update(statusArea());
    // The course's verdict, or the one-page result; its Enter starts the next drill.
    if (afterFinish(kept.newBest, kept.previousBest))
        QTimer::singleShot(0, this, [this] {
            if (m_State.m_PlayFlug == 0)
                OnStart();
        });
}

void CPelkoView::ShowResult()
{
    CResultDlg dlg(this);
    dlg.SetType(m_State.m_TypeFlug);
    dlg.m_Rate = m_State.m_HitRate;
    dlg.m_Hit = m_State.m_HitCount;
    dlg.m_Miss = m_State.m_MissCount;
    dlg.exec();
}
