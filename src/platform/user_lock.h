#pragma once
// One running program per user: a lock file in the user folder, held from the
// start-up until the program ends. A lock left by a program that crashed is
// taken over (its process is gone).
#include <QString>

#include <memory>

class QLockFile;

namespace pelko {

class UserLock
{
public:
    enum class Result {
        Locked,        // this program holds the folder now
        InUse,         // another running program holds it
        NotPossible,   // no lock file can be made there (a read-only folder)
    };

    UserLock();
    ~UserLock();
    UserLock(const UserLock &) = delete;
    UserLock &operator=(const UserLock &) = delete;

    // Takes the folder, giving up one held before (taking the same folder
    // again keeps it). Never waits for the other program.
    Result lock(const QString &folder, QString *reason = nullptr);
    void unlock();
    QString folder() const { return m_Folder; }

    // The lock file's name inside the user folder.
    static QString fileName();

private:
    std::unique_ptr<QLockFile> m_Lock;
    QString m_Folder;
};

} // namespace pelko
