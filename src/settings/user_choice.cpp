/*
 * Settles who is practising before the program goes on. chooseUser repeats the same steps, name
 * dialog, user folder, lock, until a name passes all of them, the user closes the dialog, or the
 * data root proves unusable. The other functions word the messages shown between the rounds.
 */
#include "settings/user_choice.h"

#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/user_lock.h"
#include "settings/CUserNameDlg.h"

#include <QCoreApplication>
#include <QDir>

namespace pelko {

namespace {

QString startUpError() { return QCoreApplication::translate("user_choice", "予期せぬエラーです！\n終了します！"); }

} // namespace

QString folderProblemText(const UserFolder &f)
{
    switch (f.problem) {
    case FolderProblem::None: return QString();
    case FolderProblem::NameTooLong:
        return QCoreApplication::translate("user_choice", "この名前は長すぎて、フォルダ名に使えません！\n短い名前を入力して下さい。");
    case FolderProblem::NameRefused:
        return QCoreApplication::translate("user_choice", "この名前は、このコンピュータのフォルダ名に使えません！\n"
                              "別の名前を入力して下さい。");
    case FolderProblem::NameTaken:
        return QCoreApplication::translate("user_choice", "「%1」はフォルダではないファイルが使っているため、この名前は使えません！\n"
                              "別の名前を入力して下さい。")
            .arg(QDir::toNativeSeparators(f.path));
    case FolderProblem::RootUnusable: {
        // Each arg call fills only its own piece before the pieces are joined, so a "%1" inside
        // the path is not replaced by the reason.
        QString text = startUpError() + QCoreApplication::translate("user_choice", "\n\n記録を置くフォルダ「%1」が使えません。")
                                            .arg(QDir::toNativeSeparators(f.path));
        if (!f.reason.isEmpty())
            text += QCoreApplication::translate("user_choice", "\n（%1）").arg(f.reason);
        return text;
    }
    }
    return QString();
}

QString userInUseText(const QString &name)
{
    return QCoreApplication::translate("user_choice", "「%1」さんは、別のウィンドウで練習中です！\n"
                          "別のユーザー名を入力して下さい。")
        .arg(name);
}

UserChoice chooseUser(QString &name, int &always, bool askFirst, UserLock &lock)
{
    // `name` and `always` go in as the suggestion and come out as the choice. With askFirst false,
    // the first round uses the given name without a dialog.
    bool ask = askFirst;
    for (;;) {
        if (ask) {
            CUserNameDlg dlg;
            dlg.m_NameStr = name;
            dlg.m_AlwaysCheck = always;
            if (dlg.exec() == 0) // closed: the user chose not to go on
                return UserChoice::Declined;
            // Copied back at once, so a further round opens with the name and check state just
            // entered.
            name = dlg.m_NameStr;
            always = dlg.m_AlwaysCheck;
        }
        ask = true; // whatever goes wrong from here, the user picks the name again
        const UserFolder f = makeUserFolder(dataRoot(), name);
        // Another name cannot cure an unusable root, so this ends the loop instead of asking
        // again.
        if (f.problem == FolderProblem::RootUnusable) {
            showMessage(nullptr, folderProblemText(f));
            return UserChoice::Failed;
        }
        if (f.problem != FolderProblem::None) {
            showMessage(nullptr, folderProblemText(f));
            continue;
        }
        // A folder that takes no lock file takes no records either; the program
        // still runs and reports each write that fails.
        if (lock.lock(f.path) == UserLock::Result::InUse) {
            showMessage(nullptr, userInUseText(name));
            continue;
        }
        return UserChoice::Chosen;
    }
}

} // namespace pelko
