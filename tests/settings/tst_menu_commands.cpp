// The menu bar and the view's command handlers: the menu in order, refusals during a
// drill, the type and time commands, the toggles, check marks and the two companion
// commands.
#include "support/drill_probe.h"
#include "settings/profile.h"
#include "platform/profile_store.h"
#include "frame_fixture.h"
#include "support/modal_watcher.h"
#include "platform/companion_placement.h"
#include "platform/wrapping_menu_bar.h"
#include "settings/menu_table.h"
#include "drill/romaji_course.h"

#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QSettings>

using namespace pelko;

namespace {

// The thirteen items of the drill types, time levels and toggles that carry a check mark.
const QList<int> kCheckable{cmd::Random, cmd::WordPro, cmd::Kana,  cmd::Suuji,       cmd::Beginner,
                            cmd::Amateur, cmd::Pro,    cmd::Practice, cmd::BGM,     cmd::BlindMaster, cmd::WeakKeys,
                            cmd::MultiUser, cmd::SetDlg, cmd::KeyBoardDlg};
// The romaji drill's items with a check mark.
const QList<int> kRomajiCheckable{cmd::Romaji, cmd::WordMode, cmd::OpenText, cmd::RomajiGuide, cmd::OneResult};

// Depth first, so a pop-up's own line comes before its children, which get level + 1. The openers
// of pop-ups go into all as well; they have no id to show, and toInt() on a property that was not
// set gives 0, which the loops over all use to tell them apart.
void walkMenu(const QList<QAction *> &actions, int level, QStringList &out, QList<QAction *> &all)
{
    for (QAction *a : actions) {
        all << a;
        if (QMenu *m = a->menu()) {
            out << QStringLiteral("%1|pop-up|%2").arg(level).arg(a->text());
            walkMenu(m->actions(), level + 1, out, all);
        } else {
            // A command becomes level, id and text, for example "3|32776|ランダム（&R）" for an item two
            // pop-ups below 設定. The id is read from a dynamic property of the action, so a wrong
            // id shows up here even when the text is right.
            out << QStringLiteral("%1|%2|%3").arg(level).arg(a->property(kCommandIdProperty).toInt()).arg(a->text());
        }
    }
}

} // namespace

// The tests drive the program through f.command(id) or through simulated keys and mouse events,
// then compare the places that must agree: the flags in the view's state, the check marks in the
// menu and the two companion windows. Tests that write a flag straight into the state have to
// refresh what depends on it themselves, with deriveCaptions() or UpdateCheckMarks().
class TestMenuCommands : public QObject
{
    Q_OBJECT

    FrameFixture f;

    // Everything a settings command may change, as one comparable text.
    QString settingsSnapshot() const
    {
        // The word flag and the input position are not part of this text, so a test that cares
        // about them has to compare them separately.
        CPelkoView *v = f.view;
        QString marks;
        // One character per item in the order of kCheckable, so the position of a differing
        // character in a failed comparison tells which mark changed.
        for (int id : kCheckable)
            marks += f.checked(id) ? QLatin1Char('x') : QLatin1Char('.');
        // arg() fills the lowest-numbered marker still left, so the order of the calls below has
        // to follow the numbers. A new value put in the middle means renumbering the markers after
        // it.
        return QStringLiteral("type %1 %2 | time %3 %4 %5 | bgm %6 mode %7 always %8 | set %9 %10 | key %11 %12 "
                              "| layout %13 | %14 | %15")
            .arg(v->state().m_TypeFlug).arg(v->state().m_TypeStr)
            .arg(v->state().m_TimeFlug).arg(v->state().m_TimeLimit).arg(v->state().m_TimeStr)
            .arg(v->state().m_BGMFlug).arg(v->state().m_ModeFlug).arg(v->state().m_AlwaysFlug)
            .arg(v->state().m_SetDlgFlug).arg(f.frame->setDlg().IsWindow())
            .arg(v->state().m_KeyBoardDlgFlug).arg(f.frame->keyBoardDlg().IsWindow())
            .arg(f.frame->keyBoardDlg().m_LayoutFlug)
            .arg(f.frame->document()->GetTitle())
            .arg(marks);
    }

private slots:
    // Qt Test calls init() and cleanup() around each test function and again for each data row, so
    // a flag, window or position changed by one row does not reach the next through f.
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    // Compares the flattened menu with a fixed list, then checks which items can carry a mark,
    // first at rest and then with a drill running.
    void menuBarInOrderAndNeverGreyed()
    {
        QStringList items;
        QList<QAction *> all;
        walkMenu(f.frame->menuWidget()->actions(), 0, items, all);
        // The texts are compared to the character, including the & of the access key and the mix
        // of full-width and half-width brackets.
        const QStringList expected{
            QStringLiteral("0|32771|開始（&S）"),
            QStringLiteral("0|57665|終了(&X)"),
            QStringLiteral("0|32772|中止（&T）"),
            QStringLiteral("0|pop-up|設定（&D）"),
            QStringLiteral("1|pop-up|タイプ（&L）"),
            QStringLiteral("2|pop-up|アルファベット（&A）"),
            QStringLiteral("3|32776|ランダム（&R）"),
            QStringLiteral("3|32777|ワープロタイプ（&W）"),
            QStringLiteral("2|32774|かな（&K）"),
            QStringLiteral("2|32775|数字（&N）"),
            QStringLiteral("2|32791|ローマ字（&J）"),
            QStringLiteral("1|pop-up|時間（&O）"),
            QStringLiteral("2|32778|ビギナー（&B）"),
            QStringLiteral("2|32779|アマチュア（&A）"),
            QStringLiteral("2|32780|プロ（&P）"),
            QStringLiteral("2|32781|練習（&U）"),
            QStringLiteral("1|32786|効果音(&E)"),
            QStringLiteral("1|32788|ブラインドマスター(&B)"),
            QStringLiteral("1|32801|苦手キー練習(&W)"),
            QStringLiteral("1|32790|マルチユーザー(&M)"),
            QStringLiteral("1|32792|単語で練習(&G)"),
            QStringLiteral("1|32793|テキストを開く…"),
            QStringLiteral("1|32794|テキストを閉じる(&Z)"),
            QStringLiteral("1|32820|ローマ字ガイド(&R)"),
            QStringLiteral("1|32821|結果を１画面で表示(&V)"),
            QStringLiteral("0|32782|成績（&C）"),
            QStringLiteral("0|32800|統計（&G）"),
            QStringLiteral("0|pop-up|ダイアログ（&Q）"),
            QStringLiteral("1|32783|設定ダイアログ（&H）"),
            QStringLiteral("1|32784|キーボード（&K）"),
            QStringLiteral("0|57664|情報(&J)"),
            QStringLiteral("0|pop-up|コース（&L）"),
        };
        // The course's stages follow, one item each, then ヘルプ.
        const QStringList help{
            QStringLiteral("0|pop-up|ヘルプ(&H)"),
            QStringLiteral("1|32810|マニュアル(&M)"),
            QStringLiteral("1|32811|はじめに(&W)"),
            QStringLiteral("1|57664|情報(&A)"),
        };
        // The number of stages is asked for rather than written down, so a stage added to the
        // course moves the place where ヘルプ is expected without a change here.
        const int stages = pelko::course::stageCount();
        QCOMPARE(items.mid(0, expected.size()), expected);
        // value() gives an empty string past the end of the list, so a menu that is too short
        // fails the comparison instead of stopping the program.
        QCOMPARE(items.value(expected.size()), QStringLiteral("1|32830|ステージ&1「あ行（母音）」"));
        // mid() without a length runs to the end of the list, so an extra item after ヘルプ fails
        // here too.
        QCOMPARE(items.mid(expected.size() + stages), help);

        // From the start, with BGM, mode, multi-user and both companions off, the
        // thirteen items and the romaji items show an (empty) check box and no other item does.
        for (QAction *a : all) {
            const int id = a->property(kCommandIdProperty).toInt();
            const bool stage = id >= cmd::CourseStageFirst && id <= cmd::CourseStageLast;
            // The test works both ways: an item in the lists must be checkable and an item outside
            // them must not be. A new item with a check mark therefore has to be added to
            // kCheckable or kRomajiCheckable, and the next line holds hasCheckMark() to the same
            // answer.
            QCOMPARE(a->isCheckable(), id != 0 && (kCheckable.contains(id) || kRomajiCheckable.contains(id) || stage));
            QCOMPARE(a->isCheckable(), id != 0 && hasCheckMark(id));
        }
        for (int id : {cmd::BGM, cmd::BlindMaster, cmd::MultiUser, cmd::SetDlg, cmd::KeyBoardDlg})
            QVERIFY(!f.frame->action(id)->isChecked());

        // Every item stays enabled, also while a drill runs; only the thirteen carry marks.
        f.command(cmd::Start);
        QCOMPARE(f.view->state().m_PlayFlug, 1);
        // Refreshed by hand, so the marks read below belong to the running drill.
        f.frame->UpdateCheckMarks();
        // Items in kCheckable are left out of the mark test because their marks follow the
        // settings, and pop-ups are left out because their id is 0. The romaji items are not in
        // kCheckable, so they are tested and must be off, apart from the guide.
        for (QAction *a : all) {
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
            QVERIFY(!a->isSeparator());
            const int id = a->property(kCommandIdProperty).toInt();
            // ローマ字ガイド is on unless turned off.
            if (id && !kCheckable.contains(id))
                QVERIFY2(a->isChecked() == (id == cmd::RomajiGuide), qPrintable(a->text()));
        }
        QVERIFY(f.messages->messages.isEmpty());
    }

    void menuBarShowsEveryEntryAtAnyWidth_data()
    {
        // The two narrow widths force the entries onto several rows, while 1100 has room for one
        // row. The test derives the row count from the geometry instead of expecting an exact
        // number of rows.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("300") << 300 << false;
        QTest::newRow("400 (first run)") << 400 << false;
        QTest::newRow("1100") << 1100 << true;
    }
    void menuBarShowsEveryEntryAtAnyWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, oneRow);
        // The cast gives null if the frame holds another kind of menu widget, which the next line
        // turns into a failure before bar is used.
        auto *bar = qobject_cast<WrappingMenuBar *>(f.frame->menuWidget());
        QVERIFY(bar);
        f.frame->resize(width, 500);
        // The layout may settle only after events have run, so both sizes are polled. The height
        // depends on the width and is therefore waited for second.
        QTRY_COMPARE(bar->width(), f.frame->width());
        QTRY_COMPARE(bar->height(), bar->heightForWidth(width));
        // A window cannot be made narrower than its minimum, so this fails if the bar demands more
        // room than the requested width instead of wrapping.
        QCOMPARE(f.frame->width(), width);
        QCOMPARE(bar->height(), bar->heightForWidth(width));
        // The client area starts below the last row and takes the rest.
        QCOMPARE(f.view->geometry().top(), bar->geometry().bottom() + 1);
        QCOMPARE(f.view->height(), f.frame->height() - bar->height());
        // Collects the distinct top edges of the entries. Entries in one row share a top edge, so
        // a set of size 1 means a single row.
        QSet<int> rows;
        QList<QRect> seen;
        const auto entries = bar->actions();
        QCOMPARE(entries.size(), 10); // the eight first entries, コース and ヘルプ
        for (QAction *a : entries) {
            // An empty rectangle would be an entry that got no place, and one reaching outside the
            // bar would be cut off. The loop below then compares it with the entries before it,
            // which covers each pair once.
            const QRect r = bar->actionGeometry(a);
            QVERIFY2(!r.isEmpty() && bar->rect().contains(r), qPrintable(a->text()));
            for (const QRect &o : seen)
                QVERIFY2(!o.intersects(r), qPrintable(a->text()));
            seen << r;
            rows.insert(r.top());
        }
        QCOMPARE(rows.size() == 1, oneRow);
    }

    void menuBarKeyboard()
    {
        auto *bar = qobject_cast<WrappingMenuBar *>(f.frame->menuWidget());
        QVERIFY(bar);
        f.frame->resize(400, 500);
        // hasFocus() is true only in the active window, so the frame has to be active before the
        // focus checks below mean anything.
        f.frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
        // The view gets the focus first because the test later expects it back there when the bar
        // lets go of the keyboard.
        f.view->setFocus();
        // Gives an empty string when no pop-up is open, so "closed" and "open with this title" can
        // be tested by the same comparison.
        auto openTitle = [bar] { return bar->openMenu() ? bar->openMenu()->title() : QString(); };

        // Alt+access key opens a pop-up with its first item lit; Left and Right walk the bar.
        QTest::keyClick(f.view, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(openTitle(), QStringLiteral("設定（&D）"));
        QCOMPARE(bar->openMenu()->activeAction()->text(), QStringLiteral("タイプ（&L）"));
        // Keys go to the pop-up while one is open and to the bar otherwise, so the receiver
        // changes from step to step along with the state reached. A key sent to a null openMenu()
        // would end the test.
        QTest::keyClick(bar->openMenu(), Qt::Key_Left); // onto the command 中止: no pop-up
        QCOMPARE(openTitle(), QString());
        QVERIFY(bar->keyboardMode());
        QTest::keyClick(bar, Qt::Key_Right); // back onto 設定, which opens again
        QCOMPARE(openTitle(), QStringLiteral("設定（&D）"));
        QTest::keyClick(bar->openMenu(), Qt::Key_Down); // 時間, which has a sub-menu
        // Up goes back from 時間 to タイプ, so the two Downs that follow pass 時間 again and end on 効果音.
        QTest::keyClick(bar->openMenu(), Qt::Key_Up);
        QTest::keyClick(bar->openMenu(), Qt::Key_Down);
        QTest::keyClick(bar->openMenu(), Qt::Key_Down); // 効果音: Right goes to the next entry
        QCOMPARE(bar->openMenu()->activeAction()->text(), QStringLiteral("効果音(&E)"));
        QTest::keyClick(bar->openMenu(), Qt::Key_Right); // 成績: a command
        QTest::keyClick(bar, Qt::Key_Right);             // 統計: a command
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(openTitle(), QStringLiteral("ダイアログ（&Q）"));
        // Leaving takes two steps: the first Escape closes the pop-up and keeps keyboard mode, and
        // the second, sent to the bar, ends the mode and returns the focus to the view.
        QTest::keyClick(bar->openMenu(), Qt::Key_Escape); // closes the pop-up, the bar stays lit
        QCOMPARE(openTitle(), QString());
        QVERIFY(bar->keyboardMode());
        QTest::keyClick(bar, Qt::Key_Escape);
        QVERIFY(!bar->keyboardMode());
        QVERIFY(f.view->hasFocus());

        // F10 and Alt alone light the first entry; Down opens the lit entry.
        QTest::keyClick(f.view, Qt::Key_F10);
        QVERIFY(bar->keyboardMode());
        // Counting from 開始 at index 0, three steps pass 終了 and 中止 and reach 設定 at index 3.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(bar, Qt::Key_Right);
        QTest::keyClick(bar, Qt::Key_Down);
        QCOMPARE(openTitle(), QStringLiteral("設定（&D）"));
        // Closing the pop-up directly leaves the bar as the receiver of the Escape below.
        bar->openMenu()->close();
        QTest::keyClick(bar, Qt::Key_Escape);
        QVERIFY(!bar->keyboardMode());
        // Alt pressed and released with no other key between. The release carries no modifier
        // because Alt is already up by then.
        QTest::keyPress(f.view, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(f.view, Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(bar->keyboardMode());
        QTest::keyClick(bar, Qt::Key_S); // a bare access key while lit: 開始
        QVERIFY(!bar->keyboardMode());
        QCOMPARE(f.view->state().m_PlayFlug, 1);
        // The flag has to be back at 0, or the check after Alt+S would pass on the drill that the
        // bare S started.
        f.command(cmd::Stop);

        // Alt+access key of a command runs it at once; the view keeps the focus.
        QTest::keyClick(f.view, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(f.view->state().m_PlayFlug, 1);
        QVERIFY(!bar->keyboardMode());
        QVERIFY(f.view->hasFocus());
    }

    void menuBarMouse()
    {
        auto *bar = qobject_cast<WrappingMenuBar *>(f.frame->menuWidget());
        QVERIFY(bar);
        // At 300 the entries wrap, which puts ダイアログ below the first row. The pop-up's position is
        // then tested for an entry that does not sit at the top of the bar.
        f.frame->resize(300, 500);
        QTRY_COMPARE(bar->width(), 300);
        const auto entries = bar->actions();
        // Asks for the geometry at the moment of the call, so it stays right after a change of
        // layout. The index counts the entries of the bar from 0.
        auto centre = [&](int i) { return bar->actionGeometry(entries[i]).center(); };
        // A command on the bar runs on click; a pop-up opens under its entry.
        QTest::mouseClick(bar, Qt::LeftButton, {}, centre(0));
        QCOMPARE(f.view->state().m_PlayFlug, 1);
        f.command(cmd::Stop);
        QTest::mouseClick(bar, Qt::LeftButton, {}, centre(6)); // ダイアログ, on the second row
        QMenu *open = bar->openMenu();
        QVERIFY(open);
        QCOMPARE(open->title(), QStringLiteral("ダイアログ（&Q）"));
        // A pop-up opened with the mouse must not switch on keyboard mode.
        QVERIFY(!bar->keyboardMode());
        const QRect entry = bar->actionGeometry(entries[6]);
        // Makes sure that the entry really has wrapped, since otherwise the position check below
        // would show nothing about later rows.
        QVERIFY(entry.top() > bar->actionGeometry(entries[0]).top());
        // bottomLeft() is still inside the entry, so one pixel is added to get the first row
        // beneath it.
        QCOMPARE(open->pos(), bar->mapToGlobal(entry.bottomLeft() + QPoint(0, 1)));
        // Moving onto another pop-up's entry switches; a click on the open entry closes.
        const QPoint settings = bar->mapToGlobal(centre(3));
        // An open pop-up receives the mouse events even when the pointer is over the bar. The
        // event is therefore built by hand and sent to the pop-up, with the local position in the
        // pop-up's coordinates and the global one over the entry 設定.
        QMouseEvent move(QEvent::MouseMove, open->mapFromGlobal(settings), settings, Qt::NoButton, {}, {});
        QApplication::sendEvent(open, &move);
        QCOMPARE(bar->openMenu() ? bar->openMenu()->title() : QString(), QStringLiteral("設定（&D）"));
        // After the switch another menu is open, so the pointer has to be fetched again. The old
        // one still points to ダイアログ.
        open = bar->openMenu();
        QMouseEvent press(QEvent::MouseButtonPress, open->mapFromGlobal(settings), settings, Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(open, &press);
        // Two separate things are checked: that the bar no longer counts a pop-up as open, and
        // that the menu itself has left the screen.
        QVERIFY(!bar->openMenu());
        QVERIFY(!open->isVisible());
    }

    // マルチユーザー is missing here because it keeps working during a drill; multiUserWorksDuringDrill
    // covers it.
    void commandsRefusedDuringDrill_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("ランダム") << cmd::Random;
        QTest::newRow("かな") << cmd::Kana;
        QTest::newRow("数字") << cmd::Suuji;
        QTest::newRow("ローマ字") << cmd::Romaji;
        QTest::newRow("単語で練習") << cmd::WordMode;
        QTest::newRow("テキストを開く") << cmd::OpenText;
        QTest::newRow("ビギナー") << cmd::Beginner;
        QTest::newRow("練習") << cmd::Practice;
        QTest::newRow("効果音") << cmd::BGM;
        QTest::newRow("ブラインドマスター") << cmd::BlindMaster;
        QTest::newRow("設定ダイアログ") << cmd::SetDlg;
        QTest::newRow("キーボード") << cmd::KeyBoardDlg;
        QTest::newRow("成績") << cmd::Record;
        QTest::newRow("統計") << cmd::Stats;
        QTest::newRow("苦手キー練習") << cmd::WeakKeys;
    }

    void commandsRefusedDuringDrill()
    {
        QFETCH(int, id);
        f.command(cmd::Start);
        QCOMPARE(f.view->state().m_PlayFlug, 1);
        const QString before = settingsSnapshot();
        // Position and word flag are kept beside the snapshot, which does not hold them.
        const int pos = letters(*f.view).m_InputPos;
        const int word = f.view->state().m_WordFlug;
        f.command(id);
        QCOMPARE(settingsSnapshot(), before);
        QCOMPARE(f.view->state().m_WordFlug, word);
        QCOMPARE(f.view->state().m_PlayFlug, 1);
        QCOMPARE(letters(*f.view).m_InputPos, pos);
        // The refusal is silent: the state stays as it was and no message is recorded.
        QVERIFY(f.messages->messages.isEmpty());
    }

    void multiUserWorksDuringDrill()
    {
        // The panel has to be opened before the drill starts, since its command is refused
        // afterwards and the button checks below need the panel's buttons.
        f.command(cmd::SetDlg);
        f.command(cmd::Start);
        QCOMPARE(f.view->state().m_PlayFlug, 1);
        f.command(cmd::MultiUser);
        // One command has to reach three places: the flag in the state, the mark in the menu and
        // the button on the panel. The second call checks the same three on the way back.
        QCOMPARE(f.view->state().m_AlwaysFlug, 1);
        QVERIFY(f.checked(cmd::MultiUser));
        QVERIFY(f.frame->setDlg().button(cmd::MultiUser)->isChecked());
        QCOMPARE(f.view->state().m_PlayFlug, 1); // the drill goes on
        f.command(cmd::MultiUser);
        QCOMPARE(f.view->state().m_AlwaysFlug, 0);
        QVERIFY(!f.checked(cmd::MultiUser));
        QVERIFY(!f.frame->setDlg().button(cmd::MultiUser)->isChecked());
        QVERIFY(f.messages->messages.isEmpty());
    }

    void typeCommands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        // The board depends on the type but is not the same number: types 1, 2 and 5 use layout 0,
        // かな uses 1 and 数字 uses 2.
        QTest::addColumn<int>("layout");
        QTest::newRow("ランダム") << cmd::Random << 1 << QStringLiteral("指走り！２---menus---ノーマル　タイプ---アマチュア") << 0;
        QTest::newRow("ワープロ") << cmd::WordPro << 2 << QStringLiteral("指走り！２---menus---ワープロ　タイプ---アマチュア") << 0;
        QTest::newRow("かな") << cmd::Kana << 3 << QStringLiteral("指走り！２---menus---かな　タイプ---アマチュア") << 1;
        QTest::newRow("数字") << cmd::Suuji << 4 << QStringLiteral("指走り！２---menus---数字　タイプ---アマチュア") << 2;
        QTest::newRow("ローマ字") << cmd::Romaji << 5 << QStringLiteral("指走り！２---menus---ローマ字　タイプ---アマチュア") << 0;
    }

    void typeCommands()
    {
        QFETCH(int, id);
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(int, layout);
        // Start from another type, with the guide shown on that type's board.
        f.view->stateForTesting().m_TypeFlug = type == 3 ? 4 : 3;
        // The flag was written directly, so the texts derived from it have to be brought into line
        // before a window or title is read.
        deriveCaptions(f.view->stateForTesting());
        f.command(cmd::KeyBoardDlg);
        // The guide opens on the board of the old type: layout 2 for type 4 and layout 1 for type
        // 3. The command below must then change a board that is already showing, for example from
        // 2 to 1 in the かな row.
        QCOMPARE(f.frame->keyBoardDlg().m_LayoutFlug, type == 3 ? 2 : 1);
        f.command(cmd::SetDlg); // the panel shows the old type's button on

        f.command(id);
        QCOMPARE(f.view->state().m_TypeFlug, type);
        QCOMPARE(f.frame->document()->GetTitle(), title);
        QCOMPARE(f.frame->keyBoardDlg().m_LayoutFlug, layout);
        QCOMPARE(f.frame->setDlg().Flags().type, type); // the panel reads the flag, shown or not
        for (int other : {cmd::Random, cmd::WordPro, cmd::Kana, cmd::Suuji, cmd::Romaji})
            QCOMPARE(f.checked(other), other == id);
        // The panel has no romaji button: then none of its four type buttons is on.
        QVERIFY(f.frame->setDlg().button(cmd::Random));
        for (int other : {cmd::Random, cmd::WordPro, cmd::Kana, cmd::Suuji})
            QCOMPARE(f.frame->setDlg().button(other)->isChecked(), other == id);
        // The time level is still the 2 of アマチュア; choosing a type must not touch it.
        QCOMPARE(f.view->state().m_TimeFlug, 2);
        QVERIFY(f.messages->messages.isEmpty());
    }

    void timeCommands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("level");
        // The limit falls from 60 through 40 to 20 as the level rises. 練習 has limit 0, which the
        // title shows as 無制限, so 0 stands for no limit and not for a drill that ends at once.
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("title");
        QTest::newRow("ビギナー") << cmd::Beginner << 1 << 60 << QStringLiteral("指走り！２---menus---ワープロ　タイプ---ビギナー");
        QTest::newRow("アマチュア") << cmd::Amateur << 2 << 40 << QStringLiteral("指走り！２---menus---ワープロ　タイプ---アマチュア");
        QTest::newRow("プロ") << cmd::Pro << 3 << 20 << QStringLiteral("指走り！２---menus---ワープロ　タイプ---プロ");
        QTest::newRow("練習") << cmd::Practice << 4 << 0 << QStringLiteral("指走り！２---menus---ワープロ　タイプ---無制限");
    }

    void timeCommands()
    {
        QFETCH(int, id);
        QFETCH(int, level);
        QFETCH(int, limit);
        QFETCH(QString, title);
        // Starts from level 4, or from 1 when 4 is under test, so that the level differs from the
        // one the command must set.
        f.view->stateForTesting().m_TimeFlug = level == 4 ? 1 : 4;
        deriveCaptions(f.view->stateForTesting());
        f.command(id);
        QCOMPARE(f.view->state().m_TimeFlug, level);
        QCOMPARE(f.view->state().m_TimeLimit, limit);
        QCOMPARE(f.frame->document()->GetTitle(), title);
        QCOMPARE(f.frame->setDlg().Flags().time, level);
        for (int other : {cmd::Beginner, cmd::Amateur, cmd::Pro, cmd::Practice})
            QCOMPARE(f.checked(other), other == id);
        // The type has to stay ワープロ (2), the counterpart of the time check in typeCommands.
        QCOMPARE(f.view->state().m_TypeFlug, 2);
    }

    void toggles_data()
    {
        // Exactly 1 turns into 0, and the other values tried turn into 1. A plain logical not
        // would give 0 for 5, 2 and -1, which is why those rows are here.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("効果音 1→0") << cmd::BGM << 1 << 0;
        QTest::newRow("効果音 0→1") << cmd::BGM << 0 << 1;
        QTest::newRow("効果音 -1→1") << cmd::BGM << -1 << 1;
        QTest::newRow("ブラインド 1→0") << cmd::BlindMaster << 1 << 0;
        QTest::newRow("ブラインド 2→1") << cmd::BlindMaster << 2 << 1;
        QTest::newRow("マルチ 1→0") << cmd::MultiUser << 1 << 0;
        QTest::newRow("マルチ 0→1") << cmd::MultiUser << 0 << 1;
        QTest::newRow("マルチ 5→1") << cmd::MultiUser << 5 << 1;
    }

    void toggles()
    {
        QFETCH(int, id);
        QFETCH(int, before);
        QFETCH(int, after);
        CPelkoView *v = f.view;
        // A reference into the view's own state, so the comparison after the command reads the new
        // value without fetching it again.
        int &flag = id == cmd::BGM ? v->stateForTesting().m_BGMFlug : id == cmd::BlindMaster ? v->stateForTesting().m_ModeFlug : v->stateForTesting().m_AlwaysFlug;
        // Asks the panel for its flags anew on each call, so the answer is the one after the
        // command.
        auto shown = [this, id] {
            const PanelFlags p = f.frame->setDlg().Flags();
            return id == cmd::BGM ? p.bgm : id == cmd::BlindMaster ? p.mode : p.always;
        };
        flag = before;
        // Writing the flag directly does not go through a command, so the marks are brought up to
        // date by hand.
        f.frame->UpdateCheckMarks();
        // Any value other than 0 shows as checked. In the rows from -1, 2 and 5 the mark is
        // therefore on both before and after the command, and only the stored number changes.
        QCOMPARE(f.checked(id), before != 0);
        const QString title = f.frame->document()->GetTitle();

        f.command(id);
        QCOMPARE(flag, after);
        QCOMPARE(shown(), after);
        QCOMPARE(f.checked(id), after != 0);
        QCOMPARE(f.frame->document()->GetTitle(), title);
    }

    void settingsPanelCommandOpensAndClosesAtItsPlace()
    {
        // Stored before the window is opened, because opening is when the position is used.
        profile::saveCompanionPos(Companion::SetDlg, QPoint(40, 30));
        f.command(cmd::SetDlg);
        QCOMPARE(f.view->state().m_SetDlgFlug, 1);
        QVERIFY(f.checked(cmd::SetDlg));
        QWidget *w = f.frame->setDlg().window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(40, 30));
        QCOMPARE(w->size(), QSize(350, 195));
        // The panel shows the view's flags: アマチュア, ワープロ, melody off.
        QVERIFY(f.frame->setDlg().button(cmd::Amateur)->isChecked());
        QVERIFY(f.frame->setDlg().button(cmd::WordPro)->isChecked());
        QVERIFY(!f.frame->setDlg().button(cmd::BGM)->isChecked());

        // Moved first and then closed by the same command, so the position found in the profile
        // can only be the one at closing.
        w->move(70, 80);
        f.command(cmd::SetDlg);
        QCOMPARE(f.view->state().m_SetDlgFlug, 0);
        QVERIFY(!f.frame->setDlg().IsWindow());
        QVERIFY(!f.checked(cmd::SetDlg));
        // The two numbers are the screen size against which the position is checked. 5000 is far
        // beyond the stored values, so the loaded point is the stored one.
        QCOMPARE(profile::loadCompanionPos(Companion::SetDlg, 5000, 5000), QPoint(70, 80));

        f.command(cmd::SetDlg);
        QCOMPARE(f.frame->setDlg().window()->frameGeometry().topLeft(), QPoint(70, 80));

        // Closing the main window keeps the panel's last place too.
        f.frame->setDlg().window()->move(33, 44);
        f.frame->close();
        QVERIFY(!f.frame->setDlg().IsWindow());
        QCOMPARE(profile::loadCompanionPos(Companion::SetDlg, 5000, 5000), QPoint(33, 44));
    }

    void guideShowsNoLitKeyAfterTheLastKey()
    {
        f.frame->resize(1000, 800); // every cell of the grid on screen
        f.command(cmd::KeyBoardDlg);
        QWidget *guide = f.frame->keyBoardDlg().window();
        QVERIFY(guide && QTest::qWaitForWindowExposed(guide));
        // Both pictures are brought to one pixel format, so that a comparison of images is about
        // their content.
        auto shot = [guide] { return guide->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const QImage unlit = shot();

        ModalWatcher watcher; // the result box at the end
        f.command(cmd::Start);
        QCOMPARE(f.view->state().m_PlayFlug, 1);
        QVERIFY(shot() != unlit); // the first key is lit
        // Typing the expected letters leaves one key to go: with 100 letters, 99 are typed and the
        // last one is lit.
        for (int i = 0; i < kDrillLength - 1; ++i)
            f.view->OnChar(letters(*f.view).m_Question[i]);
        QVERIFY(shot() != unlit); // the 100th key is lit
        f.view->OnChar(letters(*f.view).m_Question[kDrillLength - 1]);
        QCOMPARE(f.view->state().m_PlayFlug, 0);
        // The position now stands one past the last index, so there is no next letter whose key
        // could be lit.
        QCOMPARE(letters(*f.view).m_InputPos, kDrillLength);
        QApplication::processEvents();
        QCOMPARE(shot(), unlit);
    }

    void guideKeepsTheNextKeyLitWhenTheTimeRanOut()
    {
        f.frame->resize(1000, 800);
        f.command(cmd::KeyBoardDlg);
        QWidget *guide = f.frame->keyBoardDlg().window();
        QVERIFY(guide && QTest::qWaitForWindowExposed(guide));
        auto shot = [guide] { return guide->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const QImage unlit = shot();

        ModalWatcher watcher;
        f.command(cmd::Start);
        for (int i = 0; i < 3; ++i)
            f.view->OnChar(letters(*f.view).m_Question[i]);
        const QImage fourthLit = shot();
        QVERIFY(fourthLit != unlit);
        // The timer handler is called directly, as often as the limit says, so the time runs out
        // without real waiting.
        for (int t = 0; t < f.view->state().m_TimeLimit; ++t)
            f.view->OnTimer(CPelkoView::kTimerId);
        QCOMPARE(f.view->state().m_PlayFlug, 0);
        QApplication::processEvents();
        // Unlike a finished drill, one that ran out of time leaves the input position at the
        // fourth letter, and the guide goes on showing its key.
        QCOMPARE(shot(), fourthLit);
        // A stop while no drill runs changes nothing.
        f.command(cmd::Stop);
        QCOMPARE(shot(), fourthLit);
    }

    void companionsOpenBesideTheFrameOnFirstStart()
    {
        {
            QSettings s(profile::storeFormat(), QSettings::UserScope, QStringLiteral("Rindel"), QStringLiteral("Pelko"));
            // Removing a group name removes the keys below it, here left and top together. The
            // block ends the life of the settings object before the profile is read.
            s.remove(QStringLiteral("ウィンドウ位置(キーボード)"));
            s.remove(QStringLiteral("ウィンドウ位置(セットダイアログ)"));
            s.sync();
        }
        QVERIFY(!profile::hasCompanionPos(Companion::KeyBoard));
        f.frame->resize(400, 500); // the first-run frame size
        f.frame->move(20, 10);
        const QRect frame = f.frame->frameGeometry();
        f.command(cmd::KeyBoardDlg);
        f.command(cmd::SetDlg);
        QWidget *guide = f.frame->keyBoardDlg().window();
        QWidget *panel = f.frame->setDlg().window();
        QVERIFY(guide && panel);
        const QRect avail = f.frame->screen()->availableGeometry();
        // The expected points come from the same placement function, so this checks what the
        // program passes to it: the frame, the window size, the side and the space to keep clear.
        // It does not check the placement rule itself.
        const QPoint guideAt = placeCompanion(frame, guide->frameGeometry().size(), CompanionSide::Below, avail);
        // The panel, opened second, keeps off the guide too.
        const QPoint panelAt = placeCompanion(frame, panel->frameGeometry().size(), CompanionSide::Right, avail,
                                              QRect(), {guide->frameGeometry()});
        QCOMPARE(guide->frameGeometry().topLeft(), guideAt);
        QCOMPARE(panel->frameGeometry().topLeft(), panelAt);
        // Neither covers the main window's menu bar.
        const QRect bar(f.frame->menuWidget()->mapToGlobal(QPoint(0, 0)), f.frame->menuWidget()->size());
        QVERIFY(!guide->frameGeometry().intersects(bar));
        QVERIFY(!panel->frameGeometry().intersects(bar));

        // Once kept, a position holds, (0, 0) included.
        f.command(cmd::SetDlg);
        profile::saveCompanionPos(Companion::SetDlg, QPoint(0, 0));
        f.command(cmd::SetDlg);
        QCOMPARE(f.frame->setDlg().window()->frameGeometry().topLeft(), QPoint(0, 0));
    }

    void keyboardCommandOpensWithTheCurrentBoard()
    {
        profile::saveCompanionPos(Companion::KeyBoard, QPoint(25, 15));
        // Started with the guide hidden on the letters board, type set to kana.
        QVERIFY(f.frame->keyBoardDlg().SetLayout(0));
        f.view->stateForTesting().m_TypeFlug = 3;
        deriveCaptions(f.view->stateForTesting());
        f.command(cmd::KeyBoardDlg);
        QCOMPARE(f.view->state().m_KeyBoardDlgFlug, 1);
        QVERIFY(f.checked(cmd::KeyBoardDlg));
        QCOMPARE(f.frame->keyBoardDlg().m_LayoutFlug, 1);
        QWidget *w = f.frame->keyBoardDlg().window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(25, 15));

        w->move(60, 90);
        f.command(cmd::KeyBoardDlg);
        QCOMPARE(f.view->state().m_KeyBoardDlgFlug, 0);
        QVERIFY(!f.frame->keyBoardDlg().IsWindow());
        QVERIFY(!f.checked(cmd::KeyBoardDlg));
        f.command(cmd::KeyBoardDlg);
        QCOMPARE(f.frame->keyBoardDlg().window()->frameGeometry().topLeft(), QPoint(60, 90));
        QVERIFY(f.messages->messages.isEmpty());
    }

    // The close box of a companion does what its menu item does: the window goes,
    // the check mark and the flag follow; during a drill both are refused.
    void closeBoxActsAsTheMenuItem_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("設定ダイアログ") << cmd::SetDlg;
        QTest::newRow("キーボード") << cmd::KeyBoardDlg;
    }
    void closeBoxActsAsTheMenuItem()
    {
        QFETCH(int, id);
        const bool panel = id == cmd::SetDlg;
        // Asked for again at each use, because the window goes away when it is closed and a kept
        // pointer would then be stale.
        auto window = [&] { return panel ? f.frame->setDlg().window() : f.frame->keyBoardDlg().window(); };
        auto flag = [&] { return panel ? f.view->state().m_SetDlgFlug : f.view->state().m_KeyBoardDlgFlug; };
        f.command(id);
        QVERIFY(window() && QTest::qWaitForWindowExposed(window()));

        f.command(cmd::Start);
        QCOMPARE(f.view->state().m_PlayFlug, 1);
        window()->close();
        QCoreApplication::processEvents();
        QVERIFY(window() && window()->isVisible()); // as the menu item: not during a drill
        QCOMPARE(flag(), 1);
        f.command(cmd::Stop);

        // QPointer turns null when the widget is deleted. The deletion may come only after events
        // have run, so the test waits for it instead of checking at once.
        QPointer<QWidget> w = window();
        w->close();
        QTRY_VERIFY(!w);
        QCOMPARE(flag(), 0);
        QVERIFY(!f.checked(id)); // the flag is what the profile keeps at exit
    }

    void failedCreationLeavesTheFlag_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("設定ダイアログ") << cmd::SetDlg;
        QTest::newRow("キーボード") << cmd::KeyBoardDlg;
    }

    void failedCreationLeavesTheFlag()
    {
        QFETCH(int, id);
        // A window made elsewhere makes the companion refuse a second one.
        QWidget owner;
        // Created past the command, so the window exists while the view's flag is still 0. The
        // command then tries to open it and fails.
        const bool made = id == cmd::SetDlg ? f.frame->setDlg().Create(&owner) : f.frame->keyBoardDlg().Create(&owner);
        QVERIFY(made);
        f.command(id);
        const int flag = id == cmd::SetDlg ? f.view->state().m_SetDlgFlug : f.view->state().m_KeyBoardDlgFlug;
        QCOMPARE(flag, 0);
        QVERIFY(!f.checked(id));
        QWidget *w = id == cmd::SetDlg ? f.frame->setDlg().window() : f.frame->keyBoardDlg().window();
        // The window made first is left alone: it still exists and the failed command has not
        // shown it.
        QVERIFY(w && !w->isVisible());
        QVERIFY(f.messages->messages.isEmpty());
        // The window was created with owner, a local of this function, so it is taken down before
        // owner goes out of scope.
        if (id == cmd::SetDlg)
            f.frame->setDlg().DestroyWindow();
        else
            f.frame->keyBoardDlg().DestroyWindow();
    }
};

// Creates a QApplication, which the widgets need. The include below is required because a class
// with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestMenuCommands)
#include "tst_menu_commands.moc"
