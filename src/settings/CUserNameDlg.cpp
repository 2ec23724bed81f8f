/*
 * Asks for a user name and whether to keep using it, and ends only with a name that checkUserName
 * accepts or with a close from the window manager. The caller fills m_NameStr and m_AlwaysCheck
 * before exec(), which copies them into the controls; OnOK copies the controls back. The two
 * fields are results only when exec() returned nonzero.
 */
#include "settings/CUserNameDlg.h"

#include "platform/dialogtemplate.h"
#include "platform/messagebox.h"
#include "settings/user_name_rules.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace pelko;

namespace {
const DialogTemplate &nameTemplate()
{
    // The ids 1, 1019 and 1020 are the keys the constructor looks its controls up by, so both
    // places must change together.
    static const DialogTemplate t{QT_TRANSLATE_NOOP("DialogTemplate", "ユーザー名の設定"), 134, 39, "ＭＳ Ｐゴシック", 9,
                                  {
                                      {Ctl::DefPushButton, 1, "OK", 100, 5, 30, 30},
                                      {Ctl::Edit, 1019, "", 5, 5, 85, 15},
                                      {Ctl::CheckBox, 1020, QT_TRANSLATE_NOOP("DialogTemplate", "常にこのユーザー名を使う"), 5, 25, 90, 10},
                                  }};
    return t;
}
} // namespace

CUserNameDlg::CUserNameDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CUserNameDlg"));
    // Caption only: no close box, the dialog ends through OK.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const BuiltDialog b = buildDialog(this, nameTemplate());
    m_NameEdit = qobject_cast<QLineEdit *>(b.control(1019));
    m_AlwaysBtn = qobject_cast<QCheckBox *>(b.control(1020));
    if (auto *ok = qobject_cast<QPushButton *>(b.control(1))) {
        // With both settings off, QDialog finds no button to press on Enter. Enter then reaches
        // OnOK only through returnPressed of the name field.
        ok->setAutoDefault(false);
        ok->setDefault(false);
        connect(ok, &QPushButton::clicked, this, &CUserNameDlg::OnOK);
    }
    connect(m_NameEdit, &QLineEdit::returnPressed, this, &CUserNameDlg::OnOK);
}

void CUserNameDlg::OnInitDialog()
{
    m_NameEdit->setText(m_NameStr);
    m_AlwaysBtn->setChecked(m_AlwaysCheck != 0);
}

int CUserNameDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CUserNameDlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_NameFocusFlug == 1) {
        m_NameEdit->setFocus();
        m_NameEdit->selectAll();
        m_NameFocusFlug = 0;
    }
}

void CUserNameDlg::OnOK()
{
    // Both fields are overwritten before the check, so they hold the rejected input while the
    // dialog stays open.
    m_NameStr = m_NameEdit->text();
    m_AlwaysCheck = m_AlwaysBtn->isChecked() ? 1 : 0;
    const NameCheck c = checkUserName(m_NameStr);
    if (c == NameCheck::Ok) {
        accept();
        return;
    }
    showMessage(this, nameCheckMessage(c));
    // An empty field has nothing to select for retyping.
    if (c != NameCheck::Empty) {
        m_NameEdit->setFocus();
        m_NameEdit->selectAll();
    }
}

void CUserNameDlg::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_F1:
        e->accept(); // Enter outside the name field, Esc and F1 do nothing
        return;
    }
    QDialog::keyPressEvent(e);
}

void CUserNameDlg::closeEvent(QCloseEvent *e)
{
    // A close from the window manager ends the dialog with the zero result.
    e->accept();
    reject();
}
