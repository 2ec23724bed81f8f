/*
 * Turns a template of controls, measured in dialog units, into child widgets of a dialog. The font
 * is settled first, because the base units come from its pixel size and every rectangle is then
 * scaled by them. The controls are made in template order, and the widget made just before is
 * remembered so that an up-down control can attach to it and take part of its width. After that
 * the arrow buttons and the Up and Down keys in the edit share one path, which reads the edit's
 * text afresh and writes the stepped number back.
 */
#include "platform/dialogtemplate.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pelko {

// The half em is rounded up: a 12 pixel font gives units of 6 by 12, a 13 pixel font 7 by 13.
QSize dialogBaseUnits(const QFont &font)
{
    // A Japanese dialog font is laid out on its character cell: one em high and
    // half an em (the half-width character) wide. The IPA substitutes have wider
    // Latin glyphs than the faces the layouts were drawn with, so the cell, not the
    // glyphs, gives the units.
    int px = font.pixelSize();
    // A font sized in points reports -1 here, so its measured height stands in.
    if (px <= 0)
        px = QFontMetrics(font).height();
    return QSize((px + 1) / 2, px);
}

// Adding half the divisor rounds the pixel size to the nearest: 10 points give (960 + 36) / 72 =
// 13, 11 points give 15. The floor of 1 is there because Qt accepts only pixel sizes above zero.
QFont dialogFont(const DialogTemplate &t)
{
    registerFontSubstitutions();
    QFont f(resolveFace(QString::fromUtf8(t.face)));
    // Point sizes are meant at 96 dots per inch.
    f.setPixelSize(qMax(1, (t.pointSize * 96 + 36) / 72));
    return f;
}

// Scales the edges and takes the size from their difference, so controls that touch in the
// template still touch in pixels. With a base width of 7, x 1 and width 1 span pixels 2 to 4, and
// x 2 and width 1 span 4 to 5: the widths differ, but no gap opens.
QRect dluToPixels(const QSize &bu, const QRect &d)
{
    // Integer division drops towards zero, so the rounding term takes the sign of the value. With
    // a base width of 6, 1 gives 8 / 4 = 2 and -1 gives -8 / 4 = -2.
    auto mx = [&](int v) { return (v * bu.width() + (v >= 0 ? 2 : -2)) / 4; };
    auto my = [&](int v) { return (v * bu.height() + (v >= 0 ? 4 : -4)) / 8; };
    const int l = mx(d.x()), t = my(d.y());
    const int r = mx(d.x() + d.width()), b = my(d.y() + d.height());
    return QRect(l, t, r - l, b - t);
}

UpDownCtrl::UpDownCtrl(QLineEdit *buddy, QWidget *parent) : QWidget(parent), m_Buddy(buddy)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The layout stacks from the top, so the up arrow has to be made first.
    for (int dir : {1, -1}) {
        auto *b = new QToolButton(this);
        b->setArrowType(dir > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the focus, and with it the typing, in the edit.
        b->setFocusPolicy(Qt::NoFocus);
        b->setObjectName(dir > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        // With their size hints ignored, the two buttons share whatever height the buddy has.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        connect(b, &QToolButton::clicked, this, [this, dir] { stepBy(dir); });
        box->addWidget(b);
    }
    if (m_Buddy)
        m_Buddy->installEventFilter(this);
}

// Takes the bounds in either order: (100, 1) is kept as 1 to 100. The remembered value is pulled
// into the range, but the text in the edit stays as it is until the next step.
void UpDownCtrl::setRange(int lower, int upper)
{
    m_Lower = qMin(lower, upper);
    m_Upper = qMax(lower, upper);
    m_Pos = qBound(m_Lower, m_Pos, m_Upper);
}

// Clamps twice, before and after the step. In the range 0 to 100, a typed 250 counts as 100, so a
// step down gives 99 and a step up stays at 100. A text that is no number steps from the last
// value instead.
void UpDownCtrl::stepBy(int steps)
{
    if (!m_Buddy)
        return;
    bool ok = false;
    // Read as 64 bits so that a number too large for an int is still clamped to the range rather
    // than rejected.
    const qint64 v = m_Buddy->text().trimmed().toLongLong(&ok);
    if (ok)
        m_Pos = int(std::clamp<qint64>(v, m_Lower, m_Upper));
    // The sum is widened too, as a bound near the limit of int would overflow.
    m_Pos = int(std::clamp<qint64>(qint64(m_Pos) + steps, m_Lower, m_Upper));
    // Setting the text this way emits textChanged but not textEdited.
    m_Buddy->setText(QString::number(m_Pos));
}

// Returning true ends the key press here, so neither the edit nor the dialog acts on it. Other
// keys go through untouched.
bool UpDownCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The IPA faces are a little wider and taller than the faces the templates were
// drawn with. A text that would not fit its box is set a little narrower (never
// below 70 %) instead of being cut, and a label may grow down to the font's height;
// labels take no mouse input, so a grown label never hides a control.
void fitText(QWidget *w, QRect &r, bool checkBox)
{
    // A check box needs its clicks, so it is neither made transparent to the mouse nor allowed to
    // grow.
    if (!checkBox) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        r.setHeight(qMax(r.height(), w->sizeHint().height()));
    }
    const int need = w->sizeHint().width();
    if (need <= r.width() || need <= 0)
        return;
    QFont f = w->font();
    // A text needing 120 pixels in a box of 100 is set at 83 %. One needing 200 would come to 50
    // %, is held at 70 % and is still cut.
    f.setStretch(qMax(70, (100 * r.width()) / need));
    w->setFont(f);
}

} // namespace

QString templateText(const char *text)
{
    return text && *text ? QCoreApplication::translate("DialogTemplate", text) : QString();
}

// The widgets belong to `dialog`, so the pointers returned last only as long as it does. Build
// before the dialog is shown: Qt leaves children added to a visible parent hidden.
BuiltDialog buildDialog(QWidget *dialog, const DialogTemplate &t)
{
    BuiltDialog out;
    const QFont font = dialogFont(t);
    // Set before any control exists, so that the size hints used for fitting below are measured in
    // this font.
    dialog->setFont(font);
    dialog->setWindowTitle(templateText(t.caption));
    out.baseUnits = dialogBaseUnits(font);
    const QRect client = dluToPixels(out.baseUnits, QRect(0, 0, t.w, t.h));
    dialog->setFixedSize(client.size());

    QWidget *previous = nullptr;
    for (const CtlTemplate &c : t.controls) {
        const QString text = templateText(c.text);
        QWidget *w = nullptr;
        switch (c.kind) {
        case Ctl::PushButton:
        case Ctl::DefPushButton: {
            auto *b = new QPushButton(text, dialog);
            if (c.kind == Ctl::DefPushButton)
                b->setDefault(true);
            // Push buttons in a QDialog are auto-default from the start and would take Enter
            // whenever they have the focus. Switching that off leaves Enter to the default button.
            b->setAutoDefault(c.kind == Ctl::DefPushButton);
            w = b;
            break;
        }
        case Ctl::LText:
        case Ctl::RText:
        case Ctl::CText: {
            auto *l = new QLabel(text, dialog);
            Qt::Alignment a = c.kind == Ctl::LText ? Qt::AlignLeft
                              : c.kind == Ctl::RText ? Qt::AlignRight
                                                     : Qt::AlignHCenter;
            a |= (c.style & st::VCenter) ? Qt::AlignVCenter : Qt::AlignTop;
            l->setAlignment(a);
            w = l;
            break;
        }
        case Ctl::Edit:
            if (c.style & st::Multiline) {
                auto *e = new QPlainTextEdit(dialog);
                e->setReadOnly(c.style & st::ReadOnly);
                e->setVerticalScrollBarPolicy((c.style & st::VScroll) ? Qt::ScrollBarAlwaysOn
                                                                      : Qt::ScrollBarAlwaysOff);
                e->setPlainText(text);
                w = e;
            } else {
                auto *e = new QLineEdit(text, dialog);
                e->setReadOnly(c.style & st::ReadOnly);
                if (c.style & st::Center)
                    e->setAlignment(Qt::AlignCenter);
                if (c.style & st::NoBorder) {
                    e->setFrame(false);
                    e->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;}"));
                }
                e->setTextMargins(0, 0, 0, 0);
                w = e;
            }
            break;
        case Ctl::GroupBox:
            w = new QGroupBox(text, dialog);
            break;
        case Ctl::CheckBox:
            w = new QCheckBox(text, dialog);
            break;
        case Ctl::ComboDrop: {
            auto *cb = new QComboBox(dialog);
            cb->setEditable(true);
            // Otherwise Enter in the edit field would add the typed text to the list.
            cb->setInsertPolicy(QComboBox::NoInsert);
            w = cb;
            break;
        }
        case Ctl::UpDown:
            // The cast gives null when the control before is not a single-line edit, and the
            // arrows then do nothing.
            w = new UpDownCtrl(qobject_cast<QLineEdit *>(previous), dialog);
            break;
        case Ctl::WhiteRect: {
            auto *f = new QFrame(dialog);
            f->setAutoFillBackground(true);
            QPalette p = f->palette();
            // Window is the palette role that the automatic background fill paints with.
            p.setColor(QPalette::Window, Qt::white);
            f->setPalette(p);
            if (c.style & st::Sunken)
                f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            w = f;
            break;
        }
        case Ctl::Icon: {
            auto *l = new QLabel(dialog);
            const QIcon icon = QApplication::windowIcon();
            l->setPixmap(icon.pixmap(32, 32));
            w = l;
            break;
        }
        }
        QRect r = dluToPixels(out.baseUnits, QRect(c.x, c.y, c.w, c.h));
        if (c.kind == Ctl::UpDown && previous) {
            // The arrows take the right end of the buddy, which gets narrower.
            QRect buddy = previous->geometry();
            // Only the width of the arrows' own template rectangle counts, and at most half the
            // buddy is taken. A buddy at x 10, 40 wide, with arrows 11 wide ends up covering 10 to
            // 38, and the arrows 39 to 49.
            const int aw = qMin(r.width(), buddy.width() / 2);
            r = QRect(buddy.right() - aw + 1, buddy.top(), aw, buddy.height());
            buddy.setWidth(buddy.width() - aw);
            previous->setGeometry(buddy);
        }
        if (c.kind == Ctl::ComboDrop) {
            // A drop-down's template height is that of its open list; closed it
            // is one line of the font high.
            r.setHeight(qMin(r.height(), w->sizeHint().height()));
        }
        // The pixmap is not scaled with the font, so the box keeps to its pixels as well.
        if (c.kind == Ctl::Icon)
            r.setSize(QSize(32, 32));
        // Has to come before the geometry is set, because it may change the height in `r`.
        if (c.kind == Ctl::LText || c.kind == Ctl::RText || c.kind == Ctl::CText || c.kind == Ctl::CheckBox)
            fitText(w, r, c.kind == Ctl::CheckBox);
        w->setGeometry(r);
        if (c.style & st::NoTabStop)
            w->setFocusPolicy(Qt::NoFocus);
        w->setObjectName(QStringLiteral("ctl%1").arg(c.id));
        // A repeated id keeps only the last widget here, while `all` holds both.
        if (c.id != -1)
            out.byId.insert(c.id, w);
        out.all.append(w);
        previous = w;
    }
    return out;
}

} // namespace pelko
