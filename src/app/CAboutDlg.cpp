/*
 * Fills a fixed-size about box from a static template and wires its single push button to accept,
 * so pressing it ends the dialog.
 */
#include "app/CAboutDlg.h"

#include "platform/dialogtemplate.h"

#include <QPushButton>

using namespace pelko;

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // QT_TRANSLATE_NOOP only marks the strings for extraction; the table itself keeps the source
    // text.
    static const DialogTemplate t{
        QT_TRANSLATE_NOOP("DialogTemplate", "指走り！２のバージョン情報"), 194, 55, "ＭＳ Ｐゴシック", 9,
        {
            {Ctl::Icon, -1, "", 12, 16, 21, 20},
            {Ctl::LText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "指走り！２　Ｖｅｒｓｉｏｎ１．２"), 40, 10, 119, 8},
            {Ctl::LText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "制作：Rindel"), 55, 25, 100, 8},
            {Ctl::LText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "連絡先：pelko@example.org"), 75, 40, 110, 8},
            {Ctl::DefPushButton, 1, QT_TRANSLATE_NOOP("DialogTemplate", "閉じる"), 160, 14, 25, 26},
        }};
    const BuiltDialog b = buildDialog(this, t);
    // Id 1 is the closing button in the template; a null cast skips the connection.
    if (auto *ok = qobject_cast<QPushButton *>(b.control(1)))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
