#pragma once
// "成績": the result of one drill (type caption, hits, misses, hits per second).
#include "platform/drill_types.h"

#include <QDialog>

class CResultDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CResultDlg(QWidget *parent = nullptr);

    void SetType(int type) { m_Type = (type >= 1 && type <= pelko::kDrillTypes) ? type : 1; }
    int exec() override;

    int m_Type = 1;
    double m_Rate = 0.0;
    int m_Hit = 0;
    int m_Miss = 0;

    // Texts the dialog shows (filled by OnInitDialog).
    QString typeText() const;
    QString rateText() const;
    QString hitText() const;
    QString missText() const;

private:
    void OnInitDialog();
    void fitRateRow();
};
