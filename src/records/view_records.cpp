// The view's record operations: paths, the log of a finished drill, the records
// and settings read at start-up and the settings written at exit.
#include "drill/CPelkoView.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "records/detail_record.h"
#include "records/record_files.h"
#include "records/record_messages.h"

namespace {
const QString kSetFileName = QStringLiteral("Set.dat");
}

QString CPelkoView::GetLogPath(const QString &fileName) const
{
    return pelko::userFilePath(m_UserNameStr, fileName);
}

bool CPelkoView::FileExists(const QString &path) { return pelko::pathExists(path); }

void CPelkoView::ConvertInput(const pelko::DrillBytes &src, pelko::DrillBytes &dst)
{
    if (!pelko::records::convertInput(m_TypeFlug, src, dst))
        pelko::showMessage(this, QStringLiteral("予期せぬエラーです！"));
}

void CPelkoView::AppendDetailLog()
{
    const QString name = pelko::logFileName(m_TypeFlug);
    if (name.isEmpty()) {
        // No log for this type: the conversion reports it, nothing is written.
        pelko::DrillBytes typed{};
        ConvertInput(m_Input, typed);
        return;
    }
    const auto outcome = pelko::records::appendDetailLogFile(*this, GetLogPath(name));
    pelko::records::reportAppend(this, outcome);
}

void CPelkoView::LoadRecords()
{
    const auto outcomes = pelko::records::loadRecords(
        *this, [this](const QString &name) { return GetLogPath(name); });
    for (const auto &o : outcomes)
        pelko::records::reportDamagedAtLoad(this, o);
}

void CPelkoView::LoadSetFile()
{
    const auto outcome = pelko::records::loadSetFileChecked(*this, GetLogPath(kSetFileName));
    pelko::records::reportDamagedAtLoad(this, outcome);
}

void CPelkoView::SaveSetFile()
{
    // Written at exit like the profile; a folder that cannot take it is not
    // reported (the profile holds the same values). The old file stays whole.
    pelko::records::saveSetFile(*this, GetLogPath(kSetFileName));
}
