/*
 * Exercises the program's platform layer: Shift-JIS conversion, message boxes, fonts and
 * translation, window and menu placement, random numbers, clock, colours, paths, and the making
 * and locking of user folders. Most checks are tables: a slot ending in _data fills rows, and the
 * slot of the same name runs once for each row and fetches its cells. The others play through a
 * sequence in which each step builds on the one before. Message boxes block their caller, so
 * timers look for them and press keys from inside the box's own event loop.
 */
#include "platform/clock.h"
#include "platform/colorref.h"
#include "platform/dialogtemplate.h"
#include "platform/qt_translation.h"
#include "platform/fonts.h"
#include "platform/frame_wait.h"
#include "platform/menu_bar_layout.h"
#include "platform/companion_placement.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/user_folder.h"
#include "platform/user_lock.h"
#include "support/lock_host.h"

#include <QTemporaryDir>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace pelko;

// The slots run in the order written, within one process, and some change state that outlives
// them: the UI font, the translator, PELKO_DATA_DIR and the clock source. A slot added later sees
// what the earlier ones left.
class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void codecIsMicrosoftTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Characters with near twins are given by number, since U+2015 and U+2014, or U+FF5E and
        // U+301C, can hardly be told apart in an editor. Which twin is chosen is what tells this
        // table from other Shift-JIS tables.
        QTest::newRow("horizontal bar") << QByteArray("\x81\x5C") << QString(QChar(0x2015));
        QTest::newRow("wave dash") << QByteArray("\x81\x60") << QString(QChar(0xFF5E));
        QTest::newRow("minus") << QByteArray("\x81\x7C") << QString(QChar(0xFF0D));
        QTest::newRow("quote") << QByteArray("\x81\x68") << QStringLiteral("”");
        QTest::newRow("half-width a") << QByteArray("\xB1") << QStringLiteral("ｱ");
        QTest::newRow("half-width wo") << QByteArray("\xA6") << QStringLiteral("ｦ");
        // The second byte equals the ASCII backslash. It must be read as part of the pair, not as
        // a character or an escape.
        QTest::newRow("so (trail 0x5C)") << QByteArray("\x83\x5C") << QStringLiteral("ソ");
        QTest::newRow("ascii") << QByteArray("A 0") << QStringLiteral("A 0");
        QTest::newRow("user-defined area") << QByteArray("\xF0\x40") << QString(QChar(0xE000));
        QTest::newRow("IBM small roman one") << QByteArray("\xFA\x40") << QString(QChar(0x2170));
        QTest::newRow("NEC roman one") << QByteArray("\x87\x54") << QString(QChar(0x2160));
        QTest::newRow("not sign") << QByteArray("\x81\xCA") << QString(QChar(0xFFE2));
        QTest::newRow("last IBM kanji") << QByteArray("\xFC\x4B") << QString(QChar(0x9ED1));
    }
    // Each row has to survive both directions. A code that decodes well but is written back as
    // another, such as 0x87 0x90, therefore belongs in badBytesDecode_data instead.
    void codecIsMicrosoftTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(fromSjis(bytes), text);
        // Starts false, so the check below holds only if toSjis sets it.
        bool ok = false;
        QCOMPARE(toSjis(text, &ok), bytes);
        QVERIFY(ok);
    }

    void unencodableIsReported()
    {
        // Starts true here, so that a toSjis which leaves the flag alone is noticed.
        bool ok = true;
        toSjis(QStringLiteral("😀"), &ok);
        QVERIFY(!ok);
    }

    // Bytes no character starts with, a lead byte whose trail cannot follow it
    // (the trail is read again on its own), pairs the table lacks, and a lead byte
    // cut off at the end. Windows builds convert through the system's code page,
    // which must give the same text.
    void badBytesDecode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QChar sub(0x1A);
        const QChar repl(QChar::ReplacementCharacter);
        QTest::newRow("bytes that start nothing") << QByteArray("\x80\xA0\xFD\xFE\xFF") << QString(5, sub);
        // The lead byte alone is replaced and the space is kept. Were both swallowed as a pair, a
        // broken byte at the end of a line would take the newline with it, as the next row shows.
        QTest::newRow("lead, then a space") << QByteArray("\x82\x20") << (QString(sub) + u' ');
        QTest::newRow("lead, then a newline") << QByteArray("\x82\x0A") << (QString(sub) + u'\n');
        // 0x81 cannot take 0xFD as its trail, and 0xFD read on its own starts nothing either,
        // hence two replacements.
        QTest::newRow("lead, then 0xFD") << QByteArray("\x81\xFD") << QString(2, sub);
        // The second 0x82 is the trail of the first, giving ｂ; it is not a new lead for 0xA0,
        // which is left over and replaced.
        QTest::newRow("pair, then 0xA0") << QByteArray("\x82\x82\xA0") << QStringLiteral("ｂ\x1A");
        QTest::newRow("pair not in the table") << QByteArray("\x85\x40") << QString(repl);
        QTest::newRow("unassigned after a kana") << QByteArray("\x82\xA0\x82\x41") << (QStringLiteral("あ") + repl);
        QTest::newRow("unassigned IBM pair") << QByteArray("\xFC\x4C") << QString(repl);
        // The incomplete lead gives no character at all, not even a replacement.
        QTest::newRow("lead cut off at the end") << QByteArray("A\x82") << QStringLiteral("A");
        // This row and the next decode to characters that also have another code.
        // encodeChoices_data shows which code is written back: 0xFA 0x5C and 0x81 0xE0.
        QTest::newRow("NEC-selected IBM kanji") << QByteArray("\xED\x40") << QString(QChar(0x7E8A));
        QTest::newRow("NEC row duplicate") << QByteArray("\x87\x90") << QString(QChar(0x2252));
    }
    void badBytesDecode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(fromSjis(bytes), text);
    }

    // What cp932 cannot hold becomes 0xFC 0xFC, with no best-fit guess (the yen
    // sign is not 0x5C); of two codes for one character the first of the table's
    // order is written.
    void encodeChoices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::newRow("yen sign") << QString(QChar(0xA5)) << QByteArray("\xFC\xFC") << false;
        QTest::newRow("em dash") << QString(QChar(0x2014)) << QByteArray("\xFC\xFC") << false;
        // The literal is split because a hex escape takes every hex digit that follows: written in
        // one piece, the b would become part of \xFC. The row after next splits before its A for
        // the same reason.
        QTest::newRow("vu") << QStringLiteral("aゔb") << QByteArray("a\xFC\xFC" "b") << false;
        // The emoji is two UTF-16 units but one character, so one pair of 0xFC bytes is written,
        // not two.
        QTest::newRow("emoji is one character") << QStringLiteral("😀あ") << QByteArray("\xFC\xFC\x82\xA0") << false;
        QTest::newRow("lone low surrogate") << (QString(QChar(0xDC00)) + u'A') << QByteArray("\xFC\xFC" "A") << false;
        QTest::newRow("approximately equal") << QString(QChar(0x2252)) << QByteArray("\x81\xE0") << true;
        QTest::newRow("IBM kanji") << QString(QChar(0x7E8A)) << QByteArray("\xFA\x5C") << true;
        QTest::newRow("because") << QString(QChar(0x2235)) << QByteArray("\x81\xE6") << true;
    }
    void encodeChoices()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        // Preset to the opposite of what is expected, so that a flag left untouched fails in both
        // cases.
        bool gotOk = !ok;
        QCOMPARE(toSjis(text, &gotOk), bytes);
        QCOMPARE(gotOk, ok);
    }

    void keyTextToByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("byte");
        QTest::newRow("letter") << QStringLiteral("a") << int('a');
        QTest::newRow("space") << QStringLiteral(" ") << 32;
        QTest::newRow("backspace") << QStringLiteral("\b") << 8;
        // A NUL is a text of one character and gives 0, which must stay distinct from the -1 of an
        // empty text.
        QTest::newRow("ctrl-space") << QString(QChar(0)) << 0;
        QTest::newRow("kana ta") << QStringLiteral("ﾀ") << 0xC0;
        // The half-width block is mapped in a straight line: U+FF61 to U+FF9F become 0xA1 to 0xDF,
        // a difference of 0xFEC0. These two rows hold its ends.
        QTest::newRow("kana first") << QString(QChar(0xFF61)) << 0xA1;
        QTest::newRow("kana last") << QString(QChar(0xFF9F)) << 0xDF;
        // One character that does not fit in a byte yields a question mark, whereas a text that is
        // not exactly one character yields -1.
        QTest::newRow("full-width a") << QStringLiteral("あ") << int('?');
        QTest::newRow("no text") << QString() << -1;
        QTest::newRow("two chars") << QStringLiteral("ab") << -1;
    }
    void keyTextToByte()
    {
        QFETCH(QString, text);
        QFETCH(int, byte);
        // The namespace must be written out, as the test slot of the same name would be found
        // first.
        QCOMPARE(pelko::keyTextToByte(text), byte);
    }

    void questionBoxDefaultAndEscape_data()
    {
        QTest::addColumn<int>("defaultAnswer");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        const int ok = int(MsgAnswer::Ok), cancel = int(MsgAnswer::Cancel);
        // Enter takes the default button, whichever it is; Escape means Cancel even when OK is the
        // default.
        QTest::newRow("ok default, enter") << ok << int(Qt::Key_Return) << ok;
        QTest::newRow("ok default, escape") << ok << int(Qt::Key_Escape) << cancel;
        QTest::newRow("cancel default, enter") << cancel << int(Qt::Key_Return) << cancel;
        QTest::newRow("cancel default, escape") << cancel << int(Qt::Key_Escape) << cancel;
    }
    void questionBoxDefaultAndEscape()
    {
        QFETCH(int, defaultAnswer);
        QFETCH(int, key);
        QFETCH(int, answer);
        QString defaultText;
        QTimer poll;
        poll.setInterval(5);
        // showMessage does not return until the box is answered, so the key has to come from a
        // timer that fires while the box runs its event loop.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The first ticks may come before the box is up; the timer then simply tries again 5
            // ms later.
            if (!box || !box->isVisible())
                return;
            poll.stop();
            // Read before the key is sent, as the key closes the box. The check at the end of the
            // test needs this text to show that a default button was set.
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key(key));
        });
        poll.start();
        const MsgAnswer got = showMessage(nullptr, QStringLiteral("ログを削除します。\nよろしいですか？"), appCaption(),
                                          MsgButtons::OkCancel, MsgAnswer(defaultAnswer));
        QCOMPARE(int(got), answer);
        QVERIFY(!defaultText.isEmpty());
    }

    // A parent's box is kept for the next message: it then shows that message's
    // text and buttons only, and Escape answers as a new box would. A message
    // shown while the box is on screen gets a box of its own.
    void aParentsBoxIsReusedWithTheNextMessagesButtons()
    {
        QWidget parent;
        QList<QMessageBox *> boxes;
        QStringList texts, buttons;
        std::function<void()> nested; // run once from within the next box shown
        // Notes a newly shown box and presses Escape in it.
        const auto answer = [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The timer keeps ticking, so a box already noted must be passed over. The pointer
            // alone cannot tell, as a reused box has the same address; its text must be the same
            // too. That is why the messages of this test all differ.
            if (!box || !box->isVisible() || (!boxes.isEmpty() && boxes.last() == box && texts.last() == box->text()))
                return;
            boxes << box;
            texts << box->text();
            QStringList b;
            for (QAbstractButton *x : box->buttons())
                b << QString::number(box->standardButton(x), 16);
            // Sorting makes the note independent of the order in which the box lists its buttons.
            // As text, 400 for OK comes before 400000 for Cancel.
            b.sort();
            buttons << b.join(QLatin1Char('|'));
            // The function is taken out before it is run, because the inner timer calls this same
            // lambda: left in place, it would open nested boxes without end.
            if (auto run = std::exchange(nested, {}))
                run();
            QTest::keyClick(box, Qt::Key_Escape);
        };
        QTimer poll, innerPoll; // a timer's slot does not run again while it runs
        poll.setInterval(5);
        innerPoll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, answer);
        connect(&innerPoll, &QTimer::timeout, this, answer);
        poll.start();
        QCOMPARE(showMessage(&parent, QStringLiteral("a"), appCaption(), MsgButtons::OkCancel), MsgAnswer::Cancel);
        // With a single OK button, Escape answers OK. A Cancel button left over from the message
        // before would show up here.
        QCOMPARE(showMessage(&parent, QStringLiteral("b")), MsgAnswer::Ok);
        MsgAnswer inner = MsgAnswer::Cancel;
        // Runs while box "c" is still open and before its Escape is sent. The outer timer is busy
        // in its slot, so the inner one has to answer "d".
        nested = [&] {
            innerPoll.start();
            inner = showMessage(&parent, QStringLiteral("d"));
            innerPoll.stop();
        };
        QCOMPARE(showMessage(&parent, QStringLiteral("c"), appCaption(), MsgButtons::OkCancel), MsgAnswer::Cancel);
        QCOMPARE(inner, MsgAnswer::Ok);
        QCOMPARE(texts, (QStringList{"a", "b", "c", "d"}));
        const QString ok = QString::number(QMessageBox::Ok, 16), cancel = QString::number(QMessageBox::Cancel, 16);
        QCOMPARE(buttons, (QStringList{ok + "|" + cancel, ok, ok + "|" + cancel, ok})); // sorted as text
        // Messages a, b and c share one box; d, shown while c was open, must have had another.
        QCOMPARE(boxes[1], boxes[0]);
        QCOMPARE(boxes[2], boxes[0]);
        QVERIFY(boxes[3] != boxes[0]);
        QCOMPARE(parent.findChildren<QMessageBox *>().size(), 1); // the nested one is gone
    }

    void standardTextsAndMenuFacesAreJapanese()
    {
        applyUiFont();
        QMenuBar bar;
        QMenu *menu = bar.addMenu(QStringLiteral("設定（&D）"));
        const QString face = resolveFace(QStringLiteral("MS UI Gothic"));
        // The Japanese face asked for by name is expected to resolve to an installed IPA font, so
        // the test needs such a font on the machine.
        QVERIFY2(face.startsWith(QLatin1String("IPA"), Qt::CaseInsensitive), qPrintable(face));
        for (const QFont &f : {bar.font(), menu->font(), QLineEdit().font()}) {
            // QFontInfo tells the family really in use, whereas the font's own family() would
            // repeat what was asked for.
            const QString used = QFontInfo(f).family();
            QVERIFY2(used.compare(face, Qt::CaseInsensitive) == 0, qPrintable(used));
        }

        // The translator goes in before the button box is built, since the box fetches its button
        // texts while it is made.
        QVERIFY(installQtJapanese(*qApp));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    }

    void menuBarWraps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<int>("height");
        // Three entries 40, 50 and 30 wide, 20 high; margin 2, spacing 4.
        QTest::newRow("one row") << 200 << QList<QRect>{{2, 2, 40, 20}, {46, 2, 50, 20}, {100, 2, 30, 20}} << 24;
        // 2 + 40 + 4 + 50 + 4 + 30 + 2 = 132, so the right margin counts towards the width.
        QTest::newRow("exactly fits") << 132 << QList<QRect>{{2, 2, 40, 20}, {46, 2, 50, 20}, {100, 2, 30, 20}} << 24;
        // The third entry moves to y = 2 + 20 + 4 = 26, and the bar's height becomes 26 + 20 + 2 =
        // 48.
        QTest::newRow("one pixel short") << 131 << QList<QRect>{{2, 2, 40, 20}, {46, 2, 50, 20}, {2, 26, 30, 20}} << 48;
        QTest::newRow("one a row") << 60 << QList<QRect>{{2, 2, 40, 20}, {2, 26, 50, 20}, {2, 50, 30, 20}} << 72;
        // An entry wider than the bar still gets its full width and a row of its own; there is no
        // empty row before it.
        QTest::newRow("narrower than an entry") << 10 << QList<QRect>{{2, 2, 40, 20}, {2, 26, 50, 20}, {2, 50, 30, 20}} << 72;
    }
    void menuBarWraps()
    {
        QFETCH(int, width);
        QFETCH(QList<QRect>, rects);
        QFETCH(int, height);
        // The second entry is 18 high but comes out as 20, even when it is alone in its row: the
        // tallest entry sets the height for all of them.
        const MenuBarLayout l = layoutMenuBar({{40, 20}, {50, 18}, {30, 20}}, width, 2, 4);
        QCOMPARE(l.entries, rects);
        QCOMPARE(l.height, height);
        // With no entries the two margins remain, 2 + 2.
        QCOMPARE(layoutMenuBar({}, 100, 2, 4).height, 4);
    }

    void companionPlacement_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("side");
        QTest::addColumn<QPoint>("expected");
        const QRect firstRun(0, 0, 400, 500);
        const int below = int(CompanionSide::Below), right = int(CompanionSide::Right);
        // Below means the main window's left edge and the first row under it; right means its top
        // edge and the first column beside it.
        QTest::newRow("guide under the first-run frame") << firstRun << QSize(600, 250) << below << QPoint(0, 500);
        QTest::newRow("panel right of it") << firstRun << QSize(350, 195) << right << QPoint(400, 0);
        // No room on the side asked for: the first side where it covers nothing of the main window.
        QTest::newRow("guide above a main window at the bottom")
            << QRect(100, 700, 400, 500) << QSize(600, 250) << below << QPoint(100, 450);
        QTest::newRow("guide right of a main window of the screen's height")
            << QRect(0, 0, 600, 1024) << QSize(600, 250) << below << QPoint(600, 0);
        QTest::newRow("panel left of a main window at the right edge")
            << QRect(1000, 50, 400, 500) << QSize(350, 195) << right << QPoint(650, 50);
        // x is -300 + 400 = 100 as usual, but the top edge of -100 is moved to 0 so that the title
        // bar can be reached.
        QTest::newRow("main off the top-left") << QRect(-300, -100, 400, 500) << QSize(350, 195) << right
                                               << QPoint(100, 0);
        // What fits nowhere starts at the screen's top-left corner.
        QTest::newRow("larger than the screen") << firstRun << QSize(2000, 1500) << below << QPoint(0, 0);
        QTest::newRow("second screen") << QRect(1400, 100, 400, 500) << QSize(350, 195) << right
                                       << QPoint(1800, 100);
    }
    void companionPlacement()
    {
        QFETCH(QRect, main);
        QFETCH(QSize, size);
        QFETCH(int, side);
        QFETCH(QPoint, expected);
        // The second screen begins at x = 1280, so the main window's left edge decides which one
        // is passed in.
        const QRect screen = main.left() >= 1280 ? QRect(1280, 0, 1920, 1080) : QRect(0, 0, 1280, 1024);
        QCOMPARE(placeCompanion(main, size, CompanionSide(side), screen), expected);
    }

    // A window nobody frames (no window manager here) is asked after often at
    // first and then ever less often, not twenty times a second; a step that
    // is done is not asked again.
    void untilFramedBacksOff()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QElapsedTimer clock;
        clock.start();
        QList<qint64> asked;
        // The step is handed the frame's margins and answers whether it is done; this one never
        // is, so the asking goes on.
        untilFramed(&window, [&](const QMargins &) {
            asked.append(clock.elapsed());
            return false;
        });
        int doneAsked = 0;
        untilFramed(&window, [&](const QMargins &) { return ++doneAsked >= 3; });
        QTest::qWait(3000);
        // At once, about ten times in the first half second, then at 100, 200,
        // 400, 800 and 1000 ms: some fifteen in three seconds, against sixty
        // at a fixed 50 ms.
        QVERIFY2(asked.size() >= 5 && asked.size() <= 20, qPrintable(QString::number(asked.size())));
        QVERIFY(asked.first() < 50);
        // The asking must still go on late in the wait, not stop after the quick first phase.
        QVERIFY(asked.last() >= 1500);
        // The last gap shows the backing off itself: at a fixed pace it would be about 50 ms, here
        // it is 800 or 1000. The bounds are loose so that a busy machine does not fail them.
        QVERIFY2(asked.last() - asked[asked.size() - 2] >= 400, qPrintable(QString::number(asked.last() - asked[asked.size() - 2])));
        QCOMPARE(doneAsked, 3);
    }

    void companionOverAWholeScreenMainWindow()
    {
        // Nowhere free: it covers the main window, but neither its menu bar nor its bottom rows.
        const QRect screen(0, 0, 800, 600);
        const QRect main(0, 0, 800, 600);
        // Made from two corners, both of them inside: rows 60 to 450, or 391 of them, which leaves
        // ample room for a window 150 high.
        const QRect mayCover(QPoint(4, 60), QPoint(795, 450));
        for (CompanionSide side : {CompanionSide::Below, CompanionSide::Right}) {
            const QPoint p = placeCompanion(main, QSize(450, 150), side, screen, mayCover);
            const QRect r(p, QSize(450, 150));
            QVERIFY2(screen.contains(r), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
            QVERIFY(r.top() >= mayCover.top());
            QVERIFY(r.bottom() <= mayCover.bottom());
        }
    }

    void companionKeepsOffAnotherCompanion()
    {
        // Scale 2 on 1920 x 1080: the guide does not fit below the main window and
        // the panel already stands to its right; the guide goes under the panel.
        const QRect screen(0, 0, 1920, 1080);
        const QRect main(0, 0, 806, 1010);
        const QRect panel(806, 0, 710, 420);
        const QSize guide(910, 330);
        // Below would need 1010 + 330 = 1340 rows of 1080. To the right, at y = 0, stands the
        // panel, so the guide moves under it to y = 420 and ends at 750.
        QCOMPARE(placeCompanion(main, guide, CompanionSide::Below, screen, QRect(), {panel}), QPoint(806, 420));
        // With no room anywhere (800 x 600), it covers the least of the main window
        // and none of the panel.
        const QRect small(0, 0, 800, 600);
        const QRect main1(0, 0, 402, 525), panel1(402, 0, 352, 217);
        const QRect mayCover(QPoint(0, 60), QPoint(401, 400));
        const QRect r(placeCompanion(main1, QSize(452, 172), CompanionSide::Below, small, mayCover, {panel1}),
                      QSize(452, 172));
        QVERIFY(small.contains(r));
        QVERIFY(!r.intersects(panel1));
        // A window 452 wide can start at x = 348 at most on a screen of 800, and the main window
        // ends at 402, so 402 - 348 = 54 columns are the least it can cover.
        QVERIFY(r.intersected(main1).width() <= 54);
    }

    void keptPlacesStayOnTheWorkArea_data()
    {
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QRect>("expected");
        // A work area below a 30-pixel panel.
        QTest::newRow("inside stays") << QRect(100, 200, 350, 195) << QRect(100, 200, 350, 195);
        QTest::newRow("title bar above the screen") << QRect(40, -20, 350, 195) << QRect(40, 30, 350, 195);
        // The right edge of the area gives x = 1280 - 350 = 930, the bottom edge y = 30 + 994 -
        // 195 = 829.
        QTest::newRow("off the right and bottom") << QRect(1100, 900, 350, 195) << QRect(930, 829, 350, 195);
        // Here the size is cut to the work area as well, which the other rows leave alone.
        QTest::newRow("larger than the work area") << QRect(10, 10, 1400, 1100) << QRect(0, 30, 1280, 994);
    }
    void keptPlacesStayOnTheWorkArea()
    {
        QFETCH(QRect, kept);
        QFETCH(QRect, expected);
        const QRect work(0, 30, 1280, 994);
        QCOMPARE(fitOnScreen(kept, work), expected);
        // keepOnScreen gives back a position and no size, so it is compared where the window fits
        // and nothing has to be cut.
        if (kept.width() <= work.width())
            QCOMPARE(keepOnScreen(kept.topLeft(), kept.size(), work), expected.topLeft());
    }

    void cRandIsTheClassicSequence()
    {
        // The sequence of the Windows C runtime: state = state * 214013 + 2531011, the result
        // being bits 16 to 30. Seed 1 gives 2745024, and divided by 65536 that is 41; seed 0 gives
        // 2531011 and so 38.
        CRand r(1);
        QCOMPARE(r.rand(), 41);
        QCOMPARE(r.rand(), 18467);
        QCOMPARE(r.rand(), 6334);
        QCOMPARE(r.rand(), 26500);
        r.srand(0);
        QCOMPARE(r.rand(), 38);
        QCOMPARE(r.rand(), 7719);
    }

    void clockSourceCanBeFixed()
    {
        Clock::setSourceForTesting([] { return std::int64_t(1234); });
        QCOMPARE(Clock::nowSeconds(), std::int64_t(1234));
        // An empty source brings the real clock back. Left out, the time would stand still for
        // every slot that follows.
        Clock::setSourceForTesting({});
        QVERIFY(Clock::nowSeconds() > 1600000000);
    }

    void colorRefIsBgr()
    {
        QCOMPARE(colorRef(0xFF0000), QColor(0, 0, 255));
        // The lowest byte is red: 0x0080FF has FF for red, 80 for green and 00 for blue.
        QCOMPARE(colorRef(0x0080FF), QColor(255, 128, 0));
        QCOMPARE(colorRef(0xFF8080), QColor(128, 128, 255));
    }

    void dataRootFollowsEnvironment()
    {
        // The doubled and the trailing slash must be gone from the result, so that paths built on
        // it compare equal as text.
        qputenv("PELKO_DATA_DIR", "/tmp/pelko-x//y/");
        QCOMPARE(dataRoot(), QStringLiteral("/tmp/pelko-x/y"));
        QCOMPARE(userFilePath(QStringLiteral("taro"), QStringLiteral("Set.dat")),
                 QStringLiteral("/tmp/pelko-x/y/taro/Set.dat"));
    }

    void recorderAnswersFromQueue()
    {
        MessageRecorder rec;
        rec.queueAnswer(MsgAnswer::Cancel);
        // A box with OK alone takes nothing from the queue; the Cancel put there waits for the
        // next question, "b".
        QCOMPARE(showMessage(nullptr, QStringLiteral("a")), MsgAnswer::Ok); // OK-only box
        QCOMPARE(showMessage(nullptr, QStringLiteral("b"), appCaption(), MsgButtons::OkCancel),
                 MsgAnswer::Cancel);
        // The queue is empty by now, and a question is then answered with OK.
        QCOMPARE(showMessage(nullptr, QStringLiteral("c"), appCaption(), MsgButtons::OkCancel),
                 MsgAnswer::Ok);
        QCOMPARE(rec.texts(), (QStringList{"a", "b", "c"}));
        // Message "a" was shown without a caption, so this is the default one.
        QCOMPARE(rec.messages.first().caption, QStringLiteral("”指走り！”"));
    }

    void dialogUnitsScaleWithFont()
    {
        const QSize bu(6, 12);
        QCOMPARE(dluToPixels(bu, QRect(0, 0, 4, 8)), QRect(0, 0, 6, 12));
        // Four units across make one base width, eight down one base height: 25 * 6 / 4 = 37.5
        // becomes 38. The width agrees with rounded edges: the right one is 380 * 6 / 4 = 570, and
        // 570 - 38 = 532, whereas 532.5 rounded up by itself would be 533.
        QCOMPARE(dluToPixels(bu, QRect(25, 25, 355, 230)), QRect(38, 38, 532, 345));
    }

    void userFolderIsMadeOrRefusedWithAReason_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("problem");
        const int none = int(FolderProblem::None);
        QTest::newRow("new") << "" << "hanako" << none;
        QTest::newRow("there already") << "folder" << "hanako" << none;
#ifdef Q_OS_UNIX
        QTest::newRow("a link to a moved folder") << "link" << "hanako" << none;
#endif
        QTest::newRow("a missing root is made") << "no root" << "hanako" << none;
        QTest::newRow("255 bytes") << "" << QString(255, QLatin1Char('a')) << none;
        QTest::newRow("256 x a") << "" << QString(256, QLatin1Char('a')) << int(FolderProblem::NameTooLong);
        // あ takes three bytes in UTF-8, so 85 of them are exactly 255 bytes and 86 are 258,
        // although both are far below 255 characters.
        QTest::newRow("85 x あ (255 bytes)") << "" << QString(85, QChar(0x3042)) << none;
#ifdef Q_OS_WIN
        // Windows counts a name in UTF-16 units, not in bytes.
        QTest::newRow("86 x あ") << "" << QString(86, QChar(0x3042)) << none;
#else
        QTest::newRow("86 x あ") << "" << QString(86, QChar(0x3042)) << int(FolderProblem::NameTooLong);
#endif
        QTest::newRow("a file has the name") << "file" << "hanako" << int(FolderProblem::NameTaken);
        QTest::newRow("a dangling link has the name") << "dangling" << "hanako" << int(FolderProblem::NameTaken);
        QTest::newRow("root is a file") << "root file" << "hanako" << int(FolderProblem::RootUnusable);
        QTest::newRow("root under a file") << "root under file" << "hanako" << int(FolderProblem::RootUnusable);
    }
    void userFolderIsMadeOrRefusedWithAReason()
    {
        QFETCH(QString, setup);
        QFETCH(QString, name);
        QFETCH(int, problem);
        QTemporaryDir dir;
        QString root = dir.filePath("root");
        // Worked out from the first root, before some setups below point root elsewhere.
        const QString folder = root + "/" + name;
        QVERIFY(QDir().mkdir(root));
        if (setup == "folder") {
            QVERIFY(QDir().mkdir(folder));
        } else if (setup == "link") {
            QVERIFY(QDir().mkdir(dir.filePath("moved")));
            QVERIFY(QFile::link(dir.filePath("moved"), folder));
        } else if (setup == "no root") {
            // Neither a nor b exists, so the whole chain of folders has to be made, not just the
            // last one.
            root = dir.filePath("a/b/root");
        } else if (setup == "file" || setup == "root file" || setup == "root under file") {
            const QString path = setup == "file" ? folder : dir.filePath("plain");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // For "file" the plain file sits where the user's folder should go. Otherwise it is
            // the root itself, or the parent of the root.
            if (setup != "file")
                root = setup == "root file" ? path : path + "/data";
        } else if (setup == "dangling") {
            QVERIFY(QFile::link(dir.filePath("gone"), folder));
        }
        const UserFolder f = makeUserFolder(root, name);
        QCOMPARE(int(f.problem), problem);
        if (problem == int(FolderProblem::None)) {
            QCOMPARE(f.path, root + "/" + name);
            QVERIFY(QFileInfo(f.path).isDir());
        } else if (problem == int(FolderProblem::RootUnusable)) {
            // When the root is at fault, path names the root and not the user's folder, and a
            // reason comes with it.
            QCOMPARE(f.path, root);
            QVERIFY(!f.reason.isEmpty());
        } else {
            QVERIFY(!QFileInfo(root + "/" + name).isDir());
        }
        // Nothing may be made through the dangling link: its target must still be missing after
        // the refusal.
        QVERIFY(!QFileInfo::exists(dir.filePath("gone")));
    }

    void userLockKeepsOneProgramPerFolder()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a"), b = dir.filePath("b");
        QVERIFY(QDir().mkdir(a) && QDir().mkdir(b));
        UserLock mine;
        QCOMPARE(mine.lock(a), UserLock::Result::Locked);
        QCOMPARE(mine.lock(a), UserLock::Result::Locked); // taking it again keeps it
        // Another holder (in this test, another lock object) finds it in use.
        UserLock other;
        QString who;
        QCOMPARE(other.lock(a, &who), UserLock::Result::InUse);
        // The text given back for a lock in use names the holder by its process number.
        QVERIFY2(who.contains(QString::number(QCoreApplication::applicationPid())), qPrintable(who));
        // Moving to another folder gives the first one up.
        QCOMPARE(mine.lock(b), UserLock::Result::Locked);
        QCOMPARE(other.lock(a), UserLock::Result::Locked);
        // The roles are now swapped: a was given up when the first object moved to b, and the
        // second one holds it.
        QCOMPARE(mine.lock(a), UserLock::Result::InUse);
        other.unlock();
        // Unlocking removes the lock file, which leaves the name free for the stale file written
        // next.
        QVERIFY(!QFileInfo::exists(a + "/" + UserLock::fileName()));
        // A lock left by a process that is gone is taken over at once.
        const QString host = lockFileHost();
        QVERIFY(!host.isEmpty());
        QFile stale(a + "/" + UserLock::fileName());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // The first line is a process number that no running process has, the last line this
        // computer's name. The name must match, because a process number from another computer
        // says nothing about the processes running here.
        stale.write("2147483646\npelko\n" + host.toUtf8() + "\n");
        stale.close();
        QCOMPARE(mine.lock(a), UserLock::Result::Locked);
        // No lock file can be made in a folder that is not there.
        QCOMPARE(other.lock(dir.filePath("missing")), UserLock::Result::NotPossible);
    }
};

// Unlike the keyboard tests, these need an application object, for widgets, fonts and timers.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
