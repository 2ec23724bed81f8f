#include "platform/companion_window.h"

#include "platform/commands.h"
#include "platform/companion_placement.h"
#include "platform/frame_wait.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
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

QPoint CompanionWindow::placeFor(const QSize &frameSize) const
{
    QWidget *owner = parentWidget();
    const QScreen *s = owner ? owner->screen() : screen();
    const QRect available = s ? s->availableGeometry() : QRect();
    if (!profile::hasCompanionPos(m_Which) && owner) {
        // First start: beside the main window (the guide under it, the panel to its
        // right), or where it covers the least of it, never its menu bar or bottom rows.
        const CompanionSide side = m_Which == Companion::KeyBoard ? CompanionSide::Below : CompanionSide::Right;
        const QRect client = owner->geometry();
        int top = client.top();
        if (auto *mw = qobject_cast<QMainWindow *>(owner); mw && mw->menuWidget())
            top += mw->menuWidget()->geometry().bottom() + 1;
        const QRect mayCover(QPoint(client.left(), top), QPoint(client.right(), client.bottom() - client.height() / 4));
        // Nor over the other companion when it is already shown.
        QList<QRect> others;
        for (const CompanionWindow *c : owner->findChildren<CompanionWindow *>(Qt::FindDirectChildrenOnly))
            if (c != this && c->isVisible())
                others += c->frameGeometry();
        return placeCompanion(owner->frameGeometry(), frameSize, side, available, mayCover, others);
    }
    QSize screenSize(0, 0);
    if (const QScreen *p = QGuiApplication::primaryScreen())
        screenSize = p->geometry().size();
    return keepOnScreen(profile::loadCompanionPos(m_Which, screenSize.width(), screenSize.height()), frameSize,
                        available);
}

void CompanionWindow::moveToSavedPosition()
{
    move(placeFor(frameGeometry().size()));
    // Placed again once the window manager has framed it (and the main window):
    // the kept position is the frame's top-left.
    QWidget *owner = parentWidget();
    untilFramed(this, [this, owner](const QMargins &m) {
        if (m.isNull() || (owner && frameMargins(owner).isNull()))
            return false;
        move(placeFor(size().grownBy(m)));
        return true;
    });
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
