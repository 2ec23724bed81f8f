// The view's record operations: paths, the log of a finished drill, the records
// and settings read at start-up and the settings written at exit. The record
// files take the plain parts of the state (records, Set.dat values, the drill).
#include "view/CPelkoView.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "records/detail_record.h"
#include "records/record_files.h"
#include "records/record_messages.h"

#include <QHash>

#include <functional>
#include <thread>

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
        pelko::showMessage(this, tr("予期せぬエラーです！"));
}

void CPelkoView::AppendDetailLog()
{
    if (const auto outcome = WriteDetailLog())
        pelko::records::reportAppend(this, *outcome);
}

std::optional<pelko::records::AppendOutcome> CPelkoView::WriteDetailLog()
{
    finishLoadRecords();
    // With no drill (never after a finish) the record is that of an empty drill of the type.
    pelko::DrillLog empty;
    empty.type = m_State.m_TypeFlug;
    const pelko::DrillLog log = m_Drill ? m_Drill->log() : empty;
    const QString name = pelko::logFileName(log.type);
    if (name.isEmpty()) {
        // No log for this type: the conversion reports it, nothing is written.
        pelko::DrillBytes typed{};
        ConvertInput(log.typed, typed);
        return std::nullopt;
    }
    const auto d = pelko::records::finishedDrillOf(log, m_State.m_MaxLogSize);
    return pelko::records::appendDetailLogFile(d, m_State, GetLogPath(name));
}

struct CPelkoView::RecordsLoad
{
    std::function<void()> work; // reads the logs into `records` and `outcomes`
    std::thread worker;         // runs `work` once started
    bool started = false;
    pelko::RecordSet records;
    QList<pelko::records::LoadOutcome> outcomes;
};

void CPelkoView::RecordsLoadDeleter::operator()(RecordsLoad *load) const
{
    if (load->worker.joinable())
        load->worker.join();
    delete load;
}

void CPelkoView::LoadRecords()
{
    beginLoadRecords();
    finishLoadRecords();
}

void CPelkoView::beginLoadRecords()
{
    finishLoadRecords();
    m_State.m_ElapsedTime = 0;
    // The worker fills a copy of the records and touches nothing of the view;
    // the paths are made here, from the user folder of this thread.
    std::unique_ptr<RecordsLoad, RecordsLoadDeleter> load(new RecordsLoad);
    load->records = m_State;
    QHash<QString, QString> paths;
    for (int type = 1; type <= pelko::kDrillTypes; ++type)
        paths.insert(pelko::logFileName(type), GetLogPath(pelko::logFileName(type)));
    RecordsLoad *l = load.get();
    l->work = [l, paths] {
        l->outcomes = pelko::records::loadRecords(l->records, [&paths](const QString &name) { return paths.value(name); });
    };
    m_RecordsLoad = std::move(load);
}

void CPelkoView::startLoadingRecords()
{
    RecordsLoad *l = m_RecordsLoad.get();
    if (!l || l->started)
        return;
    l->started = true;
    try {
        // Done, it hands the records to the view's thread. The view joins the
        // worker before it goes, and a call posted to it then is dropped.
        l->worker = std::thread([l, this] {
            l->work();
            QMetaObject::invokeMethod(this, [this] { finishLoadRecords(); }, Qt::QueuedConnection);
        });
    } catch (...) {
        finishLoadRecords(); // no thread to be had: read them here
    }
}

void CPelkoView::finishLoadRecords()
{
    if (!m_RecordsLoad)
        return;
    const std::unique_ptr<RecordsLoad, RecordsLoadDeleter> load = std::move(m_RecordsLoad);
    if (load->worker.joinable())
        load->worker.join();
    else
        load->work();
    static_cast<pelko::RecordSet &>(m_State) = std::move(load->records);
    for (const auto &o : load->outcomes)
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
