// The score sheet, the graph and the mistype viewer as a user meets them:
// opened from the view, filled from the logs, closed by their buttons.
#include "report_fixtures.h"

#include "view/CPelkoDoc.h"
#include "view/CPelkoView.h"
#include "platform/colorref.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "reports/CGraphDlg.h"
#include "reports/CMissTypeDlg.h"
#include "reports/CRecordDlg.h"
#include "reports/CResultDlg.h"
#include "reports/graph_geometry.h"
#include "reports/graph_geometry.h"
#include "reports/misstype_text.h"
#include "records/romaji_record.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace pelko;

namespace {

// Runs one handler on each modal dialog as it appears, in order. A handler that
// opens a further dialog must do so queued (clickLater), so the next one can run.
class ModalScript : public QObject
{
public:
    using Step = std::function<void(QDialog *)>;
    // Must be built before the call that opens a dialog, as exec() does not return until the
    // dialog closes. The timer still fires inside the dialog's own event loop, and that is how the
    // steps get their turn.
    explicit ModalScript(QList<Step> steps) : m_Steps(std::move(steps))
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] { poll(); });
        m_Timer.start(5);
    }
    // Counts the steps begun. The number goes up before the handler is entered, so it cannot tell
    // whether a check inside the handler failed.
    int ran() const { return m_Ran; }
    QStringList titles;

private:
    // Called every 5 ms. It runs the next step when the active dialog is new or has become active
    // again, and otherwise returns at once. With the sheet, then the graph, then the sheet again,
    // it runs three steps and notes three titles, although there are just two dialogs.
    void poll()
    {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A dialog that is not visible counts as none, so a step does not meet one that is still
        // being set up or already closing.
        if (d && !d->isVisible())
            d = nullptr;
        // A step runs for a dialog met for the first time (a new one may reuse an
        // old one's address) and for one that is active again after another closed.
        const bool again = d != m_Active;
        // Stored even when no dialog is active. This makes the next one count as a change, also
        // when it is created at the address of the last.
        m_Active = d;
        if (!d || (!again && d->property("scriptSeen").toBool()))
            return;
        // Marked before the step runs: a handler may run an event loop of its own, and the same
        // dialog must not use up a second step meanwhile.
        d->setProperty("scriptSeen", true);
        // Titles are noted for unexpected dialogs too, so comparing the titles reveals them after
        // the run.
        titles << d->windowTitle();
        if (m_Ran < m_Steps.size())
            m_Steps[m_Ran++](d);
        else
            d->reject(); // an unexpected dialog must not hang the test
    }
    QList<Step> m_Steps;
    int m_Ran = 0;
    // Only compared, never followed: the dialog it points to may be gone by the next poll.
    QDialog *m_Active = nullptr;
    QTimer m_Timer;
};

// Finds a control by its object name, such as "ctl1004" for 1004. The result is null if there is
// no such name or if the widget is of another class than W.
template <class W> W *child(QWidget *w, int id)
{
    return w->findChild<W *>(QStringLiteral("ctl%1").arg(id));
}

// The click waits until the running step has returned to the event loop. A dialog opened by a
// direct click would run inside the timer's handler and keep the script from its next step. The
// button is the timer's context, so the click is dropped if the button is destroyed first.
void clickLater(QWidget *w, int id)
{
    QPushButton *b = child<QPushButton>(w, id);
    // On failure this leaves the helper only, not the test that called it.
    QVERIFY(b);
    QTimer::singleShot(0, b, [b] { b->click(); });
}

QStringList comboItems(QWidget *w, int id)
{
    QStringList items;
    auto *c = child<QComboBox>(w, id);
    // A missing combo box gives an empty list, because the null test is part of the loop's
    // condition.
    for (int i = 0; c && i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

// Builds record lists through formatLf, so that 2.5 stands as "2.500000", the form in which the
// drop-downs show it.
RecordList rates(const QList<double> &v)
{
    RecordList l;
    for (double r : v)
        l << formatLf(r);
    return l;
}

// Allows some deviation from pure red, since smoothed edges of text and points mix with the
// background.
bool isRed(const QColor &c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

} // namespace

// Each test works on a real document and view inside a temporary data folder. init and cleanup run
// around each slot, and around each row of a table, so a test may delete logs or change the state
// freely. Most tests write logs, give a ModalScript its steps, call a handler that blocks, and
// look at the results after it returns.
class TestReportsGui : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_Root = nullptr;
    CPelkoDoc *m_Doc = nullptr;
    CPelkoView *m_View = nullptr;

    // The path is asked of the view, so it depends on the user name that init puts into the state.
    QString logPath(int type) const { return m_View->GetLogPath(logFileName(type)); }

    // Type 1 with four records, type 3 with two; types 2 and 4 have no log.
    void writeLogs()
    {
        QVERIFY(reportfix::writeLogFile(logPath(1),
                                        reportfix::log({2.5, 3.0, 1.0, 2.0}, {"AB", "", "A", "Q"},
                                                       "3.000000")));
        // The second record has no mistypes, so the joined text of type 3 is the single byte 0xB1.
        QVERIFY(reportfix::writeLogFile(logPath(3), reportfix::log({1.5, 0.5}, {"\xB1", ""}, "1.500000")));
        // This file lies next to the logs so that the deletion test can see it survive.
        QVERIFY(reportfix::writeFile(m_View->GetLogPath("Set.dat"), QByteArray(28, '\0')));
        // The state is filled by hand with the figures of the files. The sheet takes rates and
        // bests from the state and the mistypes from the files, so both have to be prepared and
        // have to agree.
        m_View->stateForTesting().m_RndLog = rates({2.5, 3.0, 1.0, 2.0});
        m_View->stateForTesting().m_BestRndStr = "3.000000";
        m_View->stateForTesting().m_BestRnd = 3.0;
        m_View->stateForTesting().m_KanaLog = rates({1.5, 0.5});
        m_View->stateForTesting().m_BestKanaStr = "1.500000";
        m_View->stateForTesting().m_BestKana = 1.5;
    }

private slots:
    // "成績": the full rate (fifteen digits), the counts, every caption and unit
    // show whole, inside the dialog, none over another.
    void resultFiguresShowWhole_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("hits");
        // 100 / 52 and 1 / 3 have no finite decimal form, so they fill the field with as many
        // digits as the rate text can have.
        QTest::newRow("100 in 52 s") << 100.0 / 52 << 100;
        QTest::newRow("one hit in 3 s") << 1.0 / 3 << 1;
        QTest::newRow("a round rate") << 2.0 << 60;
    }
    void resultFiguresShowWhole()
    {
        QFETCH(double, rate);
        QFETCH(int, hits);
        CResultDlg dlg;
        dlg.m_Rate = rate;
        dlg.m_Hit = hits;
        dlg.m_Miss = 100 - hits;
        // Queued before exec(), so it runs inside the dialog's event loop, when the dialog is
        // shown and its controls have their final size.
        QTimer::singleShot(0, &dlg, [&dlg] {
            const auto close = qScopeGuard([&dlg] { dlg.accept(); }); // also after a failed check
            const QRect inside = dlg.rect();
            QList<QRect> texts;
            for (QLineEdit *e : dlg.findChildren<QLineEdit *>()) {
                const int need = e->fontMetrics().horizontalAdvance(e->text());
                // The text must fit with 2 pixels to spare inside the frame of the edit.
                QVERIFY2(need <= e->contentsRect().width() - 2, qPrintable(e->text()));
                texts.append(e->geometry());
            }
            for (QLabel *l : dlg.findChildren<QLabel *>()) {
                if (!l->isVisible())
                    continue;
                const int need = l->fontMetrics().horizontalAdvance(l->text());
                QVERIFY2(need <= l->width(), qPrintable(l->text()));
                // A label may be wider than its text. Only the width of the text, from the left
                // edge, is taken, so that empty space does not count as an overlap.
                texts.append(QRect(l->pos(), QSize(need, l->height())));
            }
            for (const QRect &r : texts)
                QVERIFY(inside.contains(r));
            // Starting j behind i compares each pair once and no rectangle with itself.
            for (int i = 0; i < texts.size(); ++i)
                for (int j = i + 1; j < texts.size(); ++j)
                    QVERIFY(!texts[i].intersects(texts[j]));
        });
        dlg.exec();
        // exec() has hidden the dialog but not destroyed it, so the field can still be read.
        QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("ctl1003"))->text(), dlg.rateText());
    }

    // Runs before each test. The variable has to point at the new folder before the document and
    // the view exist, so that nothing is looked up in a real data folder. The limit of 20 set here
    // is the number that later tests expect to find in the sheet.
    void init()
    {
        m_Root = new QTemporaryDir;
        qputenv("PELKO_DATA_DIR", m_Root->path().toLocal8Bit());
        m_Doc = new CPelkoDoc;
        m_View = new CPelkoView(m_Doc);
        m_View->stateForTesting().m_UserNameStr = QStringLiteral("taro");
        m_View->stateForTesting().m_MaxLogSize = 20;
        QDir().mkpath(userFolder("taro"));
    }
    // The view goes before the document it was built on. The temporary folder goes last, and its
    // destructor removes the files.
    void cleanup()
    {
        delete m_View;
        delete m_Doc;
        delete m_Root;
    }

    // --- score sheet

    void refusedWhileADrillRuns()
    {
        writeLogs();
        MessageRecorder rec;
        // A script without steps rejects whatever dialog appears, so if the sheet did open, the
        // test would fail on the titles instead of hanging.
        ModalScript script({});
        m_View->stateForTesting().m_PlayFlug = 1;
        // A running drill makes this return silently: no sheet and no message.
        m_View->OnRecord();
        QCOMPARE(script.titles, QStringList());
        QVERIFY(rec.messages.isEmpty());
    }

    void sheetShowsTheRecords()
    {
        writeLogs();
        MessageRecorder rec;
        QStringList edits, rnd, kana, word;
        int rndCurrent = 0;
        // The identifiers are read in pairs of best and average, in the order of types 1 to 4,
        // followed by the limit.
        ModalScript script({[&](QDialog *d) {
            for (int id : {1022, 1026, 1023, 1027, 1024, 1033, 1025, 1032, 1004})
                edits << child<QLineEdit>(d, id)->text();
            rnd = comboItems(d, 1028);
            kana = comboItems(d, 1031);
            word = comboItems(d, 1029);
            rndCurrent = child<QComboBox>(d, 1028)->currentIndex();
            clickLater(d, 1);
        }});
        m_View->OnRecord();
        QCOMPARE(script.titles, QStringList{"成績表"});
        // The averages are (2.5 + 3.0 + 1.0 + 2.0) / 4 = 2.125 and (1.5 + 0.5) / 2 = 1.0. The
        // types without records show "0.0" twice.
        QCOMPARE(edits, (QStringList{"3.000000", "2.125000", "0.0", "0.0", "1.500000", "1.000000",
                                     "0.0", "0.0", "20"}));
        QCOMPARE(rnd, (QStringList{"2.500000", "3.000000", "1.000000", "2.000000"}));
        QCOMPARE(kana, (QStringList{"1.500000", "0.500000"}));
        QVERIFY(word.isEmpty());
        // No entry is chosen when the sheet opens, though the list is filled.
        QCOMPARE(rndCurrent, -1);
        QVERIFY(rec.messages.isEmpty());
        QCOMPARE(m_View->state().m_RndLog.size(), 4);
    }

    void closeAppliesANewLimit()
    {
        writeLogs();
        QFile f(logPath(1));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes are kept to show that closing the sheet changes the lists in memory and leaves
        // the file alone.
        const QByteArray fileBefore = f.readAll();
        f.close();
        MessageRecorder rec;
        ModalScript script({[&](QDialog *d) {
            child<QLineEdit>(d, 1004)->setText("1");
            clickLater(d, 1);
        }});
        m_View->OnRecord();
        QCOMPARE(m_View->state().m_MaxLogSize, 1);
        QCOMPARE(m_View->state().m_RndLog, RecordList{"2.500000"}); // the oldest stays
        QCOMPARE(m_View->state().m_KanaLog, RecordList{"1.500000"});
        // The same QFile is opened again, so this reads what is on disk after the sheet has
        // closed. The file still holds four records, the state one.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), fileBefore); // the log waits for the next drill
        QVERIFY(rec.messages.isEmpty());
    }

    void refusedLimitKeepsTheSheetOpen_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("too large") << "1001";
        QTest::newRow("negative") << "-1";
        QTest::newRow("not a number") << "abc";
        QTest::newRow("empty") << "";
    }
    void refusedLimitKeepsTheSheetOpen()
    {
        QFETCH(QString, entry);
        MessageRecorder rec;
        bool stillOpen = false;
        ModalScript script({[&](QDialog *d) {
            auto *edit = child<QLineEdit>(d, 1004);
            edit->setText(entry);
            // This click may be direct: a refused entry leads to a message, which the recorder
            // takes, and to no further dialog that the script would have to handle.
            child<QPushButton>(d, 1)->click(); // refused: the box, then the sheet stays
            stillOpen = d->isVisible();
            // The sheet has to remain usable after the refusal. The second entry is taken, and the
            // limit becomes 7.
            edit->setText("7");
            clickLater(d, 1);
        }});
        m_View->OnRecord();
        QVERIFY(stillOpen);
        QCOMPARE(rec.messages.size(), 1);
        // The text depends on the kind of refusal: no number at all asks for an integer, a number
        // outside the range names the limit of 1000.
        QVERIFY(rec.messages[0].text.contains(entry.isEmpty() || entry == "abc" ? "整数" : "1000"));
        QCOMPARE(m_View->state().m_MaxLogSize, 7);
    }

    void dropDownsShowEveryRecordInFull_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("5") << 5;
        QTest::newRow("20") << 20;
        QTest::newRow("1000") << 1000;
    }
    void dropDownsShowEveryRecordInFull()
    {
        QFETCH(int, count);
        RecordList records;
        // The entries grow longer along the list: with 1000 records the last one is 1.037457 +
        // 249.75 = 250.787457, two characters more than the first.
        for (int i = 0; i < count; ++i)
            records << formatLf(1.037457 + i * 0.25);
        CRecordDlg dlg(records, records, records, records);
        QStringList cut;
        QList<int> elide, counts;
        ModalScript script({[&](QDialog *d) {
            for (int id : {1028, 1029, 1030, 1031}) {
                auto *combo = child<QComboBox>(d, id);
                // The list must really be open, since the viewport has no meaningful width before
                // that.
                combo->showPopup();
                QAbstractItemView *view = combo->view();
                elide << int(view->textElideMode());
                counts << combo->count();
                // With the scroll bar shown or not, every entry fits the list's viewport.
                const int room = view->viewport()->width();
                for (int row = 0; row < combo->count(); ++row)
                    if (view->sizeHintForIndex(combo->model()->index(row, 0)).width() > room)
                        cut << combo->itemText(row);
                combo->hidePopup();
            }
            clickLater(d, 1);
        }});
        dlg.exec();
        // QList<int>(4, count) is four copies of count, one for each drop-down.
        QCOMPARE(counts, QList<int>(4, count));
        QCOMPARE(elide, QList<int>(4, int(Qt::ElideNone)));
        QCOMPARE(cut, QStringList());
    }

    void upDownStepsWithinItsRange()
    {
        CRecordDlg dlg({}, {}, {}, {});
        // Set before exec(), so the sheet opens with 999, one below the upper end.
        dlg.m_LogSize = 999;
        ModalScript script({[&](QDialog *d) {
            auto *edit = child<QLineEdit>(d, 1004);
            auto *spin = qobject_cast<UpDownCtrl *>(dlg.control(1005));
            QVERIFY(spin);
            // The first click reaches 1000, the second must change nothing.
            spin->findChild<QToolButton *>("up")->click();
            spin->findChild<QToolButton *>("up")->click();
            QCOMPARE(edit->text(), QString("1000"));
            edit->setText("1");
            // The arrow keys of the edit step the number too. From 1 the first press gives 0 and
            // the second stays there; one step up then gives 1 again, not 2.
            QTest::keyClick(edit, Qt::Key_Down);
            QTest::keyClick(edit, Qt::Key_Down);
            QCOMPARE(edit->text(), QString("0"));
            QTest::keyClick(edit, Qt::Key_Up);
            QCOMPARE(edit->text(), QString("1"));
            d->reject();
        }});
        dlg.exec();
        // Shows that the step was run at all. Without this the test would pass even if the sheet
        // never opened.
        QCOMPARE(script.ran(), 1);
    }

    void deletion_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void deletion()
    {
        QFETCH(bool, confirm);
        writeLogs();
        // A copy, because the handler works on the view's own state.
        const PelkoState before = m_View->state();
        MessageRecorder rec;
        // The answer has to wait in the recorder before the sheet opens, as the question is asked
        // while OnRecord is still running.
        rec.queueAnswer(confirm ? MsgAnswer::Ok : MsgAnswer::Cancel);
        ModalScript script({[&](QDialog *d) {
            child<QLineEdit>(d, 1004)->setText("5"); // dropped either way
            clickLater(d, 2);
        }});
        // Returns after either answer. The script has a single step, so the sheet must close by
        // itself even when the deletion is cancelled.
        m_View->OnRecord();
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages[0].text, QString("ログを削除します。\nよろしいですか？"));
        QCOMPARE(int(rec.messages[0].buttons), int(MsgButtons::OkCancel));
        // Cancel is the preselected answer, so a hasty Enter deletes nothing.
        QCOMPARE(int(rec.messages[0].defaultAnswer), int(MsgAnswer::Cancel));
        // The 5 typed into the sheet is not taken over: the limit changes when the sheet is
        // closed, not when it leaves through the deletion.
        QCOMPARE(m_View->state().m_MaxLogSize, 20);
        QVERIFY(QFile::exists(m_View->GetLogPath("Set.dat")));
        if (confirm) {
            QVERIFY(!QFile::exists(logPath(1)));
            QVERIFY(!QFile::exists(logPath(3)));
            // Types 2 and 4 had no log, but they are checked as well, since the reset applies to
            // all four.
            for (int t = 1; t <= 4; ++t) {
                QVERIFY(m_View->state().pastList(t)->isEmpty());
                QCOMPARE(*m_View->state().bestStr(t), QByteArray("0.0"));
                QCOMPARE(*m_View->state().best(t), 0.0);
            }
        } else {
            QVERIFY(QFile::exists(logPath(1)));
            QCOMPARE(m_View->state().m_RndLog, before.m_RndLog);
            QCOMPARE(m_View->state().m_BestKanaStr, before.m_BestKanaStr);
        }
    }

    // Esc and the close box close the sheet as "閉じる" does: no question, the
    // records stay, the entered count is taken (and a refused one keeps the sheet open).
    void closingNeverAsksToDelete_data()
    {
        QTest::addColumn<bool>("escape"); // else the close box
        QTest::newRow("Esc") << true;
        QTest::newRow("close box") << false;
    }
    void closingNeverAsksToDelete()
    {
        QFETCH(bool, escape);
        writeLogs();
        const PelkoState before = m_View->state();
        MessageRecorder rec;
        bool stayedOpen = false;
        // Queued, so that the key press or the close runs outside the script's handler.
        auto closeIt = [escape](QDialog *d) {
            QTimer::singleShot(0, d, [d, escape] {
                if (escape)
                    QTest::keyClick(d, Qt::Key_Escape);
                else
                    d->close();
            });
        };
        ModalScript script({[&](QDialog *d) {
            // First attempt: "abc" is refused, so the sheet must still be visible 50 ms later. The
            // second attempt, with 5, closes it.
            child<QLineEdit>(d, 1004)->setText("abc");
            closeIt(d);
            // d is captured by value because it is a parameter of the step and gone when the timer
            // fires. The references stay valid, as the test function is still waiting in OnRecord.
            QTimer::singleShot(50, d, [&, d] {
                stayedOpen = d->isVisible();
                child<QLineEdit>(d, 1004)->setText("5");
                closeIt(d);
            });
        }});
        m_View->OnRecord();
        QVERIFY(stayedOpen);
        QCOMPARE(rec.messages.size(), 1); // the refused count, never the deletion
        QVERIFY(!rec.messages[0].text.contains(QStringLiteral("削除")));
        QCOMPARE(m_View->state().m_MaxLogSize, 5);
        QVERIFY(QFile::exists(logPath(1)));
        QVERIFY(QFile::exists(logPath(3)));
        QCOMPARE(m_View->state().m_BestKanaStr, before.m_BestKanaStr);
    }

    void reopenedAfterDeletionShowsNothing()
    {
        writeLogs();
        // No answer is queued here; the test counts on the recorder letting the deletion go
        // through.
        MessageRecorder rec;
        QStringList edits;
        QStringList items;
        // One step per call of OnRecord: the first deletes, the second reads the newly opened
        // sheet and closes it.
        ModalScript script({[&](QDialog *d) { clickLater(d, 2); },
                            [&](QDialog *d) {
                                for (int id : {1022, 1026, 1024, 1033})
                                    edits << child<QLineEdit>(d, id)->text();
                                items = comboItems(d, 1028) + comboItems(d, 1031);
                                clickLater(d, 1);
                            }});
        m_View->OnRecord();
        m_View->OnRecord();
        // Best and average of types 1 and 3, the two that had records before the deletion.
        QCOMPARE(edits, (QStringList{"0.0", "0.0", "0.0", "0.0"}));
        QVERIFY(items.isEmpty());
    }

    void failedDeletionIsReportedByName()
    {
        writeLogs();
        // Makes sure that no file stands where the folder is to be created, or mkpath would fail.
        QVERIFY(QFile::remove(logPath(4)) || !QFile::exists(logPath(4)));
        QVERIFY(QDir().mkpath(logPath(4) + "/inside")); // a folder where the log should be
        MessageRecorder rec;
        ModalScript script({[&](QDialog *d) { clickLater(d, 2); }});
        m_View->OnRecord();
        // The first message is the question, the second the report of what could not be deleted.
        QCOMPARE(rec.messages.size(), 2);
        QVERIFY(rec.messages[1].text.contains(QDir::toNativeSeparators(logPath(4))));
        QVERIFY(!rec.messages[1].text.contains("RndDetail"));
        QVERIFY(!QFile::exists(logPath(1)));
        // The records in memory are cleared even though one log could not be deleted.
        QVERIFY(m_View->state().m_RndLog.isEmpty());
    }

    void detailOpensTheGraphOfItsType()
    {
        writeLogs();
        MessageRecorder rec;
        int count = 0, keys = 0;
        QByteArray miss;
        // Button 1002 belongs to type 3. The graph opens on top of the sheet, and when it closes
        // the same sheet becomes active again and gets the third step.
        ModalScript script({[&](QDialog *d) { clickLater(d, 1002); },
                            [&](QDialog *d) {
                                auto *g = qobject_cast<CGraphDlg *>(d);
                                QVERIFY(g);
                                count = g->m_RateCount;
                                miss = g->missStr();
                                // Switches from the rates to the key chart; m_KeyCount is then the
                                // size of the kana set, 46.
                                g->OnChangeGraph();
                                keys = g->m_KeyCount;
                                clickLater(d, 1014);
                            },
                            [&](QDialog *d) { clickLater(d, 1); }});
        m_View->OnRecord();
        QCOMPARE(script.titles, (QStringList{"成績表", "taro---グラフ(かな)―――全2件", "成績表"}));
        QCOMPARE(count, 2);
        // Read from the log file: the first record holds 0xB1, the second nothing.
        QCOMPARE(miss, QByteArray("\xB1"));
        QCOMPARE(keys, 46);
    }

    void romajiGroupAndItsGraph()
    {
        // The record with "NODATA" adds no mistypes. If its letters were counted, A would stand at
        // 3 and not at 1.
        QVERIFY(reportfix::writeLogFile(logPath(5), reportfix::log({2.0, 4.0}, {"KA", "NODATA"}, "4.000000")));
        m_View->stateForTesting().m_RomajiLog = rates({2.0, 4.0});
        m_View->stateForTesting().m_BestRomajiStr = "4.000000";
        m_View->stateForTesting().m_BestRomaji = 4.0;
        MessageRecorder rec;
        QStringList edits, items;
        QByteArray miss;
        QList<int> counts;
        ModalScript script({[&](QDialog *d) {
                                // Best and average of the romaji group; the average is (2.0 + 4.0)
                                // / 2 = 3.0.
                                edits << child<QLineEdit>(d, 1034)->text() << child<QLineEdit>(d, 1035)->text();
                                items = comboItems(d, 1037);
                                clickLater(d, 1036);
                            },
                            [&](QDialog *d) {
                                auto *g = qobject_cast<CGraphDlg *>(d);
                                QVERIFY(g);
                                miss = g->missStr();
                                g->OnChangeGraph();
                                counts = g->m_pKeyMiss;
                                clickLater(d, 1014);
                            },
                            [&](QDialog *d) { clickLater(d, 1); }});
        m_View->OnRecord();
        QCOMPARE(script.titles, (QStringList{"成績表", "taro---グラフ(ローマ字)―――全2件", "成績表"}));
        QCOMPARE(edits, (QStringList{"4.000000", "3.000000"}));
        QCOMPARE(items, (QStringList{"2.000000", "4.000000"}));
        QCOMPARE(miss, QByteArray("KA"));
        // Romaji is counted on the 26 letters, as in types 1 and 2, so A has index 0 and K index
        // 10.
        QCOMPARE(counts.size(), 26);
        QCOMPARE(counts[0], 1);  // A
        QCOMPARE(counts[10], 1); // K
        QVERIFY(rec.messages.isEmpty());
    }

    // --- graph

    void rateGraphPixels()
    {
        MessageRecorder rec;
        CGraphDlg g;
        g.m_pRate = {1.2, 3.0, 2.5};
        g.m_RateCount = 3;
        g.m_GraphType = 1;
        g.m_GraphUserStr = "taro";
        // Called directly, without exec(): the set-up works out the points, and grab() can paint a
        // dialog that was never shown.
        g.OnInitDialog();
        QCOMPARE(g.windowTitle(), QString("taro---グラフ(ランダム)―――全3件"));
        QCOMPARE(g.m_DataFlug, 1);
        const QSize plot = g.plotSize();
        QVERIFY(plot.height() >= 15);
        // Three records leave two gaps, so the points are at the left edge, the middle and the
        // right edge.
        QCOMPARE(g.m_pXPos, (QList<int>{0, plot.width() / 2, plot.width()}));
        const QImage img = g.grab().toImage();
        // The geometry counts from the corner of the plot, the image from the corner of the
        // dialog, so this offset has to be added to each point.
        const QPoint o = g.plotOrigin();
        QCOMPARE(img.pixelColor(3, 3), colorRef(0xC0C0C0));                   // dialog
        // A quarter of the width lies between two guide lines, so the plain background is met
        // here.
        QCOMPARE(img.pixelColor(o + QPoint(plot.width() / 4, 20)), QColor(Qt::white)); // plot area
        for (const QPoint &p : g.m_pPoint)
            QVERIFY(isRed(img.pixelColor(o + p)));
        // Halfway between the first two points lies the light-blue line.
        const QPoint mid = o + (g.m_pPoint[0] + g.m_pPoint[1]) / 2;
        bool blue = false;
        // One pixel up or down is allowed, since the painter may round a slanting line either way.
        for (int dy = -1; dy <= 1; ++dy)
            blue |= img.pixelColor(mid + QPoint(0, dy)) == QColor(128, 128, 255);
        QVERIFY(blue);
        // Scale line of the value 1: grey dots with gaps, across the area.
        const int y1 = o.y() + g.m_pScale[2];
        int grey = 0, white = 0;
        for (int x = o.x() + 100; x < o.x() + 200; ++x) {
            const QColor c = img.pixelColor(x, y1);
            grey += c == colorRef(0x808080);
            white += c == QColor(Qt::white);
        }
        // On 100 pixels a solid line would show no white and a missing one no grey. Asking for
        // more than 30 of each proves the line is dotted without fixing the exact pattern.
        QVERIFY2(grey > 30 && white > 30, qPrintable(QString("%1 grey %2 white").arg(grey).arg(white)));
        QVERIFY(rec.messages.isEmpty());
    }

    void timeArrowDrawnWhole_data()
    {
        QTest::addColumn<int>("records");
        QTest::newRow("one record: the arrow stays inside") << 1;
        QTest::newRow("many") << 30;
    }
    void timeArrowDrawnWhole()
    {
        QFETCH(int, records);
        CGraphDlg g;
        // The rates repeat 1.0, 2.0, 3.0. For the arrow only the x of the last record matters.
        for (int i = 0; i < records; ++i)
            g.m_pRate << 1.0 + i % 3;
        g.m_RateCount = records;
        g.m_GraphType = 1;
        g.OnInitDialog();
        const QImage img = g.grab().toImage();
        const QPoint o = g.plotOrigin();
        // Ascent minus half the height of a capital gives the middle of the capitals, measured
        // from the upper edge of the text. It must be taken from the dialog's own font, or the
        // expected shaft would lie on another row.
        const graph::TimeArrow t = graph::timeArrow(g.m_pXPos.last(), g.plotSize().height(),
                                      QFontMetrics(g.font()).ascent() - QFontMetrics(g.font()).capHeight() / 2);
        const QLine shaft = t.lines[0].translated(o);
        QVERIFY(shaft.x1() >= 0);
        int gaps = 0;
        // Both ends are included, so a single missing pixel anywhere in the shaft is counted as a
        // gap.
        for (int x = shaft.x1(); x <= shaft.x2(); ++x)
            gaps += img.pixelColor(x, shaft.y1()) != QColor(Qt::black);
        QCOMPARE(gaps, 0);
        // Left of the shaft nothing of the arrow is drawn.
        QVERIFY(img.pixelColor(shaft.x1() - 2, shaft.y1()) != QColor(Qt::black));
    }

    void keyChartPixels()
    {
        MessageRecorder rec;
        CGraphDlg g;
        g.m_GraphType = 1;
        // A is counted twice and B once; the spaces count for no key and raise no message.
        g.setMissStr(1, "ABA  ");
        g.OnInitDialog();
        // Kept so that the points can be compared after switching to the key chart and back.
        const QList<QPoint> ratePoints = g.m_pPoint;
        g.OnChangeGraph();
        QCOMPARE(g.m_GraphFlug, 1);
        QCOMPARE(g.m_pKeyMiss.mid(0, 3), (QList<int>{2, 1, 0}));
        // Four entries for the values 3 to 0: the top is the largest count, 2, plus one.
        QCOMPARE(g.m_pScale.size(), 4); // M = 3
        const QImage img = g.grab().toImage();
        const QPoint o = g.plotOrigin();
        const int h = g.plotSize().height();
        const QColor light(128, 128, 255);
        QCOMPARE(img.pixelColor(o + QPoint(g.m_pXPos[1], h - 3)), light); // bar B
        // Two pixels below the point is inside the bar, four pixels above it is outside. This pins
        // the upper end of the bar without depending on its outline.
        QCOMPARE(img.pixelColor(o + QPoint(g.m_pXPos[1], g.m_pPoint[1].y() + 2)), light);
        QVERIFY(img.pixelColor(o + QPoint(g.m_pXPos[1], g.m_pPoint[1].y() - 4)) != light);
        QVERIFY(img.pixelColor(o + QPoint(g.m_pXPos[2] + 1, h - 3)) != light); // C: no bar
        QVERIFY(rec.messages.isEmpty());
        // Back again: the same points.
        g.OnChangeGraph();
        QCOMPARE(g.m_pPoint, ratePoints);
    }

    void noDataAndBrokenData()
    {
        MessageRecorder rec;
        {
            CGraphDlg g; // no records
            g.m_GraphType = 2;
            g.OnInitDialog();
            // With no records the flag stays 0 and the graph says so in red in the corner of the
            // plot, without a message box.
            QCOMPARE(g.m_DataFlug, 0);
            const QImage img = g.grab().toImage();
            int red = 0;
            // Looks for red pixels in the 60 by 14 pixels where that text begins; a count above 20
            // is more than a stray dot.
            for (int x = 0; x < 60; ++x)
                for (int y = 0; y < 14; ++y)
                    red += isRed(img.pixelColor(g.plotOrigin() + QPoint(x, y)));
            QVERIFY(red > 20);
            QVERIFY(rec.messages.isEmpty());
        }
        {
            CGraphDlg g; // every record 0.0
            g.m_pRate = {0.0, 0.0};
            g.m_RateCount = 2;
            g.OnInitDialog();
            QCOMPARE(g.m_DataFlug, 0);
            // Rates that are all 0.0 are treated as an error: one message, and the flag stays 0
            // here too.
            QCOMPARE(rec.texts(), QStringList{"予期せぬエラーです！\n処理を中断します。"});
        }
        // Empties the recorder so that the next block counts its own messages only.
        rec.clear();
        {
            CGraphDlg g; // a foreign text of thousands of bytes: one message
            g.m_GraphType = 4;
            g.setMissStr(4, QByteArray(5000, 'x') + "12");
            // Chooses the key chart directly, so SetupGraph can be called without opening the
            // dialog or switching over.
            g.m_GraphFlug = 1;
            g.SetupGraph();
            // The message comes once per text, not once per foreign byte; otherwise the user would
            // have to close 5000 boxes. The valid "1" and "2" are still counted and the chart is
            // drawn.
            QCOMPARE(rec.messages.size(), 1);
            QCOMPARE(g.m_DataFlug, 1);
            QCOMPARE(g.m_pKeyMiss[1], 1);
        }
    }

    void pointsOpenTheViewer()
    {
        MessageRecorder rec;
        CGraphDlg g;
        // 300 records over ~530 pixels: neighbouring click boxes overlap.
        for (int i = 0; i < 300; ++i)
            g.m_pRate << 2.0;
        // The top is 2, so a rate of 1.0 lies at half the height, while the other points are on
        // the upper edge. That leaves one point with no neighbour's box around it.
        g.m_pRate[150] = 1.0;
        g.m_RateCount = 300;
        g.m_GraphType = 2;
        g.m_GraphUserStr = "hanako";
        g.OnInitDialog();
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QPoint o = g.plotOrigin();

        QList<int> opened;
        QList<int> counts;
        // Shared by the clicks below: notes which record the viewer was opened on, checks that
        // user name and type were handed on from the graph, and closes the viewer.
        auto noteAndClose = [&](QDialog *d) {
            opened << g.missTypeViewer().m_LogIndex;
            counts << g.missTypeViewer().m_LogCount;
            QCOMPARE(g.missTypeViewer().window(), d);
            QCOMPARE(g.missTypeViewer().m_LogUserStr, QString("hanako"));
            QCOMPARE(g.missTypeViewer().m_LogType, 2);
            d->reject();
        };
        {
            // Point 150 stands alone below its neighbours; 2 px off still hits it.
            ModalScript script({noteAndClose});
            // A real click counts from the corner of the dialog, so the plot's origin is added.
            // Two pixels off is the last row of the box.
            QTest::mouseClick(&g, Qt::LeftButton, {}, o + g.m_pPoint[150] + QPoint(0, 2));
            // Keeps the event loop running until the script has met the viewer.
            QTRY_COMPARE(script.ran(), 1);
        }
        QCOMPARE(opened, QList<int>{150});
        QCOMPARE(counts, QList<int>{300});
        opened.clear();
        {
            ModalScript script({noteAndClose});
            QTest::mouseClick(&g, Qt::LeftButton, {}, o + g.m_pPoint[150] + QPoint(0, 3));
            // Nothing should open, so there is no event to wait for. 50 ms are about ten polls of
            // the script, time enough to catch a viewer opened by mistake.
            QTest::qWait(50);
        }
        QVERIFY(opened.isEmpty());
        {
            // On x 0 the boxes of points 0 and 1 meet: two viewers, oldest first.
            ModalScript script({noteAndClose, noteAndClose});
            // On 530 pixels the points 0, 1 and 2 are at x 0, 1 and 3. The box of point 2 starts
            // at x 1 and misses the click, so exactly two viewers open, one after the other.
            QTest::mouseClick(&g, Qt::LeftButton, {}, o + g.m_pPoint[0]);
            QTRY_COMPARE(script.ran(), 2);
        }
        QCOMPARE(opened, (QList<int>{0, 1}));

        // The block arrow over a point, the ordinary cursor elsewhere.
        g.OnMouseMove(g.m_pPoint[150] + QPoint(2, -2));
        QVERIFY(g.pointerOnPoint());
        QCOMPARE(g.cursor().shape(), g.blockArrowCursor().shape());
        g.OnMouseMove(g.m_pPoint[150] + QPoint(3, 0));
        QVERIFY(!g.pointerOnPoint());
        QCOMPARE(g.cursor().shape(), Qt::ArrowCursor);

        // The key chart has no clickable points.
        g.OnChangeGraph();
        opened.clear();
        {
            ModalScript script({noteAndClose});
            const QPoint bar = g.m_pPoint[0];
            g.OnMouseMove(bar);
            QVERIFY(!g.pointerOnPoint());
            QTest::mouseClick(&g, Qt::LeftButton, {}, o + bar);
            QTest::qWait(50);
        }
        QVERIFY(opened.isEmpty());
    }

    // --- mistype viewer

    void viewerShowsARomajiRecord()
    {
        // The viewer finds its file through m_LogUserStr and m_LogType, so the folder and the file
        // name must belong to "user1" and type 5.
        const QString path = userFilePath("user1", "RomajiDetail.dat");
        records::LogFile log;
        // The values of an entry are the position, the kana, the key pressed and a further letter.
        // The text shows the first three; the "h" and the "n" do not appear in it.
        log.records << records::buildRomajiRecord({{3, u'し', 'x', 'h'}, {99, u'ん', ',', 'n'}});
        log.pastList << "2.500000";
        log.best = "2.500000";
        QVERIFY(reportfix::writeLogFile(path, log));
        CMissTypeViewer viewer;
        viewer.m_LogCount = 1;
        viewer.m_LogType = 5;
        viewer.m_LogIndex = 0;
        viewer.m_LogUserStr = "user1";
        QString text;
        ModalScript script({[&](QDialog *dlg) {
            text = qobject_cast<CMissTypeDlg *>(dlg)->detailEdit()->toPlainText();
            clickLater(dlg, 1);
        }});
        QCOMPARE(viewer.DoModal(), int(QDialog::Accepted));
        // The pressed "x" is shown as a capital, while the comma stays as it is. The edit returns
        // plain line feeds and no empty line at the end.
        QCOMPARE(text, QString("2.500000[Ｈｉｔ／秒]\n3番目の”し”の時に”X”を押しました。\n"
                               "99番目の”ん”の時に”,”を押しました。"));
    }

    // --- mistype viewer

    void viewerPagesWithoutRereading()
    {
        const QString path = userFilePath("user1", "WordDetail.dat");
        QList<double> r;
        QList<QByteArray> miss;
        for (int i = 0; i < 12; ++i) {
            r << 1.0 + i;
            // Record i is missed on the letter i places after A, so index 3 shows D and index 11
            // shows L. Index 4 has no mistypes, which puts a record without mistakes on the path
            // of the paging.
            miss << (i == 4 ? QByteArray() : QByteArray(1, char('A' + i)));
        }
        QVERIFY(reportfix::writeLogFile(path, reportfix::log(r, miss)));

        CMissTypeViewer viewer;
        viewer.m_LogCount = 12;
        viewer.m_LogType = 2;
        viewer.m_LogIndex = 3;
        viewer.m_LogUserStr = "user1";
        QStringList captions, texts;
        QList<QPair<bool, bool>> buttons;
        auto note = [&](CMissTypeDlg *d) {
            captions << d->windowTitle();
            texts << d->detailEdit()->toPlainText();
            buttons << qMakePair(d->prevButton()->isEnabled(), d->nextButton()->isEnabled());
        };
        ModalScript script({[&](QDialog *dlg) {
            auto *d = qobject_cast<CMissTypeDlg *>(dlg);
            note(d);
            // The file is gone while the viewer is open, so the pages that follow can come only
            // from what was read at the start.
            QVERIFY(QFile::remove(path)); // paging must not need the file
            // From index 3 to 4. The four steps back then end at 0, and eleven steps on end at 11.
            d->nextButton()->click();
            note(d);
            for (int i = 0; i < 4; ++i)
                d->prevButton()->click();
            note(d); // at the oldest
            for (int i = 0; i < 11; ++i)
                d->nextButton()->click();
            note(d); // at the newest
            clickLater(d, 1);
        }});
        QCOMPARE(viewer.DoModal(), int(QDialog::Accepted));
        QCOMPARE(captions, (QStringList{"ミスタイプ詳細―――user1---全12件中4件",
                                        "ミスタイプ詳細―――user1---全12件中5件",
                                        "ミスタイプ詳細―――user1---全12件中1件",
                                        "ミスタイプ詳細―――user1---全12件中12件"}));
        QCOMPARE(texts[0], QString("4.000000[Ｈｉｔ／秒]\n0番目の”D”の時に”?”を押しました。"));
        QCOMPARE(texts[1], QString("5.000000[Ｈｉｔ／秒]\n間違いはありませんでした。"));
        QCOMPARE(texts[3], QString("12.000000[Ｈｉｔ／秒]\n0番目の”L”の時に”?”を押しました。"));
        // Previous and next for each of the four stops: both in the middle, no previous at index
        // 0, no next at index 11.
        QCOMPARE(buttons, (QList<QPair<bool, bool>>{{true, true}, {true, true}, {false, true}, {true, false}}));
        QCOMPARE(viewer.m_LogIndex, 11); // the last index is kept
        // The viewer object outlives its dialog and must not keep a pointer to it after DoModal
        // has returned.
        QVERIFY(!viewer.window());
    }

    void viewerOfOneRecordAndOfAMissingOne()
    {
        const QString path = userFilePath("user2", "SuujiDetail.dat");
        QVERIFY(reportfix::writeLogFile(path, reportfix::log({2.0}, {"5"})));
        CMissTypeViewer viewer;
        viewer.m_LogType = 4;
        viewer.m_LogUserStr = "user2";
        QList<QPair<bool, bool>> buttons;
        QStringList texts;
        // Used for all three openings: notes the buttons and the text, then closes the viewer.
        auto look = [&](QDialog *dlg) {
            auto *d = qobject_cast<CMissTypeDlg *>(dlg);
            buttons << qMakePair(d->prevButton()->isEnabled(), d->nextButton()->isEnabled());
            texts << d->detailEdit()->toPlainText();
            d->reject();
        };
        // Three steps for three calls of DoModal on the same viewer, whose fields are changed in
        // between.
        ModalScript script({look, look, look});
        viewer.m_LogCount = 1;
        viewer.m_LogIndex = 0;
        viewer.DoModal();
        // The sheet's list still has three entries, the log only one record.
        viewer.m_LogCount = 3;
        viewer.m_LogIndex = 2;
        // The log can be read but has no third record, so the rate and the record are both named
        // as missing, with no line about the log itself.
        viewer.DoModal();
        // The log was deleted meanwhile.
        QVERIFY(QFile::remove(path));
        viewer.DoModal();
        // The buttons follow m_LogIndex and m_LogCount, not the file: with index 2 of 3 going back
        // stays possible, even when the log is gone.
        QCOMPARE(buttons, (QList<QPair<bool, bool>>{{false, false}, {true, false}, {true, false}}));
        QCOMPARE(texts[0], QString("2.000000[Ｈｉｔ／秒]\n0番目の”5”の時に”?”を押しました。"));
        QCOMPARE(texts[1], misstype::missingRateLine() + "\n" + misstype::missingRecordLine());
        QCOMPARE(texts[2], misstype::missingRateLine() + "\n" + misstype::missingRecordLine() + "\n"
                               + misstype::absentLogLine());
    }

    void viewerShowsWhatADamagedLogHolds()
    {
        const QString path = userFilePath("user3", "RndDetail.dat");
        // The log is built in memory first, so that it can be cut before it is written.
        QByteArray bytes = records::writeLog(reportfix::log({1.0, 2.0, 3.0}, {"A", "B", "C"}));
        QVERIFY(reportfix::writeFile(path, bytes.left(bytes.size() - 30))); // list and best cut off
        CMissTypeViewer viewer;
        viewer.m_LogType = 1;
        viewer.m_LogUserStr = "user3";
        viewer.m_LogCount = 3;
        viewer.m_LogIndex = 0;
        QString text;
        ModalScript script({[&](QDialog *dlg) {
            text = qobject_cast<CMissTypeDlg *>(dlg)->detailEdit()->toPlainText();
            dlg->reject();
        }});
        viewer.DoModal();
        // The first record lies before the cut, so its mistype is still shown, together with the
        // line that says the log is damaged.
        QVERIFY2(text.contains("0番目の”A”の時に”?”を押しました。"), qPrintable(text));
        QVERIFY(text.contains(misstype::damagedLogLine()));
    }
};

// Starts the tests on a QApplication, which the dialogs, the painting and the simulated mouse and
// keys need. The test without windows gets by with less.
QTEST_MAIN(TestReportsGui)
#include "tst_reports_gui.moc"
