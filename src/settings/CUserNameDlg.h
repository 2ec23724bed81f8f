#pragma once
// "ユーザー名の設定": asks for the user name at start-up.
#include <QDialog>

class QCheckBox;
class QLineEdit;

class CUserNameDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CUserNameDlg(QWidget *parent = nullptr);

    QString m_NameStr;
    int m_AlwaysCheck = 0;

    int exec() override;
    // The OK button and Enter in the name field: accepts only a usable name.
    void OnOK();

    QLineEdit *nameEdit() const { return m_NameEdit; }
    QCheckBox *alwaysBox() const { return m_AlwaysBtn; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void OnInitDialog();
    QCheckBox *m_AlwaysBtn = nullptr;
    QLineEdit *m_NameEdit = nullptr;
    // 1 until the first show has put the focus into the name field.
    int m_NameFocusFlug = 1;
};
