/*
 * Drives a typing drill from the starting space to the kept result. m_PlayFlug decides what a byte
 * does: at 0 only a space counts and starts a drill, at 1 the byte goes to the running drill,
 * which a one-second timer ticks. A drill ends by its last key, by time or by a stop; the first
 * two keep it before telling the user, the third drops it. StartUp must succeed before ShutDown
 * writes anything, since the profile and Set.dat belong to a chosen user.
 */
#include "view/CPelkoView.h"

#include "view/CPelkoDoc.h"
#include "settings/profile.h"
#include "drill/drill_rules.h"
#include "drill/drill_sources.h"
#include "drill/grid_geometry.h"
#include "drill/key_input.h"
#include "view/grid_cache.h"
#include "view/kept_drill.h"
#include "view/view_history.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "records/record_files.h"
#include "settings/user_choice.h"
#include "settings/user_name_rules.h"
#include "sound/CMidiSound.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QTimer>

using namespace pelko;

namespace {
// The seconds are cut to 32 bits, so two calls within the same second give the same seed.
std::uint32_t drillSeed() { return std::uint32_t(Clock::nowSeconds()); }
} // namespace

CPelkoView::CPelkoView(CPelkoDoc *doc, QWidget *parent)
    : QWidget(parent), m_pDocument(doc), m_GridCache(std::make_unique<CPelkoViewGridCache>()),
      m_History(std::make_unique<CPelkoViewHistory>())
{
    setObjectName(QStringLiteral("CPelkoView"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, which lets single cells be repainted over
    // what is already on screen; in return, painting has to cover its whole region.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With compression on, Qt may merge waiting key presses into one event with several
    // characters, and keystrokes would be lost to the drill.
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
    const bool ask = m_State.m_AlwaysFlug != 1 || checkUserName(m_State.m_UserNameStr) != NameCheck::Ok;
    const UserChoice choice = chooseUser(m_State.m_UserNameStr, m_State.m_AlwaysFlug, ask, m_UserLock);
    // Leaving here keeps m_StartedUp false, so the destructor's ShutDown saves neither profile nor
    // Set.dat.
    if (choice != UserChoice::Chosen) {
        m_StartUpDeclined = choice == UserChoice::Declined;
        return false;
    }
    records::sweepSaveTemporaries(userFolder(m_State.m_UserNameStr), records::recordFileNames());
    LoadSetFile();
    if (m_State.m_ModeFlug == 1) // ブラインドマスター from Set.dat wins over the weak-key mode
        m_State.m_WeakKeysFlug = 0;
    // The logs are read while the window is built and shown; the load is taken
    // in after the first paint, and before any drill or record view.
    beginLoadRecords();
    SetUpHistory();
    m_History->openAtStart = true;
    SetUpWelcome();
    m_StartedUp = true;
    if (m_pMidiSound)
        m_pMidiSound->Open();
    UpdateTitle();
    return true;
}

void CPelkoView::ShutDown()
{
    if (m_ShutDownDone || !m_StartedUp)
        return;
    m_ShutDownDone = true;
    // A load may still be running on its own thread; it is waited for before anything is saved.
    finishLoadRecords();
    m_Timer.stop();
    SaveProfile();
    SaveSetFile();
}

void CPelkoView::ResetDrill()
{
    // The drill is released before the source that made it, the same order in which the members
    // themselves are destroyed.
    resetDrill(m_State);
    m_Drill.reset();
    m_Source.reset();
}

void CPelkoView::LoadProfile()
{
    const ProfileValues p = profile::load();
    m_State.m_KeyBoardDlgFlug = p.keyBoardDlgFlug;
    m_State.m_SetDlgFlug = p.setDlgFlug;
    m_State.m_TimeFlug = p.timeFlug;
    m_State.m_TypeFlug = p.typeFlug;
    m_State.m_BGMFlug = p.bgmFlug;
    m_State.m_ModeFlug = p.modeFlug;
    m_State.m_AlwaysFlug = p.alwaysFlug;
    m_State.m_WeakKeysFlug = p.weakKeysFlug;
    m_State.m_MaxLogSize = p.maxLogSize;
    m_State.m_UserNameStr = p.userName;
    m_State.m_WordFlug = p.wordFlug;
    m_State.m_TextPath = p.textPath;
    m_State.m_TextOffset = p.textOffset;
    m_State.m_CourseStage = p.courseStage;
    m_State.m_RomajiGuideFlug = p.romajiGuideFlug;
    m_State.m_OneResultFlug = p.oneResultFlug;
    // Works on the fields copied above, as does the reading of the stored text, so both come last.
    deriveCaptions(m_State);
    ReloadUserText();
}

void CPelkoView::SaveProfile()
{
    // Mirrors LoadProfile field by field: a setting added to one has to be added to the other, or
    // it does not survive a restart.
    ProfileValues p;
    p.keyBoardDlgFlug = m_State.m_KeyBoardDlgFlug;
    p.setDlgFlug = m_State.m_SetDlgFlug;
    p.timeFlug = m_State.m_TimeFlug;
    p.typeFlug = m_State.m_TypeFlug;
    p.bgmFlug = m_State.m_BGMFlug;
    p.modeFlug = m_State.m_ModeFlug;
    p.alwaysFlug = m_State.m_AlwaysFlug;
    p.weakKeysFlug = m_State.m_WeakKeysFlug;
    p.maxLogSize = m_State.m_MaxLogSize;
    p.userName = m_State.m_UserNameStr;
    p.wordFlug = m_State.m_WordFlug;
    p.textPath = m_State.m_TextPath;
    p.textOffset = m_State.m_TextOffset;
    p.courseStage = m_State.m_CourseStage;
    p.romajiGuideFlug = m_State.m_RomajiGuideFlug;
    p.oneResultFlug = m_State.m_OneResultFlug;
    profile::save(p);
}

void CPelkoView::UpdateTitle()
{
    if (m_pDocument)
        m_pDocument->SetTitle(documentTitle(m_State));
}

void CPelkoView::OnSetLayout()
{
    emit layoutChanged(guideBoardOf(m_State.m_TypeFlug));
    RelightIdleKey();
}

QWidget *CPelkoView::frameWindow() const
{
    return window();
}

// --- running a drill ---------------------------------------------------------

void CPelkoView::OnStart()
{
    if (m_State.m_PlayFlug == 1)
        return;
    finishLoadRecords(); // a damaged log is reported before the first drill
    if (m_State.m_BGMFlug == 1)
        drawMelody(drillSeed(), m_State.m_Melody);
    ResetDrill();
    ClearDrillArea();

    // The weak-key figures are passed as a callable, so the history is queried only if the choice
    // of source asks for them.
    m_Source = chooseSource(m_State, [this] { return weakStatsFor(m_State.m_TypeFlug); });
    BuildResult built = BuildResult::Error;
    m_Drill = m_Source->make(drillSeed(), m_State.m_TimeLimit, built);
    // A refused drill returns with m_PlayFlug still 0 and no timer running, so the next space
    // simply tries again.
    if (!m_Drill) {
        showMessage(this, buildRefusalText(built));
        return;
    }

    m_State.m_PlayFlug = 1;
    showNewKeys(m_Source->courseStage() > 0);
    historyStart();
    m_FirstDrillStarted = true;
    emit drillStarted();
    m_Timer.start(1000, this);
    if (m_Drill->limit() > 0) {
        m_ProgressCtrl->setRange(0, m_Drill->limit() & 0xFFFF);
    } else {
        // No limit: an empty bar (a 0..0 range would show a busy animation here).
        m_ProgressCtrl->setRange(0, 1);
    }
    m_ProgressCtrl->setValue(0);
    DrawDrill();
    if (QWidget *f = frameWindow(); f && !f->isActiveWindow())
        f->activateWindow();
    setFocus();
}

bool CPelkoView::keyWaiting() const
{
    return m_Drill && !m_Drill->finished();
}

void CPelkoView::restoreLitKey()
{
    if (m_State.m_KeyBoardDlgFlug != 1 || m_LitKey.key == 0)
        return;
    emit guideKey(int(m_LitKey.cls), m_LitKey.key, false);
    m_LitKey = GuideKey();
}

void CPelkoView::lightNextKey()
{
    // Nothing is lit without an unfinished drill. Cells count from 0: with 60 cells drawn, cell 59
    // can still light its key and cell 60 cannot.
    if (m_State.m_KeyBoardDlgFlug != 1 || !keyWaiting())
        return;
    // A key whose cell is not drawn is not lit.
    if (m_Drill->currentCell() >= gridGeometry(width(), height()).cellCount())
        return;
    const GuideKey k = m_Drill->nextKey();
    // The same key twice in a row stays lit; a different one first puts the old key back, so the
    // guide shows one at a time.
    if (!(k == m_LitKey))
        restoreLitKey();
    if (k.key == 0)
        return;
    m_LitKey = k;
    emit guideKey(int(k.cls), k.key, true);
}

void CPelkoView::RelightIdleKey()
{
    // An unfinished drill that is not being played is one that ran out of time.
    if (m_State.m_PlayFlug == 0 && keyWaiting())
        lightNextKey();
}

void CPelkoView::OnChar(unsigned int ch)
{
    if (m_State.m_PlayFlug == 0) {
        // The space that starts a drill is not passed to it as its first key.
        if (ch == 32) {
            OnStart();
            DrawDrill();
        }
        return;
    }
    const TakeOutcome k = m_Drill->take(ch);
    if (k.result == TakeResult::Ignored)
        return;
    // Recorded before the finish below, because FinishByLastKey keeps the drill and the last
    // keystroke must be in it by then.
    historyKey(k.key);
    PlayKeyNote(k.keys);
    restoreLitKey();
    if (k.keys == 1)
        showNewKeys(false); // the stage's new keys go once typing begins
    if (k.finished)
        FinishByLastKey();
    DrawDrill();
}

void CPelkoView::PlayKeyNote(int keys)
{
    if (m_State.m_BGMFlug != 1 || !m_pMidiSound)
        return;
    if (keys > 1)
        m_pMidiSound->NoteOff();
    // Keys count from 1: key 1 plays note 0, and key kDrillLength + 1 begins the melody again at
    // note 0. A count of 0 would index before the array.
    m_pMidiSound->NoteOn(m_State.m_Melody[(keys - 1) % kDrillLength]);
}

void CPelkoView::FinishByLastKey()
{
    // Clock and flag go off before the boxes open, so no tick or key reaches the finished drill
    // while one is up.
    m_Timer.stop();
    m_State.m_PlayFlug = 0;
    const CPelkoViewKeptDrill kept = KeepDrill();
    if (m_State.m_OneResultFlug != 1)
        showMessage(this, tr("Ｆｉｎｉｓｈ！！"));
    emit drillStopped();
    ClearDrillArea();
    m_ProgressCtrl->setValue(0);
    TellKeptDrill(kept);
}

void CPelkoView::OnTimer(int id)
{
    if (id != kTimerId || m_State.m_PlayFlug != 1)
        return;
    const bool timeUp = m_Drill->tick();
    if (m_Drill->limit() > 0)
        m_ProgressCtrl->setValue(m_Drill->elapsed());
    // Repaints just the part of the status strip whose text changed since the last paint.
    update(statusChange());
    if (timeUp) {
        m_State.m_PlayFlug = 0;
        m_Timer.stop();
        const CPelkoViewKeptDrill kept = KeepDrill();
        m_ProgressCtrl->setValue(0);
        if (m_State.m_OneResultFlug != 1)
            showMessage(this, tr("Ｆｉｎｉｓｈ！！"));
        emit drillStopped();
        restoreLitKey();
        // If this leads into a new drill, the relighting below does nothing, because m_PlayFlug is
        // 1 again.
        TellKeptDrill(kept);
        // The next key stays lit after the drill ran out of time.
        RelightIdleKey();
    }
}

void CPelkoView::OnStop()
{
    if (m_State.m_PlayFlug == 0)
        return;
    restoreLitKey();
    m_Timer.stop();
    m_State.m_PlayFlug = 0;
    // A stopped drill never reaches KeepDrill; its keystrokes are dropped here.
    historyCancel();
    m_ProgressCtrl->setValue(0);
    showMessage(this, tr("中止しました。"));
    emit drillStopped();
    showNewKeys(false);
    m_State.m_ElapsedTime = 0;
    ClearDrillArea();
    // With the drill gone, keyWaiting is false and a later resize or board change lights no key.
    ResetDrill();
    if (m_State.m_KeyBoardDlgFlug == 1)
        emit guideKeysCleared();
}

// --- events ----------------------------------------------------------------------

void CPelkoView::keyPressEvent(QKeyEvent *e)
{
    if (m_LoadingText) {
        e->accept();
        return;
    }
    const int b = keyToByte(e->key(), e->modifiers(), e->text());
    // A negative value means the key types nothing for a drill; the base class gets it, so it can
    // travel on to the parent.
    if (b < 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    OnChar(unsigned(b));
}

// On false, QWidget goes on to deliver Tab to keyPressEvent.
bool CPelkoView::focusNextPrevChild(bool)
{
    // Tab is a typed key here, not focus navigation.
    return false;
}

void CPelkoView::timerEvent(QTimerEvent *e)
{
    // Qt hands out a timer id at each start, so it is compared here and replaced by the fixed
    // kTimerId that OnTimer expects.
    if (e->timerId() == m_Timer.timerId())
        OnTimer(kTimerId);
    else
        QWidget::timerEvent(e);
}

void CPelkoView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m_ProgressCtrl->setGeometry(0, height() - 20, width(), 20);
    m_ProgressCtrl->raise();
    m_ProgressCtrl->show();
    // A larger grid may now show the cell of a drill that ran out of time.
    RelightIdleKey();
}
