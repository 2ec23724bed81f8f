#include "app/CMainFrame.h"

#include "app/CAboutDlg.h"
#include "app/CPelkoDoc.h"
#include "app/profile.h"
#include "drill/CPelkoView.h"
#include "keyboard/CKeyBoardDlg.h"
#include "platform/commands.h"
#include "platform/wrapping_menu_bar.h"
#include "settings/CSetDlg.h"
#include "settings/menu_table.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

using namespace pelko;

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("CMainFrame"));
    m_Doc = new CPelkoDoc(this);
    m_View = new CPelkoView(m_Doc, this);
    setCentralWidget(m_View);
    connect(m_Doc, &CPelkoDoc::titleChanged, this, [this](const QString &t) {
        setWindowTitle(t + QStringLiteral(" - ") + applicationName());
    });
    setWindowTitle(applicationName());
    buildMenu();

    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                          : QSize(1024, 768);
    m_SavedRect = profile::loadMainRect(screen.width(), screen.height());
    move(m_SavedRect.topLeft());
    resize(m_SavedRect.size());
    m_View->setFocus();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::buildMenu()
{
    auto *bar = new WrappingMenuBar(this);
    setMenuWidget(bar);
    QList<QMenu *> parents; // parents[level-1] is the pop-up of that level
    for (const MenuItem &m : menuTable()) {
        const QString text = QString::fromUtf8(m.text);
        QMenu *parent = m.level == 0 ? nullptr : parents.value(m.level - 1);
        if (m.id == 0) {
            QMenu *menu = parent ? parent->addMenu(text) : bar->addMenu(text);
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCheckMarks);
            parents.resize(m.level);
            parents.append(menu);
            continue;
        }
        auto *a = new QAction(text, this);
        a->setProperty(kCommandIdProperty, m.id);
        a->setMenuRole(QAction::NoRole);
        a->setCheckable(hasCheckMark(m.id));
        const int id = m.id;
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        if (parent)
            parent->addAction(a);
        else
            bar->addAction(a);
    }
    UpdateCheckMarks();
}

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
        if (!id || a->parent() != this || !a->isCheckable())
            continue;
        a->setChecked(m_View->IsCommandChecked(id));
    }
}

void CMainFrame::OnCommand(int id)
{
    switch (id) {
    case cmd::AppAbout: {
        CAboutDlg dlg(this);
        dlg.exec();
        return;
    }
    case cmd::AppExit:
        close();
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
    m_FrameAdjusted = true;
    // The saved rectangle is the outer one: take the window manager's frame off.
    QTimer::singleShot(0, this, [this] {
        const QSize extra = frameGeometry().size() - geometry().size();
        if (!extra.isEmpty() && (extra.width() > 0 || extra.height() > 0))
            resize(m_SavedRect.size() - extra);
        move(m_SavedRect.topLeft());
    });
}

void CMainFrame::OnDestroy()
{
    if (m_Destroyed)
        return;
    m_Destroyed = true;
    g_KeyBoardDlg.DestroyWindow();
    g_SetDlg.DestroyWindow();
    profile::saveMainRect(frameGeometry());
    m_View->ShutDown();
}

void CMainFrame::closeEvent(QCloseEvent *e)
{
    OnDestroy();
    e->accept();
}
