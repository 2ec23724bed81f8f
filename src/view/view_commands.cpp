// The view's handlers of the menu commands and of the settings panel's buttons
// (both carry the same command ids), and their check marks. Each change of a flag
// is announced (flagsChanged) so that the panel shows it.
#include "view/CPelkoView.h"
#include "platform/commands.h"

using namespace pelko;

namespace {

// On/off commands: 1 becomes 0, any other value becomes 1.
int toggled(int flag) { return flag == 1 ? 0 : 1; }

// The drill type each type command chooses (0: not a type command).
int typeOfCommand(int id)
{
    switch (id) {
    case cmd::Random: return 1;
    case cmd::WordPro: return 2;
    case cmd::Kana: return 3;
    case cmd::Suuji: return 4;
    case cmd::Romaji: return kRomajiType;
    }
    return 0;
}

} // namespace

// Drill type command, refused while a drill runs. The guide switches its board
// before the panel and the title follow.
void CPelkoView::setDrillType(int type)
{
    if (m_State.m_PlayFlug != 0)
        return;
    m_State.m_TypeStr = typeCaption(type);
    m_State.m_TypeFlug = type;
    // A type chosen from the menu leaves the course.
    if (m_State.m_CourseStage != 0) {
        showNewKeys(false);
        m_State.m_CourseStage = 0;
    }
    OnSetLayout();
    emit flagsChanged();
    UpdateTitle();
}

// Time level command, refused while a drill runs.
void CPelkoView::setTimeLevel(int level)
{
    if (m_State.m_PlayFlug != 0)
        return;
    m_State.m_TimeLimit = timeLimitOf(level);
    m_State.m_TimeStr = timeCaption(level);
    m_State.m_TimeFlug = level;
    emit flagsChanged();
    UpdateTitle();
}

// --- drill type and time level -------------------------------------------------

void CPelkoView::OnRandom() { setDrillType(typeOfCommand(cmd::Random)); }
void CPelkoView::OnWordPro() { setDrillType(typeOfCommand(cmd::WordPro)); }
void CPelkoView::OnKana() { setDrillType(typeOfCommand(cmd::Kana)); }
void CPelkoView::OnSuuji() { setDrillType(typeOfCommand(cmd::Suuji)); }
void CPelkoView::OnRomaji() { setDrillType(typeOfCommand(cmd::Romaji)); }

void CPelkoView::OnBeginner() { setTimeLevel(1); }
void CPelkoView::OnAmateur() { setTimeLevel(2); }
void CPelkoView::OnPro() { setTimeLevel(3); }
void CPelkoView::OnPractice() { setTimeLevel(4); }

// --- switches -------------------------------------------------------------------

void CPelkoView::OnBGM()
{
    if (m_State.m_PlayFlug != 0)
        return;
    m_State.m_BGMFlug = toggled(m_State.m_BGMFlug);
    emit flagsChanged();
}

void CPelkoView::OnBlindMaster()
{
    if (m_State.m_PlayFlug != 0)
        return;
    m_State.m_ModeFlug = toggled(m_State.m_ModeFlug);
    // Exclusive with the weak-key mode.
    if (m_State.m_ModeFlug == 1)
        m_State.m_WeakKeysFlug = 0;
    emit flagsChanged();
}

void CPelkoView::OnMultiUser()
{
    // Takes effect at the next start only, so it is allowed during a drill.
    m_State.m_AlwaysFlug = toggled(m_State.m_AlwaysFlug);
    emit flagsChanged();
}

// --- check marks and dispatch ---------------------------------------------------

bool CPelkoView::IsCommandChecked(int id) const
{
    switch (id) {
    case cmd::Random:
    case cmd::WordPro:
    case cmd::Kana:
    case cmd::Suuji:
    case cmd::Romaji: return m_State.m_TypeFlug == typeOfCommand(id);
    case cmd::WordMode: return m_State.m_WordFlug == 1;
    case cmd::OpenText: return !m_State.m_TextKana.isEmpty();
    case cmd::Beginner: return m_State.m_TimeFlug == 1;
    case cmd::Amateur: return m_State.m_TimeFlug == 2;
    case cmd::Pro: return m_State.m_TimeFlug == 3;
    case cmd::Practice: return m_State.m_TimeFlug == 4;
    case cmd::BGM: return m_State.m_BGMFlug != 0;
    case cmd::BlindMaster: return m_State.m_ModeFlug != 0;
    case cmd::WeakKeys: return m_State.m_WeakKeysFlug != 0;
    case cmd::MultiUser: return m_State.m_AlwaysFlug != 0;
    case cmd::SetDlg: return m_State.m_SetDlgFlug == 1;
    case cmd::KeyBoardDlg: return m_State.m_KeyBoardDlgFlug == 1;
    case cmd::RomajiGuide: return m_State.m_RomajiGuideFlug == 1;
    case cmd::OneResult: return m_State.m_OneResultFlug == 1;
    }
    if (id >= cmd::CourseStageFirst && id <= cmd::CourseStageLast)
        return m_State.m_CourseStage == id - cmd::CourseStageFirst + 1;
    return false;
}

bool CPelkoView::OnCommand(int id)
{
    finishLoadRecords(); // commands show, change or delete records
    switch (id) {
    case cmd::Start: OnStart(); return true;
    case cmd::Stop: OnStop(); return true;
    case cmd::Record: OnRecord(); return true;
    case cmd::Stats: OnStats(); return true;
    case cmd::WeakKeys: OnWeakKeys(); return true;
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
    case cmd::Romaji: OnRomaji(); return true;
    case cmd::WordMode: OnWordMode(); return true;
    case cmd::OpenText: OnOpenText(); return true;
    case cmd::CloseText: OnCloseText(); return true;
    case cmd::RomajiGuide: OnRomajiGuide(); return true;
    case cmd::OneResult: OnOneResult(); return true;
    }
    if (id >= cmd::CourseStageFirst && id <= cmd::CourseStageLast) {
        OnCourseStage(id - cmd::CourseStageFirst + 1);
        return true;
    }
    return false;
}
