/*
 * Runs a typing drill from the start of the program to the stored result. StartUp settles the user
 * and loads that user's data; it must succeed before ShutDown will save anything. OnStart builds
 * the question, after which key events reach OnChar as single bytes and are collected beside it.
 * The last key or the time limit ends the drill through FinishDrill, which judges the input, shows
 * the result and updates the records, while OnStop drops the drill unjudged. m_PlayFlug tells the
 * handlers whether a drill is running.
 */
#include "drill/CPelkoView.h"

#include "app/CPelkoDoc.h"
#include "app/profile.h"
#include "drill/drill_rules.h"
#include "drill/grid_cache.h"
#include "drill/key_input.h"
#include "keyboard/CKeyBoardDlg.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "reports/CResultDlg.h"
#include "settings/CSetDlg.h"
#include "settings/CUserNameDlg.h"
#include "settings/user_name_rules.h"
#include "sound/CMidiSound.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTimer>

using namespace pelko;

int g_FirstDrawFlug = 1;

namespace {
// Whole seconds: two calls within the same second give the same seed.
std::uint32_t drillSeed() { return std::uint32_t(Clock::nowSeconds()); }
} // namespace

CPelkoView::CPelkoView(CPelkoDoc *doc, QWidget *parent)
    : QWidget(parent), m_pDocument(doc), m_GridCache(std::make_unique<CPelkoViewGridCache>())
{
    setObjectName(QStringLiteral("CPelkoView"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so painting has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Qt may otherwise merge fast keystrokes into one event with several characters, while OnChar
    // takes one byte for each key.
    setAttribute(Qt::WA_KeyCompression, false);
    m_ProgressCtrl = new QProgressBar(this);
    m_ProgressCtrl->setObjectName(QStringLiteral("progress%1").arg(kProgressId));
    m_ProgressCtrl->setTextVisible(false);
    m_ProgressCtrl->setFocusPolicy(Qt::NoFocus);
    m_ProgressCtrl->setRange(0, 100); // the control's default until the first drill
    m_ProgressCtrl->setValue(0);
    ResetDrill();
}

CPelkoView::~CPelkoView()
{
    ShutDown();
}

bool CPelkoView::StartUp()
{
    LoadProfile();
    // A stored name is used without asking only if it can still name a folder.
    const bool ask = m_AlwaysFlug != 1 || checkUserName(m_UserNameStr) != NameCheck::Ok;
    if (ask) {
        CUserNameDlg dlg;
        dlg.m_NameStr = m_UserNameStr;
        dlg.m_AlwaysCheck = m_AlwaysFlug;
        // Leaving here keeps m_StartedUp false, so ShutDown writes neither the profile nor the
        // settings file.
        if (dlg.exec() == 0) {
            showMessage(nullptr, QStringLiteral("予期せぬエラーです！\n終了します！"));
            return false;
        }
        m_UserNameStr = dlg.m_NameStr;
        m_AlwaysFlug = dlg.m_AlwaysCheck;
    }
    const QString folder = userFolder(m_UserNameStr);
    if (!FileExists(folder) && !QDir().mkpath(folder)) {
        showMessage(nullptr, QStringLiteral("予期せぬエラーです！\n終了します！"));
        return false;
    }
    // mkpath is skipped when something of that name already exists, so an ordinary file in the
    // folder's place gets this far and is stopped here.
    if (!QFileInfo(folder).isDir()) {
        showMessage(nullptr, QStringLiteral("予期せぬエラーです！\n終了します！"));
        return false;
    }
    LoadSetFile();
    LoadRecords();
    m_StartedUp = true;
    g_MidiSound.Open();
    UpdateTitle();
    return true;
}

// Saves at most once: the destructor's call does nothing if an earlier one has already done the
// work.
void CPelkoView::ShutDown()
{
    if (m_ShutDownDone || !m_StartedUp)
        return;
    m_ShutDownDone = true;
    m_Timer.stop();
    SaveProfile();
    SaveSetFile();
}

void CPelkoView::ResetDrill()
{
    resetDrill(*this);
}

void CPelkoView::LoadProfile()
{
    const ProfileValues p = profile::load();
    m_KeyBoardDlgFlug = p.keyBoardDlgFlug;
    m_SetDlgFlug = p.setDlgFlug;
    m_TimeFlug = p.timeFlug;
    m_TypeFlug = p.typeFlug;
    m_BGMFlug = p.bgmFlug;
    m_ModeFlug = p.modeFlug;
    m_AlwaysFlug = p.alwaysFlug;
    m_MaxLogSize = p.maxLogSize;
    m_UserNameStr = p.userName;
    deriveCaptions(*this);
}

void CPelkoView::SaveProfile()
{
    // p starts with the defaults, and save writes what it holds. A field left out below would
    // silently put the user's setting back to its default, for example the log size to 20.
    ProfileValues p;
    p.keyBoardDlgFlug = m_KeyBoardDlgFlug;
    p.setDlgFlug = m_SetDlgFlug;
    p.timeFlug = m_TimeFlug;
    p.typeFlug = m_TypeFlug;
    p.bgmFlug = m_BGMFlug;
    p.modeFlug = m_ModeFlug;
    p.alwaysFlug = m_AlwaysFlug;
    p.maxLogSize = m_MaxLogSize;
    p.userName = m_UserNameStr;
    profile::save(p);
}

void CPelkoView::UpdateTitle()
{
    if (m_pDocument)
        m_pDocument->SetTitle(documentTitle(*this));
}

// Types 1 and 2 share layout 0, type 3 takes layout 1 and type 4 layout 2; another type leaves the
// layout alone. The layout is set even while the keyboard guide is off, but drawn only when it is
// on.
void CPelkoView::OnSetLayout()
{
    bool ok = true;
    switch (m_TypeFlug) {
    case 1:
    case 2: ok = g_KeyBoardDlg.SetLayout(0); break;
    case 3: ok = g_KeyBoardDlg.SetLayout(1); break;
    case 4: ok = g_KeyBoardDlg.SetLayout(2); break;
    }
    if (m_KeyBoardDlgFlug == 1)
        g_KeyBoardDlg.DrawKeyBoard();
    if (!ok)
        showMessage(this, QStringLiteral("予期せぬエラーです！"));
}

void CPelkoView::OnFirstDraw()
{
    if (m_KeyBoardDlgFlug == 1)
        OpenKeyBoardDlg();
    if (m_SetDlgFlug == 1)
        OpenSetDlg();
    // The companions stay in front; the keys stay with the main window.
    if (QWidget *f = frameWindow())
        f->activateWindow();
    setFocus();
}

QWidget *CPelkoView::frameWindow() const
{
    return window();
}

// --- running a drill ---------------------------------------------------------

void CPelkoView::OnStart()
{
    if (m_PlayFlug == 1)
        return;
    if (m_BGMFlug == 1)
        drawMelody(drillSeed(), m_Melody);
    ResetDrill();
    ClearDrillArea();

    const BuildResult built = buildDrill(m_TypeFlug, m_ModeFlug, drillSeed(), m_Question, m_Display);
    // The flag, the timer and the buttons are still untouched, so a refused drill leaves the view
    // idle and the next start simply tries again.
    if (built != BuildResult::Ok) {
        showMessage(this, buildRefusalText(built));
        return;
    }

    m_PlayFlug = 1;
    m_FirstDrillStarted = true;
    if (m_SetDlgFlug == 1)
        g_SetDlg.DisableButtons();
    // One tick a second, so m_ElapsedTime counts seconds and a limit of 60 gives a bar from 0 to
    // 60 that moves one step each tick.
    m_Timer.start(1000, this);
    if (m_TimeLimit > 0) {
        m_ProgressCtrl->setRange(0, m_TimeLimit & 0xFFFF);
    } else {
        // No limit: an empty bar (a 0..0 range would show a busy animation here).
        m_ProgressCtrl->setRange(0, 1);
    }
    m_ProgressCtrl->setValue(0);
    DrawDrill(m_Question, m_Display);
    // Keys go to the active window. If a companion was in front, the first keystrokes would miss
    // the view.
    if (QWidget *f = frameWindow(); f && !f->isActiveWindow())
        f->activateWindow();
    setFocus();
}

void CPelkoView::restoreKeyAt(int pos)
{
    guideKey(pos, false);
}

// Lights the guide's key for one position, or puts it back when `light` is false. Positions
// outside the drill and a hidden guide are ignored, so callers need not check. For types 1 and 2
// the question decides whether it is the space bar, while the letter key comes from m_Display.
void CPelkoView::guideKey(int pos, bool light)
{
    if (m_KeyBoardDlgFlug != 1 || pos < 0 || pos >= kDrillLength)
        return;
    const unsigned char c = m_Display[pos];
    CKeyBoardDlg &k = g_KeyBoardDlg;
    switch (m_TypeFlug) {
    case 1:
    case 2:
        if (m_Question[pos] == ' ')
            light ? k.LightSpaceKey() : k.RestoreSpaceKey();
        else
            light ? k.LightAlphaKey(c) : k.RestoreAlphaKey(c);
        break;
    case 3: light ? k.LightKanaKey(c) : k.RestoreKanaKey(c); break;
    case 4: light ? k.LightSuujiKey(c) : k.RestoreSuujiKey(c); break;
    }
}

void CPelkoView::OnChar(unsigned int ch)
{
    // When idle, a space starts a drill and is not counted as its first input; other keys do
    // nothing.
    if (m_PlayFlug == 0) {
        if (ch == 32) {
            OnStart();
            DrawDrill(m_Question, m_Display);
        }
        return;
    }
    // Enter and Esc are dropped, so they count neither as input nor as a miss. The position check
    // stops further input once the drill is full.
    if (ch == 13 || ch == 27 || m_InputPos >= kDrillLength)
        return;
    m_Input[m_InputPos] = (unsigned char)(ch & 0xFF);
    // k counts keys from 1: the first key is stored at index 0, makes k 1, plays m_Melody[0] and
    // restores the key of position 0. There is no earlier note to end then, hence the k > 1 test.
    const int k = ++m_InputPos;
    if (m_BGMFlug == 1) {
        if (k > 1)
            g_MidiSound.NoteOff();
        g_MidiSound.NoteOn(m_Melody[k - 1]);
    }
    restoreKeyAt(k - 1);
    if (k == kDrillLength) {
        // Stopped before the box opens: its event loop would go on delivering ticks while
        // m_PlayFlug is still 1, and the longer time would change the hit rate.
        m_Timer.stop();
        showMessage(this, QStringLiteral("Ｆｉｎｉｓｈ！！"));
        if (m_SetDlgFlug == 1)
            g_SetDlg.EnableButtons();
        ClearDrillArea();
        m_ProgressCtrl->setValue(0);
        m_PlayFlug = 0;
        FinishDrill(m_Question, m_Input);
    }
    DrawDrill(m_Question, m_Display);
}

void CPelkoView::OnTimer(int id)
{
    if (id != kTimerId || m_PlayFlug != 1)
        return;
    ++m_ElapsedTime;
    if (m_TimeLimit > 0)
        m_ProgressCtrl->setValue(m_ElapsedTime);
    // The count has just been raised, so a limit of 0 is never met and such a drill runs until the
    // last key or OnStop.
    if (m_ElapsedTime == m_TimeLimit) {
        m_PlayFlug = 0;
        m_Timer.stop();
        m_ProgressCtrl->setValue(0);
        showMessage(this, QStringLiteral("Ｆｉｎｉｓｈ！！"));
        if (m_SetDlgFlug == 1)
            g_SetDlg.EnableButtons();
        // m_InputPos is the key still waiting to be typed; OnChar restores the one before it, just
        // typed.
        restoreKeyAt(m_InputPos);
        FinishDrill(m_Question, m_Input);
    }
}

void CPelkoView::OnStop()
{
    if (m_PlayFlug == 0)
        return;
    // Done first, while m_InputPos still names the waiting key; ResetDrill comes last.
    restoreKeyAt(m_InputPos);
    m_Timer.stop();
    m_PlayFlug = 0;
    m_ProgressCtrl->setValue(0);
    showMessage(this, QStringLiteral("中止しました。"));
    if (m_SetDlgFlug == 1)
        g_SetDlg.EnableButtons();
    m_ElapsedTime = 0;
    ClearDrillArea();
    ResetDrill();
    // A repaint under the box above may have lit the key again.
    if (m_KeyBoardDlgFlug == 1)
        g_KeyBoardDlg.RestoreLitKey();
}

void CPelkoView::FinishDrill(const DrillBytes &question, const DrillBytes &input)
{
    // Only the m_InputPos bytes typed so far are handed over as input, so a drill cut off by the
    // time limit is judged on those.
    const Judgement j = judge(question, input, m_InputPos);
    m_HitCount += j.hits;
    m_MissCount += j.misses;
    m_HitRate = hitRate(m_HitCount, m_ElapsedTime);
    ShowResult();

    double *best = this->best(m_TypeFlug);
    QByteArray *bestText = bestStr(m_TypeFlug);
    RecordList *list = pastList(m_TypeFlug);
    // A type without records ends here: its result has been shown, but nothing is stored.
    if (!best || !bestText || !list) {
        showMessage(this, QStringLiteral("予期せぬエラーです！"));
        showMessage(this, QStringLiteral("予期せぬエラーです！"));
        return;
    }
    // Strictly greater: equalling the best is no new record. The past list below gets the rate
    // either way.
    if (m_HitRate > *best) {
        showMessage(this, QStringLiteral("最高記録を更新しました"), recordCaption());
        *best = m_HitRate;
        *bestText = formatLf(m_HitRate);
    }
    appendPastRecord(*list, formatLf(m_HitRate), m_MaxLogSize);
    AppendDetailLog();
}

void CPelkoView::ShowResult()
{
    CResultDlg dlg(this);
    dlg.SetType(m_TypeFlug);
    dlg.m_Rate = m_HitRate;
    dlg.m_Hit = m_HitCount;
    dlg.m_Miss = m_MissCount;
    dlg.exec();
}

// --- events ----------------------------------------------------------------------

void CPelkoView::keyPressEvent(QKeyEvent *e)
{
    const int b = keyToByte(e->key(), e->modifiers(), e->text());
    // A negative value means the key yields no byte; the base class then gets the event, so it can
    // travel on to the parent.
    if (b < 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    OnChar(unsigned(b));
}

bool CPelkoView::focusNextPrevChild(bool)
{
    // Tab is a typed key here, not focus navigation.
    return false;
}

void CPelkoView::timerEvent(QTimerEvent *e)
{
    // Qt hands out its own timer number, so it is matched here and OnTimer gets the fixed kTimerId
    // instead.
    if (e->timerId() == m_Timer.timerId())
        OnTimer(kTimerId);
    else
        QWidget::timerEvent(e);
}

void CPelkoView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The bar takes the bottom 20 pixels: in a view 480 high it starts at 460. It is raised to
    // stay above any sibling widgets.
    m_ProgressCtrl->setGeometry(0, height() - 20, width(), 20);
    m_ProgressCtrl->raise();
    m_ProgressCtrl->show();
}
