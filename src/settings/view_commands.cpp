// The view's handlers of the menu commands and of the settings panel's buttons
// (both carry the same command ids), and their check marks.
#include "drill/CPelkoView.h"
#include "keyboard/CKeyBoardDlg.h"
#include "platform/commands.h"
#include "settings/CSetDlg.h"

using namespace pelko;

namespace {

// On/off commands: 1 becomes 0, any other value becomes 1.
int toggled(int flag) { return flag == 1 ? 0 : 1; }

// Drill type command, refused while a drill runs. The guide switches its board
// before the panel and the title follow.
void setDrillType(CPelkoView &v, int type)
{
    if (v.m_PlayFlug != 0)
        return;
    v.m_TypeStr = typeCaption(type);
    v.m_TypeFlug = type;
    v.OnSetLayout();
    g_SetDlg.SetTypeFlug(v.m_TypeFlug);
    if (v.m_SetDlgFlug == 1)
        g_SetDlg.UpdateButtons();
    v.UpdateTitle();
}

// Time level command, refused while a drill runs.
void setTimeLevel(CPelkoView &v, int level)
{
    if (v.m_PlayFlug != 0)
        return;
    v.m_TimeLimit = timeLimitOf(level);
    v.m_TimeStr = timeCaption(level);
    v.m_TimeFlug = level;
    g_SetDlg.SetTimeFlug(level);
    if (v.m_SetDlgFlug == 1)
        g_SetDlg.UpdateButtons();
    v.UpdateTitle();
}

} // namespace

// --- drill type and time level -------------------------------------------------

void CPelkoView::OnRandom() { setDrillType(*this, 1); }
void CPelkoView::OnWordPro() { setDrillType(*this, 2); }
void CPelkoView::OnKana() { setDrillType(*this, 3); }
void CPelkoView::OnSuuji() { setDrillType(*this, 4); }

void CPelkoView::OnBeginner() { setTimeLevel(*this, 1); }
void CPelkoView::OnAmateur() { setTimeLevel(*this, 2); }
void CPelkoView::OnPro() { setTimeLevel(*this, 3); }
void CPelkoView::OnPractice() { setTimeLevel(*this, 4); }

// --- switches -------------------------------------------------------------------

void CPelkoView::OnBGM()
{
    if (m_PlayFlug != 0)
        return;
    m_BGMFlug = toggled(m_BGMFlug);
    g_SetDlg.SetBGMFlug(m_BGMFlug);
    if (m_SetDlgFlug == 1)
        g_SetDlg.UpdateButtons();
}

void CPelkoView::OnBlindMaster()
{
    if (m_PlayFlug != 0)
        return;
    m_ModeFlug = toggled(m_ModeFlug);
    g_SetDlg.SetModeFlug(m_ModeFlug);
    if (m_SetDlgFlug == 1)
        g_SetDlg.UpdateButtons();
}

void CPelkoView::OnMultiUser()
{
    // Takes effect at the next start only, so it is allowed during a drill.
    m_AlwaysFlug = toggled(m_AlwaysFlug);
    g_SetDlg.SetAlwaysFlug(m_AlwaysFlug);
    if (m_SetDlgFlug == 1)
        g_SetDlg.UpdateButtons();
}

// --- companions -----------------------------------------------------------------
// Each command closes its companion when shown, else opens it at its saved place.
// A window that cannot be created leaves the flag as it was.

bool CPelkoView::OpenSetDlg()
{
    if (!g_SetDlg.Create(window()))
        return false;
    g_SetDlg.ShowWindow();
    g_SetDlg.SetTimeFlug(m_TimeFlug);
    g_SetDlg.SetTypeFlug(m_TypeFlug);
    g_SetDlg.SetBGMFlug(m_BGMFlug);
    g_SetDlg.SetModeFlug(m_ModeFlug);
    g_SetDlg.SetAlwaysFlug(m_AlwaysFlug);
    g_SetDlg.MoveToSavedPosition();
    g_SetDlg.UpdateButtons();
    return true;
}

bool CPelkoView::OpenKeyBoardDlg()
{
    if (!g_KeyBoardDlg.Create(window()))
        return false;
    g_KeyBoardDlg.ShowWindow();
    OnSetLayout(); // the board of the current drill type
    g_KeyBoardDlg.MoveToSavedPosition();
    return true;
}

void CPelkoView::OnSetDlg()
{
    if (m_PlayFlug != 0)
        return;
    if (m_SetDlgFlug == 1) {
        g_SetDlg.DestroyWindow();
        m_SetDlgFlug = 0;
        return;
    }
    if (OpenSetDlg())
        m_SetDlgFlug = 1;
}

void CPelkoView::OnKeyBoardDlg()
{
    if (m_PlayFlug != 0)
        return;
    if (m_KeyBoardDlgFlug == 1) {
        g_KeyBoardDlg.DestroyWindow();
        m_KeyBoardDlgFlug = 0;
        return;
    }
    // The flag is set first: the layout step draws the guide only while it is on.
    m_KeyBoardDlgFlug = 1;
    if (!OpenKeyBoardDlg())
        m_KeyBoardDlgFlug = 0;
}

// --- check marks and dispatch ---------------------------------------------------

bool CPelkoView::IsCommandChecked(int id) const
{
    switch (id) {
    case cmd::Random: return m_TypeFlug == 1;
    case cmd::WordPro: return m_TypeFlug == 2;
    case cmd::Kana: return m_TypeFlug == 3;
    case cmd::Suuji: return m_TypeFlug == 4;
    case cmd::Beginner: return m_TimeFlug == 1;
    case cmd::Amateur: return m_TimeFlug == 2;
    case cmd::Pro: return m_TimeFlug == 3;
    case cmd::Practice: return m_TimeFlug == 4;
    case cmd::BGM: return m_BGMFlug != 0;
    case cmd::BlindMaster: return m_ModeFlug != 0;
    case cmd::MultiUser: return m_AlwaysFlug != 0;
    case cmd::SetDlg: return m_SetDlgFlug == 1;
    case cmd::KeyBoardDlg: return m_KeyBoardDlgFlug == 1;
    }
    return false;
}

bool CPelkoView::OnCommand(int id)
{
    switch (id) {
    case cmd::Start: OnStart(); return true;
    case cmd::Stop: OnStop(); return true;
    case cmd::Record: OnRecord(); return true;
    case cmd::Random: OnRandom(); return true;
    case cmd::WordPro: OnWordPro(); return true;
    case cmd::Kana: OnKana(); return true;
    case cmd::Suuji: OnSuuji(); return true;
    case cmd::Beginner: OnBeginner(); return true;
    case cmd::Amateur: OnAmateur(); return true;
    case cmd::Pro: OnPro(); return true;
    case cmd::Practice: OnPractice(); return true;
    case cmd::BGM: OnBGM(); return true;
    case cmd::BlindMaster: OnBlindMaster(); return true;
    case cmd::MultiUser: OnMultiUser(); return true;
    case cmd::SetDlg: OnSetDlg(); return true;
    case cmd::KeyBoardDlg: OnKeyBoardDlg(); return true;
    }
    return false;
}
