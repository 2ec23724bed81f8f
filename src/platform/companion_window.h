#pragma once
// The window of a modeless companion (keyboard guide, settings panel): a caption
// with a close box, owned by the main frame, its position kept in the profile,
// Space passed on to the frame as the start command.
#include "platform/profile_store.h"

#include <QDialog>

class QKeyEvent;

namespace pelko {

class CompanionWindow : public QDialog
{
public:
    // `command` is the owner's menu command that opens and closes this window.
    CompanionWindow(QWidget *owner, Companion which, const QString &caption, int command);
    // Saves the position however the window goes: from the menu or with the frame.
    ~CompanionWindow() override;

    // Moves to the saved position (the frame's top-left), the whole window on the
    // screen's work area; without one, beside the owner.
    void moveToSavedPosition();

protected:
    // Enter, Esc and F1 are swallowed; Space starts a drill in the owner and brings
    // it to the front. True when the key was used up.
    bool handleCompanionKey(QKeyEvent *e);
    // The close box runs the owner's command, as its menu item does (the check
    // mark and the profile flag follow); the command deletes the window.
    void closeEvent(QCloseEvent *e) override;

private:
    // The frame's top-left for a frame of this size.
    QPoint placeFor(const QSize &frameSize) const;

    Companion m_Which;
    int m_Command;
};

} // namespace pelko
