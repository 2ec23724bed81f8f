#include "app/CMainFrame.h"
#include "view/CPelkoDoc.h"
#include "settings/profile.h"
#include "view/CPelkoView.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "settings/CUserNameDlg.h"
#include "settings/user_name_rules.h"
#include "support/modal_watcher.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QtTest>

using namespace pelko;

class TestStartUp : public QObject
{
    Q_OBJECT

    static void wipeProfile()
    {
        QSettings s(QStringLiteral("Rindel"), QStringLiteral("Pelko"));
        s.clear();
        s.sync();
    }

private slots:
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
        QTest::newRow("ソ") << QStringLiteral("ソニー") << int(NameCheck::Ok);
        QTest::newRow("表") << QStringLiteral("表計算") << int(NameCheck::Ok);
        QTest::newRow("能十ポ") << QStringLiteral("能十ポ") << int(NameCheck::Ok);
        QTest::newRow("ア") << QStringLiteral("アキラ") << int(NameCheck::Ok);
        QTest::newRow("dot") << QStringLiteral(".") << int(NameCheck::Unsafe);
        QTest::newRow("dotdot") << QStringLiteral("..") << int(NameCheck::Unsafe);
        QTest::newRow("one blank") << QStringLiteral(" ") << int(NameCheck::Unsafe);
        QTest::newRow("trailing blank") << QStringLiteral("taro ") << int(NameCheck::Unsafe);
        QTest::newRow("ideographic blank") << QStringLiteral("　taro") << int(NameCheck::Unsafe);
        QTest::newRow("inner blank") << QStringLiteral("ta ro") << int(NameCheck::Ok);
        QTest::newRow("newline") << QStringLiteral("ta\nro") << int(NameCheck::Unsafe);
        QTest::newRow("dots inside") << QStringLiteral("a..b") << int(NameCheck::Ok);
    }
    void nameCheck()
    {
        QFETCH(QString, name);
        QFETCH(int, result);
        QCOMPARE(int(checkUserName(name)), result);
    }

    void dialogRefusesAndAccepts()
    {
        MessageRecorder rec;
        CUserNameDlg dlg;
        dlg.m_NameStr = QString();
        dlg.m_AlwaysCheck = 0;
        dlg.show();
        dlg.OnOK();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("何か文字を入力して下さい！")});
        QCOMPARE(dlg.result(), 0);
        dlg.nameEdit()->setText(QStringLiteral("a|b"));
        dlg.OnOK();
        QCOMPARE(rec.texts().last(), QStringLiteral("\\/:,;*?\"<>| は、使えません！"));
        QCOMPARE(dlg.nameEdit()->selectedText(), QStringLiteral("a|b"));
        QVERIFY(dlg.isVisible());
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
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("ユーザー名の設定"));
        QCOMPARE(view.state().m_UserNameStr, QStringLiteral("hanako"));
        QVERIFY(QFileInfo(userFolder(QStringLiteral("hanako"))).isDir());
        QCOMPARE(doc.GetTitle(), QStringLiteral("指走り！２---hanako---ノーマル　タイプ---ビギナー"));
        QVERIFY(rec.messages.isEmpty());
        view.ShutDown();
        QCOMPARE(profile::load().userName, QStringLiteral("hanako"));
    }

    void alwaysFlagSkipsThePrompt()
    {
        ModalWatcher watcher;
        ProfileValues p;
        p.userName = QStringLiteral("user1");
        p.alwaysFlug = 1;
        p.typeFlug = 4;
        profile::save(p);
        CMainFrame frame;
        QVERIFY(frame.view()->StartUp());
        QVERIFY(watcher.seen.isEmpty());
        QCOMPARE(frame.view()->state().m_TypeFlug, 4);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTRY_COMPARE(frame.windowTitle(), QStringLiteral("指走り！２---user1---数字　タイプ---ビギナー - Pelko"));
    }

    void unsafeStoredNameIsAskedAgain()
    {
        ModalWatcher watcher;
        watcher.onDialog = [](QDialog *d) {
            if (auto *n = qobject_cast<CUserNameDlg *>(d)) {
                n->nameEdit()->setText(QStringLiteral("safe"));
                n->OnOK();
            }
        };
        ProfileValues p;
        p.userName = QStringLiteral("../outside");
        p.alwaysFlug = 1;
        profile::save(p);
        CPelkoDoc doc;
        CPelkoView view(&doc);
        QVERIFY(view.StartUp());
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(view.state().m_UserNameStr, QStringLiteral("safe"));
    }

    void closingThePromptEndsTheProgram()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        watcher.onDialog = [](QDialog *d) { d->close(); };
        CPelkoDoc doc;
        CPelkoView view(&doc);
        QVERIFY(!view.StartUp());
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("予期せぬエラーです！\n終了します！")});
    }

    void unusableFolderEndsTheProgram()
    {
        MessageRecorder rec;
        QDir().mkpath(dataRoot());
        QFile f(userFolder(QStringLiteral("plainfile")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        ProfileValues p;
        p.userName = QStringLiteral("plainfile");
        p.alwaysFlug = 1;
        profile::save(p);
        CPelkoDoc doc;
        CPelkoView view(&doc);
        QVERIFY(!view.StartUp());
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("予期せぬエラーです！\n終了します！")});
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
