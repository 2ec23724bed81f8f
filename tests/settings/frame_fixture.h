#pragma once
// A main frame with its menu and view in a known state, for the command and panel
// tests. The view's state is set directly (no user name prompt, no MIDI); every
// message box is recorded and answered.
#include "app/CMainFrame.h"
#include "view/CPelkoDoc.h"
#include "view/CPelkoView.h"
#include "keyboard/CKeyBoardDlg.h"
#include "platform/clock.h"
#include "platform/commands.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "settings/CSetDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

// The offscreen platform warns that it cannot raise windows or pass size hints on;
// those lines say nothing about the program and are dropped.
inline void quietOffscreenWarnings()
{
    static QtMessageHandler previous = nullptr;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    previous = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext &c, const QString &m) {
        if (t == QtWarningMsg && m.startsWith(QLatin1String("This plugin does not support")))
            return;
        if (previous)
            previous(t, c, m);
    });
}

struct FrameFixture
{
    std::unique_ptr<pelko::MessageRecorder> messages;
    std::unique_ptr<CMainFrame> frame;
    CPelkoView *view = nullptr;

    static QString userName() { return QStringLiteral("menus"); }

    // type 2, time 2, melody off, normal mode, no companions: every command of the
    // settings menu has something to change.
    void start()
    {
        quietOffscreenWarnings();
        pelko::Clock::setSourceForTesting([] { return std::int64_t(7); });
        messages = std::make_unique<pelko::MessageRecorder>();
        frame = std::make_unique<CMainFrame>();
        view = frame->view();
        view->stateForTesting().m_UserNameStr = userName();
        QDir().mkpath(pelko::userFolder(userName()));
        view->stateForTesting().m_TypeFlug = 2;
        view->stateForTesting().m_TimeFlug = 2;
        view->stateForTesting().m_BGMFlug = 0;
        view->stateForTesting().m_ModeFlug = 0;
        view->stateForTesting().m_AlwaysFlug = 0;
        view->stateForTesting().m_SetDlgFlug = 0;
        view->stateForTesting().m_KeyBoardDlgFlug = 0;
        pelko::deriveCaptions(view->stateForTesting());
        view->UpdateTitle();
        frame->UpdateCheckMarks();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    }

    void stop()
    {
        if (frame)
            frame->close(); // closes the companions, which save their positions
        frame.reset();
        view = nullptr;
        messages.reset();
        pelko::Clock::setSourceForTesting({});
    }

    void command(int id) { QVERIFY(pelko::sendCommand(frame.get(), id)); }

    bool checked(int id) const
    {
        QAction *a = frame->action(id);
        return a && a->isCheckable() && a->isChecked();
    }

    QString title() const
    {
        return QStringLiteral("指走り！２---") + userName() + QStringLiteral("---") + view->state().m_TypeStr
               + QStringLiteral("---") + view->state().m_TimeStr;
    }

    static QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }
};
