#include "reports/CResultDlg.h"

#include "drill/PelkoState.h"
#include "drill/drill_rules.h"
#include "platform/dialogtemplate.h"

#include <QCoreApplication>
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>

using namespace pelko;

namespace {

constexpr unsigned kReadEdit = st::ReadOnly | st::Center | st::NoBorder | st::Uppercase;

const DialogTemplate &resultTemplate()
{
    static const DialogTemplate t{
        QT_TRANSLATE_NOOP("DialogTemplate", "成績"), 123, 89, "ＭＳ Ｐゴシック", 9,
        {
            {Ctl::DefPushButton, 1, "OK", 35, 70, 47, 14},
            {Ctl::CText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "Ｈｉｔ！！"), 20, 25, 25, 10, st::VCenter},
            {Ctl::LText, -1, "/100", 70, 25, 20, 10, st::VCenter},
            {Ctl::CText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "１秒あたり"), 15, 55, 30, 10, st::VCenter},
            {Ctl::Edit, 1003, "", 45, 55, 25, 12, kReadEdit},
            {Ctl::Edit, 1005, "", 50, 25, 10, 12, kReadEdit},
            {Ctl::CText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "Ｍｉｓｓ．．"), 20, 40, 25, 10, st::VCenter},
            {Ctl::Edit, 1007, "", 50, 40, 10, 10, kReadEdit},
            {Ctl::LText, -1, "/100", 70, 40, 20, 10, st::VCenter},
            {Ctl::LText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "発"), 85, 55, 10, 10},
            {Ctl::LText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "発"), 95, 40, 10, 10},
            {Ctl::LText, -1, QT_TRANSLATE_NOOP("DialogTemplate", "発"), 95, 25, 10, 10},
            {Ctl::Edit, 1009, "", 10, 5, 95, 15, st::ReadOnly | st::Center | st::Raised | st::NoTabStop},
        }};
    return t;
}

} // namespace

CResultDlg::CResultDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CResultDlg"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    const BuiltDialog b = buildDialog(this, resultTemplate());
    if (auto *ok = qobject_cast<QPushButton *>(b.control(1)))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString CResultDlg::typeText() const { return typeCaption(m_Type); }
QString CResultDlg::rateText() const { return format15g(m_Rate); }
QString CResultDlg::hitText() const { return QString::number(m_Hit); }
QString CResultDlg::missText() const { return QString::number(m_Miss); }

void CResultDlg::OnInitDialog()
{
    auto set = [this](int id, const QString &text) {
        auto *e = findChild<QLineEdit *>(QStringLiteral("ctl%1").arg(id));
        if (!e)
            return;
        e->setText(text);
        e->setCursorPosition(0); // a long rate shows its first digits
        e->setToolTip(text);
        // The number boxes are narrow for this font: widen them about their centre
        // so "100" shows whole (there is room on both sides).
        if (id == 1005 || id == 1007) {
            const int need = e->fontMetrics().horizontalAdvance(text) + 8;
            if (need > e->width()) {
                QRect r = e->geometry();
                r.adjust(-(need - r.width()) / 2, 0, (need - r.width() + 1) / 2, 0);
                e->setGeometry(r);
            }
        }
    };
    set(1005, hitText());
    set(1007, missText());
    set(1003, rateText());
    set(1009, typeText());
    // The romaji drill counts keystrokes, not the 100 cells: its counts stand alone.
    if (m_Type == pelko::kRomajiType)
        for (QLabel *l : findChildren<QLabel *>())
            if (l->text() == QLatin1String("/100"))
                l->hide();
    fitRateRow();
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("ctl1")))
        ok->setFocus();
}

void CResultDlg::fitRateRow()
{
    // The rate is written in full (up to 15 digits) and "１秒あたり" at its own
    // width: the caption grows to the left, the box to the right, "発" moves along,
    // and the dialog widens (everything kept centred) only as far as they need.
    auto *rate = findChild<QLineEdit *>(QStringLiteral("ctl1003"));
    if (!rate)
        return;
    QRect box = rate->geometry();
    QLabel *caption = nullptr;
    QLabel *unit = nullptr;
    for (QLabel *l : findChildren<QLabel *>()) {
        if (qAbs(l->geometry().center().y() - box.center().y()) > box.height())
            continue;
        (l->geometry().center().x() < box.left() ? caption : unit) = l;
    }
    constexpr int kGap = 3;
    if (caption) {
        caption->setFont(font()); // its own width, not squeezed
        QRect c = caption->geometry();
        const int need = caption->sizeHint().width();
        if (need > c.width())
            c.setLeft(std::max(kGap, c.right() + 1 - need));
        c.setWidth(std::max(c.width(), need));
        caption->setGeometry(c);
        box.moveLeft(std::max(box.left(), c.right() + 1 + kGap));
    }
    box.setWidth(std::max(box.width(), rate->fontMetrics().horizontalAdvance(rate->text()) + 8));
    rate->setGeometry(box);
    if (unit)
        unit->move(std::max(unit->x(), box.right() + 1 + kGap), unit->y());
    int right = 0;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        right = std::max(right, w->geometry().right() + 1);
    const int grow = right + kGap - width();
    if (grow <= 0)
        return;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != rate && w != unit && w != caption) // the rate row sets the width; the rest stays centred
            w->move(w->x() + grow / 2, w->y());
    setFixedWidth(width() + grow);
}

int CResultDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}
