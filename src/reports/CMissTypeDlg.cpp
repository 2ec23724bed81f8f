/*
 * Shows one record of a drill log at a time and pages through the records held in memory. exec()
 * fills the window before the modal loop starts: ReadDetailLog() loads the log, ShowRecord() turns
 * the record at m_LogIndex into text, and showPage() puts caption, text and button states into the
 * widgets. Paging moves m_LogIndex and repeats the last two steps, so the opener must have set
 * type, user, count and index before exec(). CMissTypeViewer carries these values in and brings
 * the last index back.
 */
#include "reports/CMissTypeDlg.h"

#include "platform/dialogtemplate.h"
#include "platform/paths.h"
#include "records/record_files.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace pelko;

namespace {

const DialogTemplate &missTypeTemplate()
{
    static const DialogTemplate t{
        QT_TRANSLATE_NOOP("DialogTemplate", "ミスタイプ詳細"), 189, 215, "ＭＳ Ｐゴシック", 9,
        {
            {Ctl::Edit, 1016, "", 5, 10, 180, 185, st::Multiline | st::ReadOnly | st::VScroll},
            {Ctl::DefPushButton, CMissTypeDlg::kPrevId, QT_TRANSLATE_NOOP("DialogTemplate", "前へ"), 15, 200, 50, 14},
            {Ctl::DefPushButton, CMissTypeDlg::kNextId, QT_TRANSLATE_NOOP("DialogTemplate", "次へ"), 70, 200, 50, 14},
            {Ctl::DefPushButton, 1, QT_TRANSLATE_NOOP("DialogTemplate", "閉じる"), 135, 200, 50, 14},
        }};
    return t;
}

} // namespace

CMissTypeDlg::CMissTypeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CMissTypeDlg"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    const BuiltDialog b = buildDialog(this, missTypeTemplate());
    m_DetailEdit = qobject_cast<QPlainTextEdit *>(b.control(1016));
    m_PrevBtn = qobject_cast<QPushButton *>(b.control(kPrevId));
    m_NextBtn = qobject_cast<QPushButton *>(b.control(kNextId));
    if (m_PrevBtn)
        connect(m_PrevBtn, &QPushButton::clicked, this, &CMissTypeDlg::OnPrev);
    if (m_NextBtn)
        connect(m_NextBtn, &QPushButton::clicked, this, &CMissTypeDlg::OnNext);
    if (auto *close = qobject_cast<QPushButton *>(b.control(1))) {
        close->setDefault(true);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
    }
}

QString CMissTypeDlg::Caption() const { return misstype::caption(m_LogUserStr, m_LogCount, m_LogIndex); }

int CMissTypeDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CMissTypeDlg::OnInitDialog()
{
    m_DetailText.clear();
    ReadDetailLog();
    ShowRecord();
    showPage();
}

void CMissTypeDlg::ReadDetailLog()
{
    m_DetailLog.clear();
    m_RateLog.clear();
    // This value stays when the type has no log file name; otherwise the one from the log replaces
    // it below.
    m_RateBestStr = QByteArrayLiteral("0.0");
    const QString name = logFileName(m_LogType);
    if (name.isEmpty()) {
        m_LogState = misstype::LogState::Absent;
        return;
    }
    records::LogFile log;
    const records::FileState state = records::readDetailLog(userFilePath(m_LogUserStr, name), log);
    // What was read intact is shown also from a damaged log.
    m_DetailLog = std::move(log.records);
    m_RateLog = std::move(log.pastList);
    m_RateBestStr = std::move(log.best);
    // Every state other than Read and Absent is shown as Damaged.
    m_LogState = state == records::FileState::Read     ? misstype::LogState::Read
                 : state == records::FileState::Absent ? misstype::LogState::Absent
                                                       : misstype::LogState::Damaged;
}

void CMissTypeDlg::ShowRecord()
{
    m_DetailText = misstype::recordText(m_RateLog, m_DetailLog, m_LogIndex, m_LogState);
}

void CMissTypeDlg::showPage()
{
    setWindowTitle(Caption());
    if (m_DetailEdit) {
        QString shown = m_DetailText;
        // The edit gets LF line ends and no empty last line: "a\r\nb\r\n" is shown as "a\nb". The
        // work is done on a copy, so m_DetailText keeps its CR LF.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (shown.endsWith(u'\n'))
            shown.chop(1);
        m_DetailEdit->setPlainText(shown);
    }
    const misstype::Pager pager = misstype::pagerButtons(m_LogIndex, m_LogCount);
    if (m_PrevBtn)
        m_PrevBtn->setEnabled(pager.prevEnabled);
    if (m_NextBtn)
        m_NextBtn->setEnabled(pager.nextEnabled);
}

void CMissTypeDlg::OnPrev()
{
    if (m_LogIndex <= 0)
        return;
    --m_LogIndex;
    ShowRecord();
    showPage();
}

void CMissTypeDlg::OnNext()
{
    // The limit is the opener's m_LogCount, not the number of records read: with 3 the last index
    // is 2, and with 0 the test is 0 >= -1, so nothing moves.
    if (m_LogIndex >= m_LogCount - 1)
        return;
    ++m_LogIndex;
    ShowRecord();
    showPage();
}

int CMissTypeViewer::DoModal(QWidget *parent)
{
    CMissTypeDlg dlg(parent);
    dlg.m_LogType = m_LogType;
    dlg.m_LogCount = m_LogCount;
    dlg.m_LogIndex = m_LogIndex;
    dlg.m_LogUserStr = m_LogUserStr;
    // Points at a local object, so it must be cleared again before this function returns.
    m_Window = &dlg;
    const int result = dlg.exec();
    m_Window = nullptr;
    // Copied back whatever the result, so the next opening starts at the record last shown.
    m_LogIndex = dlg.m_LogIndex;
    return result;
}
