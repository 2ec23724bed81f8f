/*
 * Searches the window's whole object tree for the action; true means it was found, even if it is
 * disabled and ignores the trigger.
 */
#include "platform/commands.h"

#include <QAction>
#include <QWidget>

namespace pelko {

bool sendCommand(QWidget *window, int id)
{
    if (!window)
        return false;
    const auto actions = window->findChildren<QAction *>();
    for (QAction *a : actions) {
        if (a->property(kCommandIdProperty).toInt() == id) {
            a->trigger();
            return true;
        }
    }
    return false;
}

} // namespace pelko
