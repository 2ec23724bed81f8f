// "成績（&C）": the score sheet over the view's records, and what its closing
// does to them (a new limit of past records, or the deletion of the logs).
#include "view/CPelkoView.h"
#include "platform/messagebox.h"
#include "platform/sjis.h"
#include "reports/CRecordDlg.h"
#include "reports/record_sheet.h"

using namespace pelko;

void CPelkoView::OnRecord()
{
    finishLoadRecords();
    if (m_State.m_PlayFlug)
        return;
    const sheet::PathOf pathOf = [this](const QString &name) { return GetLogPath(name); };
    // The logs' miss characters are read when a graph asks for them.
    const sheet::SheetData d = sheet::gatherSheetData(m_State, pathOf, false);

    CRecordDlg dlg(m_State.m_RndLog, m_State.m_WordLog, m_State.m_SuujiLog, m_State.m_KanaLog, m_State.m_RomajiLog, this);
    dlg.m_MissSource = [this, pathOf](int type) { return sheet::missCharsOf(m_State, pathOf, type); };
    dlg.m_RecordUserStr = m_State.m_UserNameStr;
    dlg.m_RndAveStr = fromSjis(d.averages[0]);
    dlg.m_WordAveStr = fromSjis(d.averages[1]);
    dlg.m_KanaAveStr = fromSjis(d.averages[2]);
    dlg.m_SuujiAveStr = fromSjis(d.averages[3]);
    dlg.m_RndBestStr = fromSjis(d.bests[0]);
    dlg.m_WordBestStr = fromSjis(d.bests[1]);
    dlg.m_KanaBestStr = fromSjis(d.bests[2]);
    dlg.m_SuujiBestStr = fromSjis(d.bests[3]);
    dlg.m_RomajiAveStr = fromSjis(d.averages[4]);
    dlg.m_RomajiBestStr = fromSjis(d.bests[4]);
    dlg.m_LogSize = m_State.m_MaxLogSize;

    const int result = dlg.exec();
    if (result == QDialog::Accepted) {
        // The logs keep their records until the next drill of each type.
        sheet::applyLogLimit(m_State, dlg.m_LogSize);
        return;
    }
    if (result != CRecordDlg::DeleteLogs)
        return;
    // Cancel is the default: Enter after "ログの削除" must not wipe the records.
    if (showMessage(this, sheet::deleteQuestion(), appCaption(), MsgButtons::OkCancel, MsgAnswer::Cancel)
        != MsgAnswer::Ok)
        return;
    const QStringList failed = sheet::deleteLogs(pathOf);
    sheet::resetRecords(m_State);
    if (!failed.isEmpty())
        showMessage(this, sheet::deleteFailedText(failed));
}
