// The view's record operations: paths, the log of a finished drill, the records
// and settings read at start-up and the settings written at exit. The record
// files take the plain parts of the state (records, Set.dat values, the drill).
#include "view/CPelkoView.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "records/detail_record.h"
#include "records/record_files.h"
#include "records/record_messages.h"
#include "records/romaji_record.h"

namespace {
const QString kSetFileName = QStringLiteral("Set.dat");
}

QString CPelkoView::GetLogPath(const QString &fileName) const
{
    return pelko::userFilePath(m_State.m_UserNameStr, fileName);
}

bool CPelkoView::FileExists(const QString &path) { return pelko::pathExists(path); }

void CPelkoView::ConvertInput(const pelko::DrillBytes &src, pelko::DrillBytes &dst)
{
    if (!pelko::records::convertInput(m_State.m_TypeFlug, src, dst))
        pelko::showMessage(this, QStringLiteral("予期せぬエラーです！"));
}

void CPelkoView::AppendDetailLog()
{
    const QString name = pelko::logFileName(m_State.m_TypeFlug);
    if (name.isEmpty()) {
        // No log for this type: the conversion reports it, nothing is written.
        pelko::DrillBytes typed{};
        ConvertInput(m_State.m_Input, typed);
        return;
    }
    pelko::records::FinishedDrill d;
    d.type = m_State.m_TypeFlug;
    d.maxLogSize = m_State.m_MaxLogSize;
    d.question = m_State.m_Question;
    d.display = m_State.m_Display;
    d.input = m_State.m_Input;
    if (m_State.m_TypeFlug == pelko::kRomajiType)
        d.record = pelko::records::buildRomajiRecord(m_State.m_Romaji.missList);
    const auto outcome = pelko::records::appendDetailLogFile(d, m_State, GetLogPath(name));
    pelko::records::reportAppend(this, outcome);
}

void CPelkoView::LoadRecords()
{
    m_State.m_ElapsedTime = 0;
    const auto outcomes = pelko::records::loadRecords(
        m_State, [this](const QString &name) { return GetLogPath(name); });
    for (const auto &o : outcomes)
        pelko::records::reportDamagedAtLoad(this, o);
}

void CPelkoView::LoadSetFile()
{
    const auto outcome = pelko::records::loadSetFileChecked(m_State, GetLogPath(kSetFileName));
    pelko::records::reportDamagedAtLoad(this, outcome);
    pelko::deriveCaptions(m_State);
}

void CPelkoView::SaveSetFile()
{
    // Written at exit like the profile; a folder that cannot take it is not
    // reported (the profile holds the same values). The old file stays whole.
    pelko::records::saveSetFile(m_State, GetLogPath(kSetFileName));
}
