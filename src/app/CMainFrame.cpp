/*
 * Runs the main window: it owns the document, the view, the two companion windows and the melody
 * player, and routes menu commands between them. The view holds the state; its signals drive the
 * companions, and the check marks are read back from it after a command. Start-up goes in steps:
 * the constructor wires and places the window, the first show corrects for the frame and queues
 * the opening of the companions, and the view's first paint brings in the icon. Closing takes down
 * the companions, saves the rectangle, then shuts down the view.
 */
#include "app/CMainFrame.h"

#include "app/CAboutDlg.h"
#include "help/CHelpBrowser.h"
#include "platform/commands.h"
#include "platform/companion_placement.h"
#include "platform/frame_wait.h"
#include "platform/messagebox.h"
#include "platform/wrapping_menu_bar.h"
#include "settings/menu_table.h"
#include "settings/profile.h"
#include "view/CPelkoDoc.h"
#include "view/CPelkoView.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QTimer>

using namespace pelko;

namespace {

// The program icon in every size drawn for it. Its five pictures are decoded
// as they are added, so this waits until the window is on the screen.
void installProgramIcon()
{
    QIcon icon(QStringLiteral(":/icons/pelko.png"));
    for (int size : {16, 48, 64, 256})
        icon.addFile(QStringLiteral(":/icons/pelko-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
}

} // namespace

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("CMainFrame"));
    m_Doc = new CPelkoDoc(this);
    m_View = new CPelkoView(m_Doc, this);
    setCentralWidget(m_View);
    // The frame is the context object of this connection, so it ends with the frame at the latest.
    connect(m_Doc, &CPelkoDoc::titleChanged, this, [this](const QString &t) {
        setWindowTitle(t + QStringLiteral(" - ") + applicationName());
    });
    setWindowTitle(applicationName());
    m_View->SetMelodyPlayer(&m_MidiSound);
    connectCompanions();
    buildMenu();

    // Without a primary screen, 1024 by 768 stands in for the size and an empty rectangle for the
    // work area.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    // The kept rectangle is the outer one; the whole window stays on the work area.
    m_SavedRect = profile::loadMainRect(size.width(), size.height());
    m_SavedRect = fitOnScreen(m_SavedRect, screen ? screen->availableGeometry() : QRect());
    move(m_SavedRect.topLeft());
    // resize() sets the size without the frame, so the window is too large by the frame's margins
    // until showEvent corrects it.
    resize(m_SavedRect.size());
    m_View->setFocus();
    m_View->installEventFilter(this); // until the first paint: the program icon follows it
}

CMainFrame::~CMainFrame()
{
    // The companions and the player go before the view: it announces nothing more.
    disconnect(m_View, nullptr, this, nullptr);
    // The player is a member of the frame and is destroyed before the QObject base deletes the
    // child view, so the view must let go of its pointer here.
    m_View->SetMelodyPlayer(nullptr);
}

void CMainFrame::connectCompanions()
{
    const CPelkoView *v = m_View;
    // The panel is given a function rather than values, so a call reads the view's flags as they
    // are at that moment.
    m_SetDlg.SetFlagSource([v] {
        const pelko::PelkoState &s = v->state();
        return PanelFlags{s.m_TimeFlug, s.m_TypeFlug, s.m_BGMFlug, s.m_ModeFlug, s.m_AlwaysFlug};
    });
    // Evaluated when a signal arrives, not when it is connected, so toggling the panel needs no
    // reconnecting.
    auto panelOn = [v] { return v->state().m_SetDlgFlug == 1; };
    connect(m_View, &CPelkoView::drillStarted, this, [this, panelOn] {
        if (panelOn())
            m_SetDlg.DisableButtons();
    });
    connect(m_View, &CPelkoView::drillStopped, this, [this, panelOn] {
        if (panelOn())
            m_SetDlg.EnableButtons();
    });
    connect(m_View, &CPelkoView::flagsChanged, this, [this, panelOn] {
        if (panelOn())
            m_SetDlg.UpdateButtons();
    });
    connect(m_View, &CPelkoView::layoutChanged, this, [this, v](int layout) {
        // A negative layout skips SetLayout and counts as success, yet the board is still redrawn
        // if it is on.
        const bool ok = layout < 0 || m_KeyBoardDlg.SetLayout(layout);
        if (v->state().m_KeyBoardDlgFlug == 1)
            m_KeyBoardDlg.DrawKeyBoard();
        if (!ok)
            showMessage(m_View, tr("予期せぬエラーです！"));
    });
    connect(m_View, &CPelkoView::guideKey, this, [this](int kind, unsigned char c, bool light) {
        CKeyBoardDlg &k = m_KeyBoardDlg;
        // The light argument picks between lighting a key and restoring it; the space key needs no
        // character, and an unlisted kind does nothing.
        switch (kind) {
        case CPelkoView::AlphaKey: light ? k.LightAlphaKey(c) : k.RestoreAlphaKey(c); break;
        case CPelkoView::KanaKey: light ? k.LightKanaKey(c) : k.RestoreKanaKey(c); break;
        case CPelkoView::SuujiKey: light ? k.LightSuujiKey(c) : k.RestoreSuujiKey(c); break;
        case CPelkoView::SpaceKey: light ? k.LightSpaceKey() : k.RestoreSpaceKey(); break;
        }
    });
    connect(m_View, &CPelkoView::guideKeysCleared, this, [this] { m_KeyBoardDlg.RestoreLitKey(); });
    connect(m_View, &CPelkoView::guideNewKeys, this, [this](const QByteArray &keys) { m_KeyBoardDlg.LightNewKeys(keys); });
}

// Leaves the panel flag alone: OnSetDlg sets it after success, while OnFirstDraw calls this
// because it is already set.
bool CMainFrame::OpenSetDlg()
{
    if (!m_SetDlg.Create(this))
        return false;
    m_SetDlg.ShowWindow();
    m_SetDlg.MoveToSavedPosition();
    m_SetDlg.UpdateButtons();
    return true;
}

bool CMainFrame::OpenKeyBoardDlg()
{
    if (!m_KeyBoardDlg.Create(this))
        return false;
    m_KeyBoardDlg.ShowWindow();
    m_View->OnSetLayout(); // the board of the current drill type
    m_KeyBoardDlg.MoveToSavedPosition();
    return true;
}

// Toggles the panel, but does nothing while m_PlayFlug is nonzero. The flag is raised only after
// the panel has opened, so a failed creation leaves it off.
void CMainFrame::OnSetDlg()
{
    const pelko::PelkoState &s = m_View->state();
    if (s.m_PlayFlug != 0)
        return;
    if (s.m_SetDlgFlug == 1) {
        m_SetDlg.DestroyWindow();
        m_View->SetSetDlgFlug(0);
        return;
    }
    if (OpenSetDlg())
        m_View->SetSetDlgFlug(1);
}

void CMainFrame::OnKeyBoardDlg()
{
    const pelko::PelkoState &s = m_View->state();
    if (s.m_PlayFlug != 0)
        return;
    if (s.m_KeyBoardDlgFlug == 1) {
        m_KeyBoardDlg.DestroyWindow();
        m_View->SetKeyBoardDlgFlug(0);
        return;
    }
    // The flag is set first: the layout step draws the guide only while it is on.
    m_View->SetKeyBoardDlgFlug(1);
    // Takes back the flag raised above, so a failed creation doesn't leave the board marked as
    // open.
    if (!OpenKeyBoardDlg())
        m_View->SetKeyBoardDlgFlug(0);
}

void CMainFrame::OnFirstDraw()
{
    if (m_View->state().m_KeyBoardDlgFlug == 1)
        OpenKeyBoardDlg();
    if (m_View->state().m_SetDlgFlug == 1)
        OpenSetDlg();
    // The companions stay in front; the keys stay with the main window.
    activateWindow();
    m_View->setFocus();
}

void CMainFrame::buildMenu()
{
    auto *bar = new WrappingMenuBar(this);
    setMenuWidget(bar);
    QList<QMenu *> parents; // parents[level-1] is the pop-up of that level
    for (const MenuItem &m : menuTable()) {
        const QString text = menuText(m);
        // value() yields null for a level with no pop-up, and the entry then goes on the bar
        // itself.
        QMenu *parent = m.level == 0 ? nullptr : parents.value(m.level - 1);
        if (m.id == 0) {
            QMenu *menu = parent ? parent->addMenu(text) : bar->addMenu(text);
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCheckMarks);
            // Drops pop-ups at this level or deeper before adding the new one. For a level 1
            // pop-up, resize(1) keeps parents[0] and the append makes parents[1], where level 2
            // entries then look for their parent.
            parents.resize(m.level);
            parents.append(menu);
            continue;
        }
        auto *a = new QAction(text, this);
        a->setProperty(kCommandIdProperty, m.id);
        a->setMenuRole(QAction::NoRole);
        a->setCheckable(hasCheckMark(m.id));
        if (m.id == cmd::HelpManual)
            a->setShortcut(QKeySequence::HelpContents);
        // The lambda keeps its own copy of the id, since m lasts only for one pass of the loop.
        const int id = m.id;
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        if (parent)
            parent->addAction(a);
        else
            bar->addAction(a);
    }
    UpdateCheckMarks();
}

// Finds an action by its command id, or returns null. Pass a nonzero id: an action without the
// property reads as 0 and would match.
QAction *CMainFrame::action(int id) const
{
    const auto all = findChildren<QAction *>();
    for (QAction *a : all)
        if (a->property(kCommandIdProperty).toInt() == id)
            return a;
    return nullptr;
}

void CMainFrame::UpdateCheckMarks()
{
    const auto all = findChildren<QAction *>();
    for (QAction *a : all) {
        const int id = a->property(kCommandIdProperty).toInt();
        // The recursive search also returns actions made by Qt or by child widgets; only checkable
        // ones that buildMenu created with an id get through.
        if (!id || a->parent() != this || !a->isCheckable())
            continue;
        // Qt flips a checkable action before emitting triggered, so this puts the mark back to the
        // view's state, even if the command was refused. setChecked doesn't emit triggered, so no
        // command runs again.
        a->setChecked(m_View->IsCommandChecked(id));
        // A course stage not yet open says so (choosing it explains why).
        if (id >= cmd::CourseStageFirst && id <= cmd::CourseStageLast)
            a->setText(menuText({1, id, ""}) + (m_View->IsCommandOpen(id) ? QString() : tr("（未開放）")));
    }
}

// Handles the commands that concern windows here and passes the others to the view.
void CMainFrame::OnCommand(int id)
{
    switch (id) {
    case cmd::AppAbout: {
        CAboutDlg dlg(this);
        dlg.exec();
        return;
    }
    case cmd::AppExit:
        // Goes through closeEvent, so leaving by the menu does the same saving and shutdown as the
        // title bar button.
        close();
        return;
    case cmd::HelpManual:
        CHelpBrowser::showManual(this);
        return;
    case cmd::HelpWelcome:
        CHelpBrowser::showWelcome(this);
        return;
    case cmd::SetDlg:
        OnSetDlg();
        UpdateCheckMarks();
        return;
    case cmd::KeyBoardDlg:
        OnKeyBoardDlg();
        UpdateCheckMarks();
        return;
    }
    m_View->OnCommand(id);
    UpdateCheckMarks();
}

void CMainFrame::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (m_FrameAdjusted)
        return;
    // A window can be shown more than once; the frame correction and the opening of companions
    // must happen on the first show only.
    m_FrameAdjusted = true;
    m_View->UpdateTitle();
    // The saved rectangle is the outer one: once the window manager has framed
    // the window, its frame is taken off (without one there is nothing to take).
    untilFramed(this, [this](const QMargins &frame) {
        if (frame.isNull())
            return false;
        // With margins of 8 left, right and bottom and 31 on top, an outer 816 by 639 at (100,
        // 100) becomes an inner 800 by 600 at (108, 131).
        setGeometry(m_SavedRect.marginsRemoved(frame));
        return true;
    });
    // The companions open once the first frame is on its way to the screen.
    QMetaObject::invokeMethod(this, [this] { OnFirstDraw(); }, Qt::QueuedConnection);
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_View && e->type() == QEvent::Paint) {
        // One paint is enough, so the filter removes itself. The zero timer puts off decoding the
        // pictures until control is back in the event loop, and an icon already set is kept.
        m_View->removeEventFilter(this);
        if (QApplication::windowIcon().isNull())
            QTimer::singleShot(0, this, [] { installProgramIcon(); });
    }
    return QMainWindow::eventFilter(watched, e);
}

void CMainFrame::OnDestroy()
{
    // A second close event must not save or shut down again.
    if (m_Destroyed)
        return;
    m_Destroyed = true;
    // The companions are destroyed directly, not through the toggles, so the view's open flags
    // keep their values when ShutDown runs.
    m_KeyBoardDlg.DestroyWindow();
    m_SetDlg.DestroyWindow();
    // frameGeometry() includes the frame, matching the outer rectangle that the constructor loads.
    profile::saveMainRect(frameGeometry());
    m_View->ShutDown();
}

void CMainFrame::closeEvent(QCloseEvent *e)
{
    OnDestroy();
    e->accept();
}
