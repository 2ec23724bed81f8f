// The settings panel: its window and buttons, clicks that run the menu's handlers,
// greying during a drill, the keys it swallows or passes on, and its position.
#include "support/drill_probe.h"
#include "settings/profile.h"
#include "frame_fixture.h"
#include "support/modal_watcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

using namespace pelko;

namespace {

// Opens the real settings panel through the main window's menu command and compares what the
// panel, the menu and the view show. Clicks, keys and commands change the view's flags, the
// panel's check marks are drawn from those flags, and the tests read both sides as short strings
// of x and dot. Each test starts from a fresh frame, so the flags begin with Amateur and WordPro
// chosen. The position of a mark in a string is the position of the id in this list, so a change
// of order here changes each expected string below.
const QList<int> kPanelIds{cmd::Beginner, cmd::Amateur, cmd::Pro,   cmd::Practice,    cmd::Random,   cmd::WordPro,
                           cmd::Suuji,    cmd::Kana,    cmd::BGM,   cmd::BlindMaster, cmd::MultiUser};

// The check states of the eleven buttons, in creation order.
QString panelChecks(const CSetDlg &panel)
{
    QString s;
    for (int id : kPanelIds)
        s += panel.button(id)->isChecked() ? QLatin1Char('x') : QLatin1Char('.');
    return s;
}

} // namespace

class TestSetDlg : public QObject
{
    Q_OBJECT

    FrameFixture f;

    QString viewSnapshot() const
    {
        // Everything a panel button can change, in one string, so that two ways of giving a
        // command can be compared at once. The play flag is not part of it; tests that care about
        // a running drill check it separately.
        CPelkoView *v = f.view;
        QString marks;
        for (int id : kPanelIds)
            marks += f.checked(id) ? QLatin1Char('x') : QLatin1Char('.');
        // Each single arg() fills the lowest marker left, so the order of the calls must follow
        // the numbers. The last call fills %10 and %11 together.
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 | %8 | layout %9 | menu %10 | panel %11")
            .arg(v->state().m_TypeFlug).arg(v->state().m_TypeStr).arg(v->state().m_TimeFlug).arg(v->state().m_TimeLimit)
            .arg(v->state().m_BGMFlug).arg(v->state().m_ModeFlug).arg(v->state().m_AlwaysFlug)
            .arg(f.frame->document()->GetTitle())
            .arg(f.frame->keyBoardDlg().m_LayoutFlug)
            .arg(marks, panelChecks(f.frame->setDlg()));
    }

    void openPanel()
    {
        f.command(cmd::SetDlg);
        QVERIFY(f.frame->setDlg().IsWindow());
        QVERIFY(QTest::qWaitForWindowExposed(f.frame->setDlg().window()));
    }

    // The point is near the left end, where the indicator is drawn, and halfway down a button 20
    // pixels high. The centre of a wide button could lie beyond its text, where a click need not
    // count.
    void click(int id) { QTest::mouseClick(f.frame->setDlg().button(id), Qt::LeftButton, {}, QPoint(5, 10)); }

private slots:
    // Qt Test runs init and cleanup around each data row as well as each plain test, so no flag or
    // open panel carries over from one row to the next.
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void windowWithCloseBox()
    {
        openPanel();
        QWidget *w = f.frame->setDlg().window();
        QCOMPARE(w->windowTitle(), QStringLiteral("設定"));
        QVERIFY(w->isWindow());
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint); // it closes as the menu item does
        QCOMPARE(w->size(), QSize(350, 195));
        QCOMPARE(w->parentWidget(), f.frame.get()); // owned by the main window

        // The group boxes hold their buttons; the check boxes lie below both.
        QGroupBox *time = nullptr, *type = nullptr;
        for (QGroupBox *g : w->findChildren<QGroupBox *>()) {
            if (g->title() == QStringLiteral("時間設定"))
                time = g;
            if (g->title() == QStringLiteral("タイプ設定"))
                type = g;
        }
        // Returns from the test here if a title was not found, before either pointer is used.
        QVERIFY(time && type);
        QVERIFY(!time->geometry().intersects(type->geometry()));
        // geometry() is relative to the parent widget, so comparing it with the group boxes holds
        // only while buttons and boxes are placed in the same coordinates, those of the panel.
        auto shown = [this](int id) { return f.frame->setDlg().button(id)->geometry(); };
        for (int id : {cmd::Beginner, cmd::Amateur, cmd::Pro, cmd::Practice})
            QVERIFY2(time->geometry().contains(shown(id)), qPrintable(f.frame->setDlg().button(id)->text()));
        for (int id : {cmd::Random, cmd::WordPro, cmd::Suuji, cmd::Kana})
            QVERIFY2(type->geometry().contains(shown(id)), qPrintable(f.frame->setDlg().button(id)->text()));
        for (int id : {cmd::BGM, cmd::BlindMaster, cmd::MultiUser}) {
            // QRect::bottom() is the last row inside the rectangle, so a strictly greater top
            // means that the two share no row of pixels.
            QVERIFY(shown(id).top() > time->geometry().bottom());
            QVERIFY(shown(id).top() > type->geometry().bottom());
            QVERIFY(w->rect().contains(shown(id)));
        }
    }

    void buttons_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("rect"); // left, top, right, bottom of the button
        QTest::addColumn<bool>("radio");
        auto row = [](const char *name, int id, const char *text, int l, int t, int r, int b, bool radio) {
            // QRect built from two points includes the second one, hence the minus one: left 10
            // and right 190 give a width of 180, top 20 and bottom 40 a height of 20.
            QTest::newRow(name) << id << QString::fromUtf8(text) << QRect(QPoint(l, t), QPoint(r - 1, b - 1)) << radio;
        };
        // The texts are compared character by character. The closing parenthesis is full-width in
        // this row and half-width in the next three, and the runs of spaces count too.
        row("ビギナー", cmd::Beginner, "ビギナー    (６０秒）", 10, 20, 190, 40, true);
        row("アマチュア", cmd::Amateur, "アマチュア (４０秒)", 10, 40, 190, 60, true);
        row("プロ", cmd::Pro, "プロ         (２０秒)", 10, 60, 190, 80, true);
        row("練習", cmd::Practice, "練習         (無制限)", 10, 80, 190, 100, true);
        row("ランダム", cmd::Random, "ランダム", 220, 20, 310, 40, true);
        row("ワープロ", cmd::WordPro, "ワープロ", 220, 40, 310, 60, true);
        row("数字", cmd::Suuji, "数字", 220, 60, 310, 80, true);
        row("かな", cmd::Kana, "かな", 220, 80, 310, 100, true);
        row("効果音", cmd::BGM, "効果音の　ＯＮ／ＯＦＦ", 10, 110, 310, 130, false);
        row("ブラインド", cmd::BlindMaster, "ブラインドマスター！", 10, 130, 310, 150, false);
        row("マルチ", cmd::MultiUser, "マルチユーザー", 10, 150, 310, 170, false);
    }

    void buttons()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QRect, rect);
        QFETCH(bool, radio);
        openPanel();
        QAbstractButton *b = f.frame->setDlg().button(id);
        QVERIFY(b);
        QCOMPARE(b->text(), text);
        QCOMPARE(b->geometry(), rect);
        // Neither button class derives from the other, so exactly one of these two casts succeeds
        // for a button of the right kind.
        QCOMPARE(qobject_cast<QRadioButton *>(b) != nullptr, radio);
        QCOMPARE(qobject_cast<QCheckBox *>(b) != nullptr, !radio);
        QVERIFY(b->isEnabled());
        QVERIFY(b->isVisible());
    }

    void updateButtonsShowsTheViewsFlags()
    {
        openPanel();
        QCOMPARE(panelChecks(f.frame->setDlg()), QStringLiteral(".x...x....."));
        // Writing the state directly goes round the command handlers, so the test shows what
        // UpdateButtons does by itself.
        pelko::PelkoState &s = f.view->stateForTesting();
        s.m_TimeFlug = 3;
        s.m_TypeFlug = 3;
        s.m_BGMFlug = 1;
        s.m_ModeFlug = 0;
        s.m_AlwaysFlug = 1;
        f.frame->setDlg().UpdateButtons();
        // Time 3 marks Pro (third place), type 3 marks Kana (eighth), and the BGM and always flags
        // mark the ninth and eleventh. Mode 0 leaves BlindMaster, the tenth, empty.
        QCOMPARE(panelChecks(f.frame->setDlg()), QStringLiteral("..x....xx.x"));
        // A flag out of its range leaves its group as it was.
        s.m_TimeFlug = 0;
        s.m_TypeFlug = 7;
        f.frame->setDlg().UpdateButtons();
        // The marks set by the valid values 3 and 3 must still stand: 0 lies below the range and 7
        // above it, and neither may clear a group.
        QCOMPARE(panelChecks(f.frame->setDlg()), QStringLiteral("..x....xx.x"));
    }

    // Check marks follow the flags, not the mouse. If a button toggled itself, its mark could
    // differ from the view's state whenever a command changed nothing.
    void aClickAloneChangesNoCheckState()
    {
        // A panel whose owner has no commands: nothing answers the clicks.
        QWidget owner;
        CSetDlg dlg;
        QVERIFY(dlg.Create(&owner));
        dlg.ShowWindow();
        for (int id : kPanelIds)
            QTest::mouseClick(dlg.button(id), Qt::LeftButton, {}, QPoint(5, 10));
        for (int id : kPanelIds)
            QVERIFY(!dlg.button(id)->isChecked());
        // With all flags at 1 the first button of each radio group and all three check boxes are
        // marked. An ordinary check box would lose its mark on the next click, so those three are
        // the telling cases.
        dlg.SetFlagSource([] { return PanelFlags{1, 1, 1, 1, 1}; });
        dlg.UpdateButtons();
        for (int id : {cmd::Beginner, cmd::Random, cmd::BGM, cmd::BlindMaster, cmd::MultiUser}) {
            QTest::mouseClick(dlg.button(id), Qt::LeftButton, {}, QPoint(5, 10));
            QVERIFY(dlg.button(id)->isChecked());
        }
        QVERIFY(!dlg.button(cmd::Amateur)->isChecked());
    }

    void aClickDoesWhatTheMenuDoes_data()
    {
        QTest::addColumn<int>("id");
        for (int id : kPanelIds)
            QTest::newRow(qPrintable(QString::number(id))) << id;
    }

    void aClickDoesWhatTheMenuDoes()
    {
        // Runs one command twice from the same start, first by a click and then through the menu,
        // and requires the same snapshot after both.
        QFETCH(int, id);
        f.command(cmd::KeyBoardDlg); // the guide follows the type from either path
        openPanel();
        const QString before = viewSnapshot();
        click(id);
        const QString byPanel = viewSnapshot();
        // Amateur and WordPro are the choices at the start, so picking them again must leave the
        // snapshot alone. The other nine ids must change it, or the comparison of the two paths
        // would prove nothing.
        if (id != cmd::WordPro && id != cmd::Amateur)
            QVERIFY(byPanel != before);
        else
            QCOMPARE(byPanel, before); // the type or time already chosen: nothing changes

        // The same start, the menu item instead of the button.
        f.stop();
        f.start();
        f.command(cmd::KeyBoardDlg);
        openPanel();
        // Confirms that the restarted frame kept nothing from the click; otherwise the final
        // comparison would start from two different states.
        QCOMPARE(viewSnapshot(), before);
        f.command(id);
        QCOMPARE(viewSnapshot(), byPanel);
        QVERIFY(f.messages->messages.isEmpty());
    }

    void kanaButtonSwitchesTypeBoardAndTitle()
    {
        f.command(cmd::KeyBoardDlg);
        openPanel();
        click(cmd::Kana);
        QCOMPARE(f.view->state().m_TypeFlug, 3);
        QCOMPARE(f.view->state().m_TypeStr, QStringLiteral("かな　タイプ"));
        QCOMPARE(f.frame->document()->GetTitle(), QStringLiteral("指走り！２---menus---かな　タイプ---アマチュア"));
        QCOMPARE(f.frame->keyBoardDlg().m_LayoutFlug, 1);
        // Only the type mark moves, from the sixth place to the eighth; Amateur in the second
        // place stays.
        QCOMPARE(panelChecks(f.frame->setDlg()), QStringLiteral(".x.....x..."));
        QVERIFY(f.checked(cmd::Kana));
        QVERIFY(!f.checked(cmd::WordPro));
    }

    void greyedWhileADrillRuns_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("stop") << QStringLiteral("stop");
        QTest::newRow("time") << QStringLiteral("time");
        QTest::newRow("keys") << QStringLiteral("keys");
    }

    void greyedWhileADrillRuns()
    {
        QFETCH(QString, ending);
        ModalWatcher results; // closes the result dialog of a finished drill
        openPanel();
        // Must come before Start, since the button is greyed afterwards. It also sets the 20
        // second limit that the "time" row counts on.
        click(cmd::Pro);
        f.command(cmd::Start);
        QCOMPARE(f.view->state().m_PlayFlug, 1);
        for (int id : kPanelIds)
            QVERIFY(!f.frame->setDlg().button(id)->isEnabled());
        const QString checks = panelChecks(f.frame->setDlg());
        click(cmd::Kana); // greyed: no effect
        // Still WordPro; a click that got through would have made it 3, as in the かな test.
        QCOMPARE(f.view->state().m_TypeFlug, 2);
        QCOMPARE(panelChecks(f.frame->setDlg()), checks);

        if (ending == QLatin1String("stop")) {
            f.command(cmd::Stop);
        } else if (ending == QLatin1String("time")) {
            // Each direct call stands for one second, so 20 calls use up the limit of Pro without
            // waiting for a real timer.
            for (int i = 0; i < 20; ++i)
                f.view->OnTimer(CPelkoView::kTimerId);
        } else {
            f.view->OnTimer(CPelkoView::kTimerId);
            // Typing each letter of the question in turn completes the drill before the time is
            // up.
            for (int i = 0; i < kDrillLength; ++i)
                f.view->OnChar(letters(*f.view).m_Question[i]);
        }
        QCOMPARE(f.view->state().m_PlayFlug, 0);
        for (int id : kPanelIds)
            QVERIFY(f.frame->setDlg().button(id)->isEnabled());
        QVERIFY(!f.messages->messages.isEmpty()); // "中止しました。" or "Ｆｉｎｉｓｈ！！"
    }

    void spaceStartsADrillAndRaisesTheMainWindow_data()
    {
        QTest::addColumn<int>("focus"); // the button with the focus, 0 for the panel's own
        QTest::newRow("panel") << 0;
        QTest::newRow("かな button") << int(cmd::Kana);
    }

    void spaceStartsADrillAndRaisesTheMainWindow()
    {
        QFETCH(int, focus);
        openPanel();
        QWidget *w = f.frame->setDlg().window();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Without a chosen button the key goes to the widget that has the focus inside the panel.
        QWidget *target = focus ? static_cast<QWidget *>(f.frame->setDlg().button(focus)) : w->focusWidget();
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Space);
        QCOMPARE(f.view->state().m_PlayFlug, 1);
        // Space normally clicks a focused button. In the かな row that would have set the type to 3,
        // so 2 shows that the panel took the key first.
        QCOMPARE(f.view->state().m_TypeFlug, 2); // the focused button was not clicked
        for (int id : kPanelIds)
            QVERIFY(!f.frame->setDlg().button(id)->isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
        QVERIFY(f.messages->messages.isEmpty());
    }

    void enterEscAndF1DoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("focus");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 0;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0;
        QTest::newRow("Enter on ランダム") << int(Qt::Key_Return) << int(cmd::Random);
        QTest::newRow("Esc on 効果音") << int(Qt::Key_Escape) << int(cmd::BGM);
    }

    void enterEscAndF1DoNothing()
    {
        QFETCH(int, key);
        QFETCH(int, focus);
        openPanel();
        QWidget *w = f.frame->setDlg().window();
        QWidget *target = focus ? static_cast<QWidget *>(f.frame->setDlg().button(focus)) : w->focusWidget();
        QVERIFY(target);
        // In an ordinary dialog Esc closes the window and Enter presses a button. Here the window
        // must stay open and the snapshot must be the same after the key.
        const QString before = viewSnapshot();
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(f.frame->setDlg().IsWindow());
        QVERIFY(w->isVisible());
        QCOMPARE(viewSnapshot(), before);
        QCOMPARE(f.view->state().m_PlayFlug, 0);
        QVERIFY(f.messages->messages.isEmpty());
    }

    void positionClampedToTheScreen_data()
    {
        const QSize s = FrameFixture::screenSize();
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("shown");
        QTest::newRow("inside") << QPoint(100, 50) << QPoint(100, 50);
        // Each coordinate is handled by itself: a negative one becomes 0, as does one greater than
        // the screen's size, while a valid partner is kept, so (5000, 20) becomes (0, 20). A value
        // equal to the size is not beyond it and takes the other path, in the last row.
        QTest::newRow("negative") << QPoint(-10, -1) << QPoint(0, 0);
        QTest::newRow("one beyond") << QPoint(s.width() + 1, s.height() + 1) << QPoint(0, 0);
        QTest::newRow("far beyond left") << QPoint(5000, 20) << QPoint(0, 20);
        // Kept at the screen's far corner it would be all off the screen: moved back
        // onto the work area, into its corner (-1, -1 below).
        QTest::newRow("at the edge") << QPoint(s.width(), s.height()) << QPoint(-1, -1);
    }

    void positionClampedToTheScreen()
    {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, shown);
        // Must be stored before the panel opens, because the position is taken from the profile on
        // the way to showing it.
        profile::saveCompanionPos(Companion::SetDlg, stored);
        openPanel();
        const QRect frame = f.frame->setDlg().window()->frameGeometry();
        // (-1, -1) is only a mark in the table, not a position. The frame, title bar included,
        // must then end exactly at the bottom right corner of the work area.
        if (shown == QPoint(-1, -1))
            QCOMPARE(frame.bottomRight(), f.frame->screen()->availableGeometry().bottomRight());
        else
            QCOMPARE(frame.topLeft(), shown);
        // Clamping moves the window and must not shrink it to fit.
        QCOMPARE(f.frame->setDlg().window()->size(), QSize(350, 195));
    }
};

QTEST_MAIN(TestSetDlg)
#include "tst_set_dlg.moc"
