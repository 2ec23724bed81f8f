#pragma once
// The window of a modeless companion (keyboard guide, settings panel): a caption
// without a close box, owned by the main frame, its position kept in the profile,
// Space passed on to the frame as the start command.
#include "platform/profile_store.h"

#include <QDialog>

class QKeyEvent;

namespace pelko {

class CompanionWindow : public QDialog
{
public:
    CompanionWindow(QWidget *owner, Companion which, const QString &caption);
    // Saves the position however the window goes: from the menu or with the frame.
    ~CompanionWindow() override;

    // Moves to the saved position, clamped to the screen.
    void moveToSavedPosition();

protected:
    // Enter, Esc and F1 are swallowed; Space starts a drill in the owner and brings
    // it to the front. True when the key was used up.
    bool handleCompanionKey(QKeyEvent *e);
    // Only the view opens and closes a companion: a close from the window system is refused.
    void closeEvent(QCloseEvent *e) override;

private:
    Companion m_Which;
};

} // namespace pelko
