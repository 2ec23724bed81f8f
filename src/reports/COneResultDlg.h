#pragma once
// The one-page result: the figures of the drill, a new best record and the next
// step, in one dialog. Enter starts the next drill; a second button starts the
// weak-key practice when the next step offers it.
#include "reports/one_result.h"

#include <QDialog>

class QPushButton;

class COneResultDlg : public QDialog
{
    Q_OBJECT
public:
    // exec() results besides Rejected (closed without a choice).
    enum Choice { NextDrill = QDialog::Accepted, WeakKeys = 2 };

    explicit COneResultDlg(const pelko::report::OneResult &result, QWidget *parent = nullptr);

    const pelko::report::OneResultText &text() const { return m_Text; }
    QPushButton *nextButton() const { return m_Next; }
    QPushButton *weakKeysButton() const { return m_WeakKeys; } // null when not offered

private:
    pelko::report::OneResultText m_Text;
    QPushButton *m_Next = nullptr;
    QPushButton *m_WeakKeys = nullptr;
};
