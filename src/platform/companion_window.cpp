#include "platform/companion_window.h"

#include "platform/commands.h"
#include "platform/companion_placement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace pelko {

CompanionWindow::CompanionWindow(QWidget *owner, Companion which, const QString &caption, int command)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_Which(which), m_Command(command)
{
    setWindowTitle(caption);
    setModal(false);
}

CompanionWindow::~CompanionWindow()
{
    profile::saveCompanionPos(m_Which, frameGeometry().topLeft());
}

void CompanionWindow::moveToSavedPosition()
{
    QWidget *owner = parentWidget();
    if (!profile::hasCompanionPos(m_Which) && owner) {
        // First start: beside the main window (the guide under it, the panel to its right).
        const QScreen *s = owner->screen();
        const CompanionSide side = m_Which == Companion::KeyBoard ? CompanionSide::Below : CompanionSide::Right;
        move(placeCompanion(owner->frameGeometry(), frameGeometry().size(), side,
                            s ? s->availableGeometry() : QRect()));
        return;
    }
    QSize screen(0, 0);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        screen = s->geometry().size();
    move(profile::loadCompanionPos(m_Which, screen.width(), screen.height()));
}

bool CompanionWindow::handleCompanionKey(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_F1:
        return true;
    case Qt::Key_Space:
        if (QWidget *owner = parentWidget()) {
            sendCommand(owner, cmd::Start);
            owner->raise();
            owner->activateWindow();
        }
        return true;
    }
    return false;
}

void CompanionWindow::closeEvent(QCloseEvent *e)
{
    // The owner closes a companion by deleting it, so a close request comes from
    // the user (the close box, Alt+F4). The command deletes this window: it runs
    // once this event is over, and a command refused (during a drill) leaves it open.
    e->ignore();
    if (QWidget *owner = parentWidget())
        QMetaObject::invokeMethod(owner, [owner, id = m_Command] { sendCommand(owner, id); }, Qt::QueuedConnection);
}

} // namespace pelko
