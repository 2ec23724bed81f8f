/*
 * Drives a live view with characters, key events, timer ticks and commands, then checks the drill
 * state, the painted pixels and the boxes shown. The view comes from a host that init builds anew
 * before each test or data row, so changes made through stateForTesting do not reach the next one.
 * Settings are changed before OnStart; OnChar and OnTimer are then called directly, so a drill of
 * many seconds runs without waiting. Where boxes or dialogs are expected, a MessageRecorder or
 * ModalWatcher is created before the step that shows them, because they appear inside that call.
 */
#include "support/drill_probe.h"
#include "support/view_host.h"
#include "platform/clock.h"
#include "platform/commands.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "support/modal_watcher.h"

#include <QDir>
#include <QProgressBar>
#include <QtTest>

using namespace pelko;

class TestView : public QObject
{
    Q_OBJECT

    std::unique_ptr<ViewHost> m_Host;
    // Borrowed from m_Host, which owns the view; it dangles from cleanup until the next init sets
    // it again.
    CPelkoView *m_View = nullptr;

    // Goes past Qt's key events straight to the character handler, so the translation of keys to
    // characters is covered only by storedKeysSkipEnterEscAndWideText.
    void type(unsigned char c) { m_View->OnChar(c); }
    // Renders the whole widget on each call, so tests that read many pixels grab one image and
    // keep it. Image and widget coordinates agree at a device pixel ratio of 1.
    QColor at(int x, int y) { return m_View->grab().toImage().pixelColor(x, y); }
    // The limits allow for slightly blended edges of a stroke. White fails on green and blue, and
    // so does the pink (255, 128, 255) of a tinted column.
    static bool isRed(const QColor &c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }

private slots:
    void init()
    {
        m_Host = std::make_unique<ViewHost>(QStringLiteral("viewtest"), 1);
        m_View = m_Host->view.get();
        m_View->stateForTesting().m_MaxLogSize = 20;
        QVERIFY(m_Host->show());
    }
    void cleanup() { m_Host.reset(); }

    void emptyViewIsWhiteWithProgressBar()
    {
        QCOMPARE(at(200, 200), QColor(Qt::white));
        // The bar takes the bottom 20 pixels over the full width: 380 + 20 is the view's height of
        // 400. After the resize to 500 x 300 it has to move to 300 - 20 = 280.
        QCOMPARE(m_View->progressBar()->geometry(), QRect(0, 380, 392, 20));
        m_View->resize(500, 300);
        QCOMPARE(m_View->progressBar()->geometry(), QRect(0, 280, 500, 20));
    }

    void gridShowsNextCellAndMarks()
    {
        MessageRecorder rec;
        m_View->OnStart(); // seed 1: " oe..."
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        QCOMPARE(char(letters(*m_View).m_Question[0]), ' ');
        QCOMPARE(char(letters(*m_View).m_Display[1]), 'O');
        // The next key is a space: a blue block over the whole cell 0 (39 x 37).
        QCOMPARE(at(1, 1), QColor(0, 0, 255));
        // Cell 0 covers x 0 to 38 and y 0 to 36, so this point lies near its far corner and x = 40
        // below is already in cell 1.
        QCOMPARE(at(37, 35), QColor(0, 0, 255));
        QCOMPARE(at(40, 1), QColor(Qt::white));

        type(' ');   // right: white cell with a red circle
        type('x');   // wrong: red cross on cell 1
        // One image serves all the checks below, taken after both keys so that it shows the hit,
        // the miss and the next cell together.
        QImage img = m_View->grab().toImage();
        QVERIFY(isRed(img.pixelColor(19, 1)));                  // top of the circle
        QCOMPARE(img.pixelColor(3, 3), QColor(Qt::white));       // outside the circle
        // Cell 1 starts at x = 39, and half of 39 x 37 is (19, 18), so the diagonals meet at (58,
        // 18). The point (41, 2) below lies on the same cross near its top left corner.
        QVERIFY(isRed(img.pixelColor(39 + 19, 18)));             // crossing of the diagonals
        QVERIFY(isRed(img.pixelColor(39 + 2, 2)));
        // Cell 2 ('E') is next: blue glyph pixels inside it, none elsewhere below.
        int blue = 0;
        // Cell 2 spans x 78 to 116. Each matching pixel adds 1, since the comparison converts to
        // an int.
        for (int y = 7; y < 37; ++y)
            for (int x = 78; x < 117; ++x)
                blue += img.pixelColor(x, y).blue() > 200 && img.pixelColor(x, y).red() < 80;
        // A low bound, because the exact number of glyph pixels depends on the font.
        QVERIFY(blue > 10);
        QVERIFY(rec.messages.isEmpty());
    }

    void blindMasterTintsColumns()
    {
        m_View->stateForTesting().m_ModeFlug = 1;
        m_View->OnStart();
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        QImage img = m_View->grab().toImage();
        // One pixel inside the cell's corner, here (79, 38), reads the background and keeps clear
        // of the glyph. The three samples use different rows because the tint goes by column.
        QCOMPARE(img.pixelColor(39 * 2 + 1, 37 + 1), QColor(255, 0, 0));     // column 2, row 1
        QCOMPARE(img.pixelColor(39 * 7 + 1, 37 * 3 + 1), QColor(0, 0, 255)); // column 7
        QCOMPARE(img.pixelColor(39 * 0 + 1, 37 * 5 + 1), QColor(255, 128, 255));
        // The question itself is typed, so cell 0 is a hit; (2, 35) is a corner outside its circle
        // and shows the background.
        type(letters(*m_View).m_Question[0]);
        QCOMPARE(m_View->grab().toImage().pixelColor(2, 35), QColor(Qt::white)); // typed: white
    }

    // For every type: a romaji drill's empty view shows the hint as well.
    void startHintUntilTheFirstDrill_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("letters") << int(cmd::Random);
        QTest::newRow("romaji") << int(cmd::Romaji);
    }
    void startHintUntilTheFirstDrill()
    {
        QFETCH(int, command);
        m_View->OnCommand(command);
        bool coloured = false;
        // Lists the rows of the drill area that hold something other than white, in ascending
        // order, which first() and last() below rely on. It also sets coloured, which stays set
        // once a sampled pixel is not grey.
        auto greyRows = [this, &coloured] {
            const QImage img = m_View->grab(m_View->drillArea()).toImage();
            QList<int> rows;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    if (c != Qt::white) {
                        coloured |= c.red() != c.green() || c.green() != c.blue();
                        rows << y;
                        // Leaves the row at its first non-white pixel, so a row is listed once.
                        break;
                    }
                }
            return rows;
        };
        QCOMPARE(CPelkoView::startHint(), QStringLiteral("スペースキーで開始します"));
        QVERIFY(m_View->showsStartHint());
        const QList<int> rows = greyRows();
        QVERIFY(!rows.isEmpty());
        QVERIFY2(!coloured, "the hint is grey");
        // Centred: the text's rows lie around the middle of the drill area.
        const int mid = m_View->drillArea().height() / 2;
        QVERIFY2(rows.first() < mid && rows.last() > mid, qPrintable(QString::number(rows.first())));
        // Fewer than 40 rows from first to last keeps the hint to a single line of text.
        QVERIFY(rows.last() - rows.first() < 40);

        // Needed before OnStop, which shows a box when it breaks off a running drill.
        MessageRecorder rec;
        m_View->OnStart();
        QVERIFY(!m_View->showsStartHint());
        m_View->OnStop(); // the view is empty again, without the hint
        QCOMPARE(int(letters(*m_View).m_Question[0]), 0);
        QVERIFY(!m_View->showsStartHint());
        QVERIFY(greyRows().isEmpty());
    }

    void blindMasterRefusedForWordPro()
    {
        MessageRecorder rec;
        m_View->stateForTesting().m_ModeFlug = 1;
        m_View->stateForTesting().m_TypeFlug = 2;
        m_View->OnStart();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("このパターンはありません！")});
        // The refusal leaves the view idle with no question set, so the state is the same as
        // before OnStart.
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        QCOMPARE(int(letters(*m_View).m_Question[0]), 0);
    }

    // Sends real key events to check which ones become characters of the drill. Enter, Escape and
    // keys without text are dropped, while a wide character that has no single byte form is stored
    // as '?'.
    void storedKeysSkipEnterEscAndWideText()
    {
        MessageRecorder rec;
        QTest::keyClick(m_View, Qt::Key_A); // idle: dropped
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        QTest::keyClick(m_View, Qt::Key_Space); // idle space: starts, is not stored
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        QCOMPARE(letters(*m_View).m_InputPos, 0);
        QTest::keyClick(m_View, Qt::Key_Return);
        QTest::keyClick(m_View, Qt::Key_Escape);
        QCOMPARE(letters(*m_View).m_InputPos, 0);
        QTest::keyClick(m_View, Qt::Key_Backspace);
        QTest::keyClick(m_View, Qt::Key_Tab);
        // The text is one NUL character, not an empty string, so it counts as a typed byte 0. The
        // Shift event below has empty text and stores nothing.
        QKeyEvent ctrlSpace(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QString(QChar(0)));
        QApplication::sendEvent(m_View, &ctrlSpace);
        QKeyEvent kana(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ﾀ"));
        QApplication::sendEvent(m_View, &kana);
        QKeyEvent wide(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("漢"));
        QApplication::sendEvent(m_View, &wide);
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString());
        QApplication::sendEvent(m_View, &shift);
        QTest::keyClick(m_View, Qt::Key_X, Qt::AltModifier); // a system key: no character
        QTest::keyClick(m_View, Qt::Key_Delete);              // no character
        QTest::keyClick(m_View, Qt::Key_F5);
        QTest::keyClick(m_View, Qt::Key_Left);
        // Five stored so far: Backspace 8, Tab 9, Ctrl+Space 0, the half-width kana 0xC0 and '?'.
        // The keys since then added nothing.
        QCOMPARE(letters(*m_View).m_InputPos, 5);
        QTest::keyClick(m_View, Qt::Key_Backtab, Qt::ShiftModifier); // Shift+Tab is a typed Tab
        QKeyEvent kanaA(QEvent::KeyPress, 0x30A2, Qt::NoModifier, QStringLiteral("ア"));
        QApplication::sendEvent(m_View, &kanaA);
        QKeyEvent fullStop(QEvent::KeyPress, 0x3002, Qt::ShiftModifier, QStringLiteral("。"));
        QApplication::sendEvent(m_View, &fullStop);
        QTest::keyClick(m_View, Qt::Key_A, Qt::ControlModifier);
        // Four more: Shift+Tab as 9, then full-width ア and 。 stored as their half-width bytes 0xB1
        // and 0xA1, and Ctrl+A as 1.
        QCOMPARE(letters(*m_View).m_InputPos, 9);
        QCOMPARE(int(letters(*m_View).m_Input[5]), 9);
        QCOMPARE(int(letters(*m_View).m_Input[6]), 0xB1);
        QCOMPARE(int(letters(*m_View).m_Input[7]), 0xA1);
        QCOMPARE(int(letters(*m_View).m_Input[8]), 1);
        QCOMPARE(int(letters(*m_View).m_Input[0]), 8);
        QCOMPARE(int(letters(*m_View).m_Input[1]), 9);
        QCOMPARE(int(letters(*m_View).m_Input[2]), 0);
        QCOMPARE(int(letters(*m_View).m_Input[3]), 0xC0);
        QCOMPARE(int(letters(*m_View).m_Input[4]), int('?'));
        QVERIFY(rec.messages.isEmpty());
    }

    void finishByKeysInOrder()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        QStringList events;
        // Boxes and dialogs write to the same list, which is what lets the test compare their
        // order with each other.
        rec.onShown = [&](const ShownMessage &m) { events << m.text + QLatin1Char('|') + m.caption; };
        watcher.onDialog = [&](QDialog *d) { events << QStringLiteral("dialog:") + d->windowTitle(); };
        m_View->OnStart();
        // The last right key ends the drill, and the whole sequence of boxes runs inside that
        // call, so events is complete after the loop.
        for (int i = 0; i < kDrillLength; ++i)
            type(letters(*m_View).m_Question[i]);
        QCOMPARE(events, (QStringList{QStringLiteral("Ｆｉｎｉｓｈ！！|”指走り！”"), QStringLiteral("dialog:成績"),
                                      QStringLiteral("最高記録を更新しました|指走り！")}));
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        QCOMPARE(m_View->state().m_HitCount, 100);
        QCOMPARE(m_View->state().m_MissCount, 0);
        QCOMPARE(m_View->state().m_HitRate, 100.0); // ended before the first tick: over one second
        QCOMPARE(m_View->state().m_BestRndStr, QByteArray("100.000000"));
        QCOMPARE(m_View->state().m_RndLog, (RecordList{"100.000000"}));
        // Only the result is a dialog; the finish and new record notices go through the message
        // box recorder.
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].className, QStringLiteral("CResultDlg"));
        QCOMPARE(watcher.seen[0].lineEdits,
                 (QStringList{QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("0"),
                              QStringLiteral("ノーマル　タイプ")}));
        // Keys after the 100th are dropped; the finished drill stays drawn.
        type('a');
        QCOMPARE(letters(*m_View).m_InputPos, 100);
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        QVERIFY(isRed(at(19, 1)));
    }

    void finishByTime()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        m_View->stateForTesting().m_TimeFlug = 3;
        // Has to follow the change of m_TimeFlug, since the limit of 20 seconds checked below
        // comes from it.
        deriveCaptions(m_View->stateForTesting());
        m_View->stateForTesting().m_BestRnd = 10.0;
        m_View->stateForTesting().m_BestRndStr = "10.000000";
        m_View->OnStart();
        QCOMPARE(m_View->progressBar()->maximum(), 20);
        // 25 right keys and 5 wrong ones: the rate counts hits only, 25 / 20 seconds = 1.25, well
        // under the best of 10.
        for (int i = 0; i < 30; ++i)
            type(i < 25 ? letters(*m_View).m_Question[i] : (unsigned char)'#');
        // Each call counts as one second. 19 of them must leave the drill running, and the 20th
        // ends it.
        for (int t = 0; t < 19; ++t)
            m_View->OnTimer(CPelkoView::kTimerId);
        QCOMPARE(m_View->progressBar()->value(), 19);
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        m_View->OnTimer(CPelkoView::kTimerId);
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        QCOMPARE(m_View->state().m_ElapsedTime, 20);
        QCOMPARE(m_View->state().m_HitCount, 25);
        QCOMPARE(m_View->state().m_MissCount, 5);
        QCOMPARE(m_View->state().m_HitRate, 1.25);
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Ｆｉｎｉｓｈ！！")}); // no new best
        QCOMPARE(m_View->state().m_BestRndStr, QByteArray("10.000000"));
        QCOMPARE(m_View->state().m_RndLog, (RecordList{"1.250000"}));
        QCOMPARE(m_View->progressBar()->value(), 0);
        QCOMPARE(watcher.seen.size(), 1);
        // The grid keeps the blue next cell of the moment the clock ran out (cell 30).
        int blue = 0;
        QImage img = m_View->grab().toImage();
        // With ten cells to a row, cell 30 is the first of row 3: x 0 to 38, y from 111, with the
        // top 7 pixels left out.
        for (int y = 37 * 3 + 7; y < 37 * 4; ++y)
            for (int x = 0; x < 39; ++x)
                blue += img.pixelColor(x, y) == QColor(0, 0, 255);
        QVERIFY(blue > 0);
    }

    void equalRateIsNoNewRecord()
    {
        MessageRecorder rec;
        ModalWatcher watcher;
        // 100 hits within the first second give exactly 100.0, equal to this best, so a record has
        // to be beaten and not just matched.
        m_View->stateForTesting().m_BestRnd = 100.0;
        m_View->stateForTesting().m_BestRndStr = "100.000000";
        m_View->OnStart();
        for (int i = 0; i < kDrillLength; ++i)
            type(letters(*m_View).m_Question[i]);
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Ｆｉｎｉｓｈ！！")});
    }

    void stopRecordsNothing()
    {
        MessageRecorder rec;
        // A record already in the log shows that a stop neither adds to it nor clears it.
        m_View->stateForTesting().m_RndLog = {"1.000000"};
        m_View->OnStart();
        type('a');
        type('b');
        m_View->OnTimer(CPelkoView::kTimerId);
        m_View->OnStop();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("中止しました。")});
        QCOMPARE(m_View->state().m_PlayFlug, 0);
        QCOMPARE(m_View->state().m_ElapsedTime, 0);
        QCOMPARE(int(letters(*m_View).m_Question[0]), 0);
        QCOMPARE(m_View->state().m_RndLog, (RecordList{"1.000000"}));
        // The middle of cell 0, where typing 'a' would have left a mark; the grid is blank again.
        QCOMPARE(at(20, 18), QColor(Qt::white));
        m_View->OnStop(); // idle: nothing
        QCOMPARE(rec.messages.size(), 1);
    }

    void noLimitRunsUntilTheKeys()
    {
        MessageRecorder rec;
        m_View->stateForTesting().m_TimeFlug = 4;
        deriveCaptions(m_View->stateForTesting());
        m_View->OnStart();
        for (int t = 0; t < 500; ++t)
            m_View->OnTimer(CPelkoView::kTimerId);
        QCOMPARE(m_View->state().m_PlayFlug, 1);
        QCOMPARE(m_View->progressBar()->value(), 0);
        // A QProgressBar whose minimum and maximum are both 0 shows a moving busy indicator, so a
        // drill without a limit still needs a real range.
        QVERIFY(m_View->progressBar()->maximum() > m_View->progressBar()->minimum()); // no busy bar
        QVERIFY(rec.messages.isEmpty());
    }

    void titleFollowsState()
    {
        m_View->stateForTesting().m_UserNameStr = QStringLiteral("user1");
        // Brings the texts derived from the state up to date before UpdateTitle builds the title
        // from the state.
        deriveCaptions(m_View->stateForTesting());
        m_View->UpdateTitle();
        QCOMPARE(m_Host->doc.GetTitle(), QStringLiteral("指走り！２---user1---ノーマル　タイプ---ビギナー"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestView)
#include "tst_view.moc"
