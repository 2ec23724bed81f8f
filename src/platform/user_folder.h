#pragma once
// Making the folder of one user inside the data root, with the reason when it
// cannot be made: the name (too long, refused by the file system, taken by a
// file) or the data root itself.
#include <QString>

namespace pelko {

enum class FolderProblem {
    None,         // the folder is there (made now or before, or a link to one)
    NameTooLong,  // longer than the file system allows for one name
    NameRefused,  // the file system does not accept the name
    NameTaken,    // something that is not a folder has the name
    RootUnusable, // the data root is missing and cannot be made, or cannot take a folder
};

struct UserFolder
{
    FolderProblem problem = FolderProblem::None;
    QString path;   // the user folder, or the data root when that is the problem
    QString reason; // the system's reason, when it gave one
};

// Makes root + "/" + name (and the root first, when it is missing).
UserFolder makeUserFolder(const QString &root, const QString &name);

} // namespace pelko
