#pragma once
// "ミスタイプ詳細": the rate and the mistype lines of one past drill, read from
// its type's log once per opening; "前へ" and "次へ" page through the drills
// without reading the file again.
#include "drill/PelkoState.h"
#include "records/log_file.h"
#include "reports/misstype_text.h"

#include <QDialog>
#include <QList>
#include <QString>

class QPlainTextEdit;
class QPushButton;

class CMissTypeDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPrevId = 32789;
    static constexpr int kNextId = 32787;

    explicit CMissTypeDlg(QWidget *parent = nullptr);

    // Reads the log and shows record m_LogIndex, then runs the dialog.
    int exec() override;

    // Set by the opener.
    int m_LogType = 1;
    int m_LogCount = 0;
    int m_LogIndex = 0;
    QString m_LogUserStr;
    // Read from the log.
    QList<pelko::records::DetailRecord> m_DetailLog;
    pelko::RecordList m_RateLog;
    QByteArray m_RateBestStr;
    pelko::misstype::LogState m_LogState = pelko::misstype::LogState::Absent;
    // The text shown, lines ended by CR LF.
    QString m_DetailText;

    void OnInitDialog();
    void ReadDetailLog();
    void ShowRecord();
    void OnPrev();
    void OnNext();
    QString Caption() const;

    QPushButton *prevButton() const { return m_PrevBtn; }
    QPushButton *nextButton() const { return m_NextBtn; }
    QPlainTextEdit *detailEdit() const { return m_DetailEdit; }

private:
    void showPage();

    QPlainTextEdit *m_DetailEdit = nullptr;
    QPushButton *m_PrevBtn = nullptr;
    QPushButton *m_NextBtn = nullptr;
};

// The mistype viewer of a graph: keeps what the opener sets and the last index
// shown; every opening builds the window anew from these.
class CMissTypeViewer
{
public:
    int m_LogType = 1;
    int m_LogCount = 0;
    int m_LogIndex = 0;
    QString m_LogUserStr;

    // Shows the viewer modally over `parent`; returns the dialog's result.
    int DoModal(QWidget *parent = nullptr);
    // The window while it is open, else nullptr.
    CMissTypeDlg *window() const { return m_Window; }

private:
    CMissTypeDlg *m_Window = nullptr;
};
