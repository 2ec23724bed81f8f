/*
 * Checks how the program gets from a stored profile to a user with a folder of their own. The name
 * rules and the name dialog are tested alone first, then whole starts through StartUp or
 * InitInstance, where a stored name is used or a prompt is answered by a watcher. Refused names,
 * unusable folders and locks held elsewhere must lead back to the prompt or end the start. The
 * tests share the stored profile and the data folder: the profile is wiped before each test, but
 * the folder is emptied only once, so user folders made by one test are still there in later ones.
 */
#include "app/CMainFrame.h"
#include "app/CPelkoApp.h"
#include "view/CPelkoDoc.h"
#include "platform/profile_store.h"
#include "settings/profile.h"
#include "view/CPelkoView.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/user_lock.h"
#include "settings/CUserNameDlg.h"
#include "settings/user_name_rules.h"
#include "support/file_system_cases.h"
#include "support/lock_host.h"
#include "support/modal_watcher.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QSettings>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace pelko;

// Qt Test runs the private slots as tests, so the helpers stand above them as plain static
// functions.
class TestStartUp : public QObject
{
    Q_OBJECT

    static void wipeProfile()
    {
        // Opens the store in the format the profile code names. sync writes the clearing out at
        // once, so a later load can't meet values of an earlier test.
        QSettings s(profile::storeFormat(), QSettings::UserScope, QStringLiteral("Rindel"), QStringLiteral("Pelko"));
        s.clear();
        s.sync();
    }

    // A stored profile naming `user`, used without asking when `always` is 1.
    static void storeUser(const QString &user, int always = 1)
    {
        // Fields not set here keep the defaults of ProfileValues.
        ProfileValues p;
        p.userName = user;
        p.alwaysFlug = always;
        profile::save(p);
    }

    // Answers every name prompt with `name`, noting the name it offered.
    static void answerNamePrompt(ModalWatcher &watcher, const QString &name, QStringList *offered = nullptr)
    {
        // The lambda runs long after this function has returned, so it holds its own copy of the
        // name. The list behind the pointer must live as long as the watcher. Other dialogs are
        // left alone.
        watcher.onDialog = [name, offered](QDialog *d) {
            if (auto *n = qobject_cast<CUserNameDlg *>(d)) {
                // Noted before setText, which overwrites the name the dialog offered.
                if (offered)
                    *offered << n->nameEdit()->text();
                n->nameEdit()->setText(name);
                n->OnOK();
            }
        };
    }

private slots:
    void initTestCase()
    {
        // The test's own data folder, emptied of what a run that stopped halfway left
        // (a user folder with a lock file would refuse its name in every later run).
        QVERIFY(!qgetenv("PELKO_DATA_DIR").isEmpty());
        // The check above leaves the function when the variable is not set, so this removal can't
        // reach the folder the program would use without it.
        QDir(dataRoot()).removeRecursively();
    }
    void init() { wipeProfile(); }

    void nameCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        QTest::newRow("taro") << QStringLiteral("taro") << int(NameCheck::Ok);
        QTest::newRow("empty") << QString() << int(NameCheck::Empty);
        QTest::newRow("slash") << QStringLiteral("a/b") << int(NameCheck::Refused);
        QTest::newRow("colon") << QStringLiteral("c:") << int(NameCheck::Refused);
        QTest::newRow("comma") << QStringLiteral("x,y") << int(NameCheck::Refused);
        QTest::newRow("backslash") << QStringLiteral("a\\b") << int(NameCheck::Refused);
        // In Shift-JIS the second byte of ソ, 表, 能 and 十 is 0x5C, the backslash, and that of ポ is
        // 0x7C, the vertical bar. A check that went byte by byte would refuse these names; the
        // check has to go by characters.
        QTest::newRow("ソ") << QStringLiteral("ソニー") << int(NameCheck::Ok);
        QTest::newRow("表") << QStringLiteral("表計算") << int(NameCheck::Ok);
        QTest::newRow("能十ポ") << QStringLiteral("能十ポ") << int(NameCheck::Ok);
        QTest::newRow("ア") << QStringLiteral("アキラ") << int(NameCheck::Ok);
        // As a folder name these two would mean the data root itself and its parent.
        QTest::newRow("dot") << QStringLiteral(".") << int(NameCheck::Unsafe);
        QTest::newRow("dotdot") << QStringLiteral("..") << int(NameCheck::Unsafe);
        // Blanks are refused at either end, the ideographic one included, but allowed between
        // letters as in "ta ro".
        QTest::newRow("one blank") << QStringLiteral(" ") << int(NameCheck::Unsafe);
        QTest::newRow("trailing blank") << QStringLiteral("taro ") << int(NameCheck::Unsafe);
        QTest::newRow("ideographic blank") << QStringLiteral("　taro") << int(NameCheck::Unsafe);
        QTest::newRow("inner blank") << QStringLiteral("ta ro") << int(NameCheck::Ok);
        QTest::newRow("newline") << QStringLiteral("ta\nro") << int(NameCheck::Unsafe);
        QTest::newRow("dots inside") << QStringLiteral("a..b") << int(NameCheck::Ok);
        // Names Windows keeps for devices, and a trailing dot, are refused there only.
#ifdef Q_OS_WIN
        const int onWindows = int(NameCheck::Unsafe);
#else
        const int onWindows = int(NameCheck::Ok);
#endif
        QTest::newRow("CON") << QStringLiteral("CON") << onWindows;
        QTest::newRow("trailing dot") << QStringLiteral("taro.") << onWindows;
        QTest::newRow("nul with extension") << QStringLiteral("nul.txt") << onWindows;
    }
    void nameCheck()
    {
        QFETCH(QString, name);
        QFETCH(int, result);
        QCOMPARE(int(checkUserName(name)), result);
    }

    // Asks the Windows rule directly, so it is tested on other systems too, where checkUserName
    // lets these names through.
    void windowsNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("CON") << QStringLiteral("CON") << true;
        QTest::newRow("lower case") << QStringLiteral("aux") << true;
        // An extension does not free a device name, nor does case: what stands before the first
        // dot decides. "lpt9.x.y" is judged as "lpt9".
        QTest::newRow("mixed case, extension") << QStringLiteral("Prn.log") << true;
        QTest::newRow("blank before extension") << QStringLiteral("NUL .txt") << true;
        QTest::newRow("COM1") << QStringLiteral("COM1") << true;
        QTest::newRow("lpt9.x.y") << QStringLiteral("lpt9.x.y") << true;
        QTest::newRow("console input") << QStringLiteral("CONIN$") << true;
        QTest::newRow("trailing dot") << QStringLiteral("taro.") << true;
        // The device numbers tested are single digits from 1, so neither 0 nor the two-digit 10
        // makes a device name.
        QTest::newRow("COM0 is a name") << QStringLiteral("COM0") << false;
        QTest::newRow("COM10 is a name") << QStringLiteral("COM10") << false;
        QTest::newRow("longer word") << QStringLiteral("CONSOLE") << false;
        // Before the first dot stands "my", which is no device; "con" as an extension does no
        // harm.
        QTest::newRow("device inside") << QStringLiteral("my.con") << false;
        QTest::newRow("full-width") << QStringLiteral("ＣＯＮ") << false;
        QTest::newRow("leading dot") << QStringLiteral(".taro") << false;
    }
    void windowsNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        QCOMPARE(windowsRefusesName(name), refused);
    }

    void dialogRefusesAndAccepts()
    {
        // Collects the messages OnOK raises, so that their texts can be compared below.
        MessageRecorder rec;
        CUserNameDlg dlg;
        // The two members are the dialog's input as well as its output: set before it is shown,
        // read again once it has been accepted.
        dlg.m_NameStr = QString();
        dlg.m_AlwaysCheck = 0;
        dlg.show();
        dlg.OnOK();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("何か文字を入力して下さい！")});
        // A refusal leaves the dialog open without a result; 0 is also what it holds before any
        // answer.
        QCOMPARE(dlg.result(), 0);
        dlg.nameEdit()->setText(QStringLiteral("a|b"));
        dlg.OnOK();
        QCOMPARE(rec.texts().last(), QStringLiteral("\\/:,;*?\"<>| は、使えません！"));
        // The refused text stays in the field, selected, so that the next typing replaces it.
        QCOMPARE(dlg.nameEdit()->selectedText(), QStringLiteral("a|b"));
        QVERIFY(dlg.isVisible());
#ifdef Q_OS_WIN
        // A device name with an extension passes the test for forbidden characters and meets the
        // second message instead.
        dlg.nameEdit()->setText(QStringLiteral("con.txt"));
        dlg.OnOK();
        QCOMPARE(rec.texts().last(), QStringLiteral("この名前はフォルダ名に使えません！\n"
                                                    "「.」「..」、前後の空白、制御文字は使えません。"));
        QVERIFY(dlg.isVisible());
#endif
        QTest::keyClick(&dlg, Qt::Key_Escape); // cannot cancel
        QVERIFY(dlg.isVisible());
        dlg.nameEdit()->setText(QStringLiteral("ソ"));
        dlg.alwaysBox()->setChecked(true);
        QTest::keyClick(dlg.nameEdit(), Qt::Key_Return); // Enter in the field checks like OK
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_NameStr, QStringLiteral("ソ"));
        QCOMPARE(dlg.m_AlwaysCheck, 1);
    }

    void promptNamesTheUserFolder()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        // The prompt is modal and StartUp waits for it, so the answer must be in place before
        // StartUp is called.
        watcher.onDialog = [](QDialog *d) {
            if (auto *n = qobject_cast<CUserNameDlg *>(d)) {
                QCOMPARE(n->nameEdit()->text(), QStringLiteral("old"));
                n->nameEdit()->setText(QStringLiteral("hanako"));
                n->OnOK();
            }
        };
        ProfileValues p;
        p.userName = QStringLiteral("old");
        profile::save(p);
        CPelkoDoc doc;
        CPelkoView view(&doc);
        QVERIFY(view.StartUp());
        // Exactly one prompt: the stored name alone does not skip it, as the always flag was not
        // set.
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("ユーザー名の設定"));
        QCOMPARE(view.state().m_UserNameStr, QStringLiteral("hanako"));
        QVERIFY(QFileInfo(userFolder(QStringLiteral("hanako"))).isDir());
        QCOMPARE(doc.GetTitle(), QStringLiteral("指走り！２---hanako---ノーマル　タイプ---ビギナー"));
        QVERIFY(rec.messages.isEmpty());
        view.ShutDown();
        // Read back after ShutDown, when the name given in the prompt must have replaced "old" in
        // the store.
        QCOMPARE(profile::load().userName, QStringLiteral("hanako"));
    }

    void alwaysFlagSkipsThePrompt()
    {
        ModalWatcher watcher;
        ProfileValues p;
        p.userName = QStringLiteral("user1");
        p.alwaysFlug = 1;
        // A type other than the one the title shows for a fresh profile, so the test can tell that
        // the stored type was taken over. Type 4 appears in the title as 数字.
        p.typeFlug = 4;
        profile::save(p);
        CMainFrame frame;
        QVERIFY(frame.view()->StartUp());
        QVERIFY(watcher.seen.isEmpty());
        QCOMPARE(frame.view()->state().m_TypeFlug, 4);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The title is polled, as it may change only after the window is shown. The frame adds " -
        // Pelko" to the document's own title.
        QTRY_COMPARE(frame.windowTitle(), QStringLiteral("指走り！２---user1---数字　タイプ---ビギナー - Pelko"));
    }

    void unsafeStoredNameIsAskedAgain()
    {
        ModalWatcher watcher;
        answerNamePrompt(watcher, QStringLiteral("safe"));
        // The name would lead out of the data root. The always flag is 1 here, yet the stored name
        // is still checked before use, so the prompt comes.
        storeUser(QStringLiteral("../outside"));
        CPelkoDoc doc;
        CPelkoView view(&doc);
        QVERIFY(view.StartUp());
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(view.state().m_UserNameStr, QStringLiteral("safe"));
    }

    void closingThePromptEndsTheProgramQuietly()
    {
        // Closing the prompt is the user's choice, not an error: no message, status 0.
        MessageRecorder rec;
        ModalWatcher watcher;
        // close() ends the dialog without an answer, unlike Escape, which it ignores. init has
        // wiped the profile, so there is no stored name to start with and the prompt must come.
        watcher.onDialog = [](QDialog *d) { d->close(); };
        CPelkoApp app;
        QVERIFY(!app.InitInstance());
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY(rec.texts().isEmpty());
        QCOMPARE(app.ExitCode(), 0);
        QVERIFY(!app.mainFrame());
    }

    void unusableNameBringsTheDialogBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("always");
        const QString tooLong = QStringLiteral("この名前は長すぎて");
        // Common file systems allow 255 bytes or units for one name, so 256 is the first length
        // that fails.
        QTest::newRow("256 x a") << QString(256, QLatin1Char('a')) << tooLong << 0;
#ifdef Q_OS_WIN
        // Windows counts a name in UTF-16 units, not in bytes.
        QTest::newRow("256 x あ") << QString(256, QChar(0x3042)) << tooLong << 0;
#else
        // あ takes three bytes in UTF-8: 86 of them make 258 bytes, over 255, while 85 would just
        // fit.
        QTest::newRow("86 x あ") << QString(86, QChar(0x3042)) << tooLong << 0;
#endif
        // With the flag at 1 the bad name comes from the profile and is tried without asking; with
        // 0 it is typed into the first prompt.
        QTest::newRow("stored with the always flag") << QString(300, QLatin1Char('b')) << tooLong << 1;
        QTest::newRow("a file has the name") << QStringLiteral("plainfile")
                                             << QStringLiteral("フォルダではないファイル") << 1;
    }
    void unusableNameBringsTheDialogBack()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, always);
        // Only the rows made of あ are skipped there; the others run everywhere.
        if (name.startsWith(QChar(0x3042)))
            PELKO_SKIP_WHERE_LONG_NAMES_ARE_CUT_SHORT();
        // The data root may not exist yet, since initTestCase removed it, and the plain file below
        // needs it.
        QDir().mkpath(dataRoot());
        // An ordinary file where the folder of the user "plainfile" would be, so that folder can't
        // be made.
        QFile f(userFolder(QStringLiteral("plainfile")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        MessageRecorder rec;
        ModalWatcher watcher;
        QStringList offered;
        watcher.onDialog = [&](QDialog *d) {
            if (auto *n = qobject_cast<CUserNameDlg *>(d)) {
                offered << n->nameEdit()->text();
                // With always 0 the first prompt offers "old" and gets the bad name, and the
                // second gets "taro". With always 1 the stored name has failed already, so the
                // first prompt gets "taro".
                n->nameEdit()->setText(offered.size() == 1 && !always ? name : QStringLiteral("taro"));
                n->OnOK();
            }
        };
        storeUser(always ? name : QStringLiteral("old"), always);
        CPelkoDoc doc;
        CPelkoView view(&doc);
        QVERIFY(view.StartUp());
        // One refusal in either case, so one message, though the number of prompts differs.
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY2(rec.messages[0].text.contains(message), qPrintable(rec.messages[0].text));
        QCOMPARE(rec.messages[0].caption, appCaption());
        // The dialog came back with the refused name in it, and the next name works.
        QCOMPARE(offered.last(), name);
        QCOMPARE(view.state().m_UserNameStr, QStringLiteral("taro"));
        QVERIFY(QFileInfo(userFolder(QStringLiteral("taro"))).isDir());
        // The file in the way was neither deleted nor replaced.
        QVERIFY(QFileInfo(userFolder(QStringLiteral("plainfile"))).isFile());
    }

    void unusableDataRootEndsNamingIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("root is a file") << "file";
        QTest::newRow("root under a file") << "under";
#ifdef Q_OS_UNIX
        QTest::newRow("read-only root") << "readonly"; // Windows folders have no such permission
#endif
    }
    void unusableDataRootEndsNamingIt()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        QString root = dir.filePath(QStringLiteral("root"));
        if (how == "readonly") {
#ifdef Q_OS_UNIX
            // Root may write in spite of the permissions, so the folder would not be read-only for
            // it.
            if (geteuid() == 0)
                QSKIP("permissions do not stop root");
#endif
            QVERIFY(QDir().mkdir(root));
            // Without the write permission the folder can still be entered and read, but nothing
            // can be made in it.
            QVERIFY(QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            // Makes a file with the root's name. For "under" the root is then a path below that
            // file, which can't be created as a folder.
            QFile f(root);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (how == "under")
                root += QStringLiteral("/data");
        }
        const QByteArray old = qgetenv("PELKO_DATA_DIR");
        qputenv("PELKO_DATA_DIR", QFile::encodeName(root));
        MessageRecorder rec;
        ModalWatcher watcher;
        // The always flag is on, so a prompt could come only from the failure itself; the last
        // check shows that none does.
        storeUser(QStringLiteral("hanako"));
        // Both start with the value the checks below reject, so an assignment that did not happen
        // would show.
        bool started = true;
        bool declined = true;
        {
            CPelkoDoc doc;
            CPelkoView view(&doc);
            started = view.StartUp();
            declined = view.StartUpDeclined();
        }
        // The variable and the permissions are put back before the first check, since a failing
        // check returns at once and later tests would inherit the broken root. The view is gone by
        // then too.
        qputenv("PELKO_DATA_DIR", old);
        // Lets the temporary folder be deleted. In the "under" case the path does not exist and
        // the call simply fails.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!started);
        QVERIFY(!declined); // an error, not the user's choice: the program ends with status 1
        // One message and no prompt: another user name would not help when the root itself can't
        // be used.
        QCOMPARE(rec.messages.size(), 1);
        const QString text = rec.messages[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("予期せぬエラーです！\n終了します！\n\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("「%1」").arg(QDir::toNativeSeparators(root))), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("（")), qPrintable(text)); // the system's reason
        QVERIFY(watcher.seen.isEmpty());
    }

    void userInUseBringsTheDialogBack()
    {
        // Another program holds "hanako": this start says so and offers the dialog.
        QDir().mkpath(userFolder(QStringLiteral("hanako")));
        // A second lock object on the same file stands in for the other program; both use the name
        // from UserLock. tryLock(0) does not wait.
        QLockFile other(userFolder(QStringLiteral("hanako")) + QLatin1Char('/') + UserLock::fileName());
        QVERIFY(other.tryLock(0));
        MessageRecorder rec;
        ModalWatcher watcher;
        QStringList offered;
        answerNamePrompt(watcher, QStringLiteral("jiro"), &offered);
        storeUser(QStringLiteral("hanako"));
        CPelkoDoc doc;
        CPelkoView view(&doc);
        QVERIFY(view.StartUp());
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("「hanako」さんは、別のウィンドウで練習中です！\n"
                                                         "別のユーザー名を入力して下さい。")});
        QCOMPARE(offered, QStringList{QStringLiteral("hanako")});
        QCOMPARE(view.state().m_UserNameStr, QStringLiteral("jiro"));
        // The lock went to the folder of the name finally accepted, not the one first tried.
        QCOMPARE(view.userLock().folder(), userFolder(QStringLiteral("jiro")));

        // Given up by the other program, or left by one that crashed, it is free.
        other.unlock();
        UserLock lock;
        QCOMPARE(lock.lock(userFolder(QStringLiteral("hanako"))), UserLock::Result::Locked);
        QVERIFY(QFileInfo::exists(userFolder(QStringLiteral("hanako")) + QLatin1Char('/') + UserLock::fileName()));
        // Released so that the lock file can be written by hand below.
        lock.unlock();
        QFile stale(userFolder(QStringLiteral("hanako")) + QLatin1Char('/') + UserLock::fileName());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // Written in the layout of QLockFile: process number, program name, host. The host must be
        // this machine, as a process number says nothing about another one. No process should have
        // this number, so the lock counts as left behind although the file is new.
        stale.write("999999999\npelko\n" + lockFileHost().toUtf8() + "\n");
        stale.close();
        QCOMPARE(lock.lock(userFolder(QStringLiteral("hanako"))), UserLock::Result::Locked);
        lock.unlock();
    }

    void crashTemporariesAreSweptAtStartUp()
    {
        const QString folder = userFolder(QStringLiteral("sweep"));
        QDir().mkpath(folder);
        // The name an unfinished save leaves: the log's own name, ".saving-" and a random ending.
        QFile t(folder + QStringLiteral("/RndDetail.dat.saving-Ab12Cd"));
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("half a log");
        t.close();
        // Also begins with the log's name but lacks the ".saving-" part, so the sweep must leave
        // it.
        QFile keep(folder + QStringLiteral("/RndDetail.dat.backup"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        ModalWatcher watcher;
        storeUser(QStringLiteral("sweep"));
        CPelkoDoc doc;
        CPelkoView view(&doc);
        QVERIFY(view.StartUp());
        QVERIFY(!t.exists());
        QVERIFY(keep.exists());
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
