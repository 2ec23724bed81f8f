#include "keyboard/CKeyBoardDlg.h"

#include "platform/companion_window.h"
#include "keyboard/keyboard_paint.h"
#include "platform/commands.h"
#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>

using namespace pelko::keyboard;

// The guide's window: paints the board and the lit key from the object's state,
// passes Space on to its owner as the start command and swallows Enter, Esc, F1.
class CKeyBoardDlg::Window : public pelko::CompanionWindow
{
public:
    Window(CKeyBoardDlg *dlg, QWidget *owner)
        : CompanionWindow(owner, pelko::Companion::KeyBoard, QCoreApplication::translate("CKeyBoardDlg", "キーボード"), pelko::cmd::KeyBoardDlg), m_Dlg(dlg)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const int layout = m_Dlg->m_LayoutFlug;
        if (!isValidLayout(layout))
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        paintBoard(p, layout);
        for (const KeyCap &cap : m_Dlg->m_NewCaps)
            paintKeyCap(p, cap, true);
        if (m_Dlg->m_LitCap)
            paintKeyCap(p, *m_Dlg->m_LitCap, true);
        else if (m_Dlg->m_SpaceLit)
            paintSpaceBar(p, spaceBar(layout), true);
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        // Enter, Esc, F1 and Space are handled; no other key reaches the main window from here.
        if (handleCompanionKey(e))
            e->accept();
        else
            e->ignore();
    }

private:
    CKeyBoardDlg *m_Dlg;
};

CKeyBoardDlg::CKeyBoardDlg() = default;

CKeyBoardDlg::~CKeyBoardDlg()
{
    // The frame's guide has lost its window with the frame's close; a window still
    // alive here (a guide of a test, or an owner that never closed) goes with it.
    if (m_Window && QCoreApplication::instance())
        delete m_Window.data();
}

bool CKeyBoardDlg::Create(QWidget *owner)
{
    if (m_Window)
        return false; // one window per guide; the existing one stays as it is
    auto *w = new Window(this, owner);
    m_LitCap.reset();
    m_SpaceLit = false;
    if (const Board *b = board(m_LayoutFlug))
        w->setFixedSize(b->client);
    else
        w->setFixedSize(board(kAlphaBoard)->client);
    m_Window = w;
    return true;
}

void CKeyBoardDlg::ShowWindow()
{
    if (!m_Window)
        return;
    m_Window->show();
    m_Window->raise();
}

void CKeyBoardDlg::DestroyWindow()
{
    if (!m_Window)
        return;
    delete m_Window.data(); // the window saves its position on the way
    m_LitCap.reset();
    m_SpaceLit = false;
}

bool CKeyBoardDlg::IsWindow() const { return !m_Window.isNull(); }

QWidget *CKeyBoardDlg::window() const { return m_Window.data(); }

void CKeyBoardDlg::MoveToSavedPosition()
{
    if (m_Window)
        static_cast<Window *>(m_Window.data())->moveToSavedPosition();
}

bool CKeyBoardDlg::SetLayout(int layout)
{
    if (!isValidLayout(layout))
        return false;
    if (layout != m_LayoutFlug) {
        // A lit key belongs to the board it was lit on.
        m_LitCap.reset();
        m_SpaceLit = false;
    }
    m_LayoutFlug = layout;
    findNewCaps();
    return true;
}

void CKeyBoardDlg::LightNewKeys(const QByteArray &keys)
{
    m_NewKeys = keys;
    findNewCaps();
    update();
}

void CKeyBoardDlg::findNewCaps()
{
    m_NewCaps.clear();
    // The letters board shows capitals; a key it lacks lights nothing.
    if (m_LayoutFlug == kAlphaBoard)
        for (char c : m_NewKeys)
            if (const auto cap = keyFor(KeyKind::Alpha, (unsigned char)(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)))
                m_NewCaps.push_back(*cap);
}

void CKeyBoardDlg::DrawKeyBoard()
{
    if (!m_Window)
        return;
    const Board *b = board(m_LayoutFlug);
    if (!b) {
        pelko::showMessage(m_Window, QCoreApplication::translate("CKeyBoardDlg", "予期せぬエラーです！"));
        return;
    }
    m_Window->setFixedSize(b->client);
    m_Window->update();
}

void CKeyBoardDlg::update()
{
    if (m_Window)
        m_Window->update();
}

void CKeyBoardDlg::setLit(const std::optional<KeyCap> &cap, bool space)
{
    if (!m_Window || (m_LitCap == cap && m_SpaceLit == space))
        return;
    // Only the key put back and the key lit repaint, not the board.
    QRegion dirty = litArea();
    m_LitCap = cap;
    m_SpaceLit = space;
    dirty += litArea();
    m_Window->update(dirty);
}

QRect CKeyBoardDlg::litArea() const
{
    if (m_LitCap)
        return keyCapArea(*m_LitCap);
    if (m_SpaceLit)
        return spaceBarArea(spaceBar(m_LayoutFlug));
    return {};
}

void CKeyBoardDlg::LightAlphaKey(unsigned char c)
{
    if (const auto cap = keyFor(KeyKind::Alpha, c))
        setLit(cap, false);
}

void CKeyBoardDlg::LightKanaKey(unsigned char c)
{
    if (const auto cap = keyFor(KeyKind::Kana, c))
        setLit(cap, false);
}

void CKeyBoardDlg::LightSuujiKey(unsigned char c)
{
    if (const auto cap = keyFor(KeyKind::Suuji, c))
        setLit(cap, false);
}

void CKeyBoardDlg::LightSpaceKey() { setLit(std::nullopt, true); }

// Restoring puts the key back to the board's own look, but only the key that is lit.
void CKeyBoardDlg::RestoreAlphaKey(unsigned char c)
{
    const auto cap = keyFor(KeyKind::Alpha, c);
    if (cap && m_LitCap && m_LitCap->rect == cap->rect)
        setLit(std::nullopt, false);
}

void CKeyBoardDlg::RestoreKanaKey(unsigned char c)
{
    const auto cap = keyFor(KeyKind::Kana, c);
    if (cap && m_LitCap && m_LitCap->rect == cap->rect)
        setLit(std::nullopt, false);
}

void CKeyBoardDlg::RestoreSuujiKey(unsigned char c)
{
    const auto cap = keyFor(KeyKind::Suuji, c);
    if (cap && m_LitCap && m_LitCap->rect == cap->rect)
        setLit(std::nullopt, false);
}

void CKeyBoardDlg::RestoreSpaceKey()
{
    if (m_SpaceLit)
        setLit(std::nullopt, false);
}

void CKeyBoardDlg::RestoreLitKey() { setLit(std::nullopt, false); }
