#pragma once
// Choosing the user at start-up: the name dialog (unless a stored name is to be
// used as it is), then the user folder and its lock. A name whose folder cannot
// be made, or whose folder another running program holds, brings the dialog back
// with a message saying why.
#include "platform/user_folder.h"
#include "platform/user_lock.h"

#include <QString>

namespace pelko {

// The texts, for tests. folderProblemText: the message for a name problem, or
// for an unusable data root the start-up error followed by its path and reason.
QString folderProblemText(const UserFolder &f);
QString userInUseText(const QString &name);

enum class UserChoice {
    Chosen,   // `name` and `always` set, the user folder made and held by `lock`
    Declined, // the user closed the name dialog: the program ends quietly
    Failed,   // the start-up error was shown (the data root cannot be used): the program ends
};

UserChoice chooseUser(QString &name, int &always, bool askFirst, UserLock &lock);

} // namespace pelko
