#include "settings/CSetDlg.h"

#include "platform/companion_window.h"
#include "platform/commands.h"
#include "platform/dialogtemplate.h"
#include "platform/drill_types.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>

#include <array>

using namespace pelko;

namespace {

// Template 132: the caption, the dialog font and the OK button. The button lies
// outside the window's client area and has no handler; it only holds the focus that
// the eleven buttons (reached by clicks only) do not take from the keyboard.
const DialogTemplate &panelTemplate()
{
    static const DialogTemplate t{QT_TRANSLATE_NOOP("DialogTemplate", "設定"), 255, 195, "ＭＳ Ｐゴシック", 9,
                                  {
                                      {Ctl::DefPushButton, 1, "OK", 90, 150, 6, 6},
                                  }};
    return t;
}

struct GroupBox
{
    const char *title;
    int left, top, right, bottom; // client pixels, around the radio buttons of the group
};

constexpr std::array<GroupBox, 2> kGroups{{
    {QT_TRANSLATE_NOOP("DialogTemplate", "時間設定"), 0, 0, 200, 106},
    {QT_TRANSLATE_NOOP("DialogTemplate", "タイプ設定"), 205, 0, 320, 106},
}};

struct ButtonDef
{
    int id;
    const char *text;
    int left, top, right, bottom; // client pixels; right and bottom exclusive
    bool radio;
};

// In creation order.
constexpr std::array<ButtonDef, 11> kButtons{{
    {cmd::Beginner, QT_TRANSLATE_NOOP("DialogTemplate", "ビギナー    (６０秒）"), 10, 20, 190, 40, true},
    {cmd::Amateur, QT_TRANSLATE_NOOP("DialogTemplate", "アマチュア (４０秒)"), 10, 40, 190, 60, true},
    {cmd::Pro, QT_TRANSLATE_NOOP("DialogTemplate", "プロ         (２０秒)"), 10, 60, 190, 80, true},
    {cmd::Practice, QT_TRANSLATE_NOOP("DialogTemplate", "練習         (無制限)"), 10, 80, 190, 100, true},
    {cmd::Random, QT_TRANSLATE_NOOP("DialogTemplate", "ランダム"), 220, 20, 310, 40, true},
    {cmd::WordPro, QT_TRANSLATE_NOOP("DialogTemplate", "ワープロ"), 220, 40, 310, 60, true},
    {cmd::Suuji, QT_TRANSLATE_NOOP("DialogTemplate", "数字"), 220, 60, 310, 80, true},
    {cmd::Kana, QT_TRANSLATE_NOOP("DialogTemplate", "かな"), 220, 80, 310, 100, true},
    {cmd::BGM, QT_TRANSLATE_NOOP("DialogTemplate", "効果音の　ＯＮ／ＯＦＦ"), 10, 110, 310, 130, false},
    {cmd::BlindMaster, QT_TRANSLATE_NOOP("DialogTemplate", "ブラインドマスター！"), 10, 130, 310, 150, false},
    {cmd::MultiUser, QT_TRANSLATE_NOOP("DialogTemplate", "マルチユーザー"), 10, 150, 310, 170, false},
}};

// A radio button or check box whose check state changes only when the program sets
// it: a click just reports itself, and the view's handler shows the new state.
template <class Base>
class PlainButton : public Base
{
public:
    using Base::Base;

protected:
    void nextCheckState() override {}
};

} // namespace

// The panel's window: the buttons pass their clicks on to the owner's actions, Space
// starts a drill in the owner, Enter, Esc and F1 are swallowed.
class CSetDlg::Window : public CompanionWindow
{
public:
    explicit Window(QWidget *owner) : CompanionWindow(owner, Companion::SetDlg, QString(), cmd::SetDlg)
    {
        setObjectName(QStringLiteral("CSetDlg"));
        buildDialog(this, panelTemplate());
        // The buttons use the platform's control font, like the rest of the desktop.
        setFont(QApplication::font());
        for (const GroupBox &g : kGroups) {
            auto *box = new QGroupBox(templateText(g.title), this);
            box->setGeometry(g.left, g.top, g.right - g.left, g.bottom - g.top);
        }
        for (const ButtonDef &s : kButtons) {
            const QString text = templateText(s.text);
            QAbstractButton *b = s.radio ? static_cast<QAbstractButton *>(new PlainButton<QRadioButton>(text, this))
                                         : new PlainButton<QCheckBox>(text, this);
            if (auto *r = qobject_cast<QRadioButton *>(b))
                r->setAutoExclusive(false); // the groups are set one button at a time
            b->setObjectName(QStringLiteral("btn%1").arg(s.id));
            b->setGeometry(s.left, s.top, s.right - s.left, s.bottom - s.top);
            b->setFocusPolicy(Qt::ClickFocus);
            const int id = s.id;
            connect(b, &QAbstractButton::clicked, this, [this, id] {
                if (QWidget *o = parentWidget())
                    sendCommand(o, id);
            });
            m_Buttons[id] = b;
        }
        setFixedSize(CSetDlg::kWidth, CSetDlg::kHeight);
        installEventFilter(this);
        for (QWidget *w : findChildren<QWidget *>())
            w->installEventFilter(this);
    }

    QAbstractButton *button(int id) const { return m_Buttons.value(id); }
    QList<QAbstractButton *> buttons() const { return m_Buttons.values(); }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Space is used up too: it never clicks the focused button.
        if (e->type() == QEvent::KeyPress && handleCompanionKey(static_cast<QKeyEvent *>(e)))
            return true;
        return QDialog::eventFilter(watched, e);
    }

private:
    QHash<int, QAbstractButton *> m_Buttons;
};

CSetDlg::CSetDlg() = default;

CSetDlg::~CSetDlg()
{
    // The frame's panel has lost its window with the frame's close; a window still
    // alive here (a panel of a test, or an owner that never closed) goes with it.
    if (m_Window && QCoreApplication::instance())
        delete m_Window.data();
}

CSetDlg::Window *CSetDlg::win() const { return static_cast<Window *>(m_Window.data()); }

bool CSetDlg::Create(QWidget *owner)
{
    if (m_Window)
        return false;
    auto *w = new Window(owner);
    w->move(450, 0); // the creator moves it to the saved position right afterwards
    m_Window = w;
    return true;
}

void CSetDlg::ShowWindow()
{
    if (!m_Window)
        return;
    m_Window->show();
    m_Window->raise();
}

void CSetDlg::DestroyWindow()
{
    if (m_Window)
        delete m_Window.data(); // the window saves its position on the way
}

bool CSetDlg::IsWindow() const { return !m_Window.isNull(); }

QWidget *CSetDlg::window() const { return m_Window.data(); }

void CSetDlg::MoveToSavedPosition()
{
    if (!m_Window)
        return;
    m_Window->setFixedSize(kWidth, kHeight);
    win()->moveToSavedPosition();
}

QAbstractButton *CSetDlg::button(int id) const
{
    const Window *w = win();
    return w ? w->button(id) : nullptr;
}

void CSetDlg::UpdateButtons()
{
    const Window *w = win();
    if (!w)
        return;
    auto setGroup = [w](int flag, const std::array<int, 4> &ids) {
        if (flag < 1 || flag > 4)
            return; // an unknown value leaves the group as it is
        for (int i = 0; i < 4; ++i)
            w->button(ids[i])->setChecked(i + 1 == flag);
    };
    const PanelFlags f = Flags();
    setGroup(f.time, {cmd::Beginner, cmd::Amateur, cmd::Pro, cmd::Practice});
    setGroup(f.type, {cmd::Random, cmd::WordPro, cmd::Kana, cmd::Suuji});
    if (f.type == kRomajiType) // no button of its own here: none of the four is on
        for (int id : {cmd::Random, cmd::WordPro, cmd::Kana, cmd::Suuji})
            w->button(id)->setChecked(false);
    w->button(cmd::BGM)->setChecked(f.bgm != 0);
    w->button(cmd::BlindMaster)->setChecked(f.mode != 0);
    w->button(cmd::MultiUser)->setChecked(f.always != 0);
}

void CSetDlg::setButtonsEnabled(bool on)
{
    if (const Window *w = win())
        for (QAbstractButton *b : w->buttons())
            b->setEnabled(on);
}

void CSetDlg::DisableButtons() { setButtonsEnabled(false); }

void CSetDlg::EnableButtons() { setButtonsEnabled(true); }
