// The statistics window on rows given by hand: the figures of the summary and
// the per-key table, numeric sorting, the heat colours read back from pixels and
// the legend, a day's drills on a click, the source called for each type and
// period, and the export and import buttons with a file chosen in the test.
// With PELKO_STATS_SHOTS set to a folder, the window is saved there as PNGs.
#include "stats_fixture.h"

#include "platform/colorref.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "stats/CKeyStatsModel.h"
#include "stats/CStatsBoard.h"
#include "stats/CStatsCourse.h"
#include "stats/CStatsDlg.h"
#include "stats/CStatsProgress.h"
#include "history/history_store.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace pelko;
using namespace pelko::history;
using namespace stats_fixture;

namespace {

struct Call
{
    int type;
    Period period;
    // Lets the tests compare whole lists of calls with QCOMPARE.
    bool operator==(const Call &) const = default;
};

// A source that hands out fixed rows per type and notes every call.
struct RecordingSource
{
    QHash<int, QList<DrillRow>> rows;
    QList<Call> calls;
    // The function handed out holds a pointer to this recorder, so the recorder must outlive the
    // window. The tests declare it before the dialog, which is then destroyed first.
    CStatsDlg::Source source()
    {
        return [this](int type, Period p) {
            calls.append(Call{type, p});
            // A type without rows gives an empty list, which the window takes as an empty history.
            // The period is noted but does not filter the rows.
            return rows.value(type);
        };
    }
};

// Reads the shown text of one column from top to bottom in the model's present order, so it checks
// formatting and sorting together.
QStringList column(const QAbstractItemModel *m, int col)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, col).data().toString();
    return out;
}

// Paints the widget into an image and reads one point. The 32-bit RGB format has no transparency,
// so the value can be compared directly with an opaque colour.
QRgb pixelAt(QWidget *w, const QPoint &p)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(p);
}

// A point inside a cap that its legend does not reach.
QPoint freePointOf(const CStatsBoard *b, const QRect &cap)
{
    // A cap's rectangle is relative to the board, so the board's origin inside the widget is added
    // first.
    return b->boardOrigin() + cap.bottomRight() - QPoint(3, 3);
}

// Does nothing unless the variable names a folder, which is made if it is missing.
void saveShot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("PELKO_STATS_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
}

} // namespace

class TestStatsWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void summaryShowsHandComputedFigures();
    void tableShowsHandComputedFigures();
    void tableSortsByNumber();
    void heatColoursOfKnownRates();
    void legendFollowsTheMode();
    void dayClickListsItsDrills();
    void daysFollowTheTimeZone();
    void keptDaysFollowTheTimeZone();
    void typeAndPeriodAskTheSource();
    void storedFiguresShowAsTheKeystrokes();
    void emptyHistory();
    void fitsASmallScreen();
    void keptLinesPaintAsNew();
    void tabLeavesTheKeyTable();
    void exportButton();
    void exportRefusesUnknownSuffixAndReportsFailure();
    void importReloads();
    void courseBoxOnTheRomajiTab();
    void screenshots();
};

void TestStatsWindow::initTestCase()
{
    // Done once before the first window is made, so that the windows of all tests use the same
    // fonts.
    registerFontSubstitutions();
}

void TestStatsWindow::summaryShowsHandComputedFigures()
{
    RecordingSource src;
    src.rows[1] = handDrills();
    CStatsDlg dlg(src.source());
    dlg.setTimeZone(QTimeZone::utc());
    // The dialog is not shown here, and making it reads nothing, so the rows have to be asked for.
    dlg.reload();
    const auto text = [&](const char *name) { return dlg.summaryLabel(QString::fromLatin1(name))->text(); };
    QCOMPARE(text("drills"), QStringLiteral("3回"));
    QCOMPARE(text("keys"), QStringLiteral("13"));
    // 8 hits in 13 keys are 61.538...%, shown with one decimal.
    QCOMPARE(text("accuracy"), QStringLiteral("61.5%"));
    QCOMPARE(text("lastKpm"), QStringLiteral("60.0"));
    QCOMPARE(text("lastHps"), QStringLiteral("0.50"));
    // Fewer than ten drills, so all three count: (30 + 48 + 60) / 3 = 46, and for the hits (0.4 +
    // 0.4 + 0.5) / 3 = 0.433.
    QCOMPARE(text("avgKpm"), QStringLiteral("46.0"));
    QCOMPARE(text("avgHps"), QStringLiteral("0.43"));
    QCOMPARE(text("bestKpm"), QStringLiteral("60.0"));
    QCOMPARE(text("bestHps"), QStringLiteral("0.50"));
}

void TestStatsWindow::tableShowsHandComputedFigures()
{
    RecordingSource src;
    src.rows[1] = handDrills();
    CStatsDlg dlg(src.source());
    dlg.reload();
    QAbstractItemModel *m = dlg.keyTable()->model();
    // Fixes the row order for the column lists below. The space sorts before the letters although
    // it is shown as a word.
    dlg.keyTable()->sortByColumn(CKeyStatsModel::Key, Qt::AscendingOrder);
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(column(m, CKeyStatsModel::Key), QStringList({"空白", "a", "d", "s"}));
    QCOMPARE(column(m, CKeyStatsModel::Asked), QStringList({"1", "5", "1", "6"}));
    QCOMPARE(column(m, CKeyStatsModel::Misses), QStringList({"0", "1", "1", "3"}));
    QCOMPARE(column(m, CKeyStatsModel::ErrorRate), QStringList({"0.0", "20.0", "100.0", "50.0"}));
    // d was asked once and missed, so there is no time to show and the cell has a dash.
    QCOMPARE(column(m, CKeyStatsModel::Median), QStringList({"400", "200", "―", "300"}));
    QCOMPARE(column(m, CKeyStatsModel::MixUps), QStringList({"", "s（1回）", "f（1回）", "d（2回）、a（1回）"}));
    QCOMPARE(m->headerData(CKeyStatsModel::ErrorRate, Qt::Horizontal).toString(), QStringLiteral("誤り率(%)"));
    QCOMPARE(m->headerData(CKeyStatsModel::MixUps, Qt::Horizontal).toString(), QStringLiteral("打ち間違えたキー"));
    // The window opens on the worst keys first.
    CStatsDlg fresh(src.source());
    // No sort is asked for here, so the first row shows the window's own starting order: d, with
    // 100% misses.
    fresh.reload();
    QCOMPARE(column(fresh.keyTable()->model(), CKeyStatsModel::Key).first(), QStringLiteral("d"));
}

void TestStatsWindow::tableSortsByNumber()
{
    // 9, 10 and 100 sort as numbers (as text 10 and 100 would come before 9), and a
    // key never hit sorts after every time.
    const auto key = [](const char *k, int asked, int misses, double ms) {
        KeyStat s;
        s.key = QString::fromLatin1(k);
        s.asked = asked;
        s.misses = misses;
        s.errorRatePercent = 100.0 * misses / asked;
        s.medianMs = ms;
        return s;
    };
    CKeyStatsModel model;
    QTableView view;
    view.setModel(&model);
    view.setSortingEnabled(true);
    // Three keys whose figures sort differently as text and as numbers. B has no median, although
    // it has 8 hits, so that the missing time can be tested on its own.
    model.setKeys({key("A", 100, 9, 95), key("B", 9, 1, -1), key("C", 10, 10, 1200)});
    view.sortByColumn(CKeyStatsModel::Asked, Qt::AscendingOrder);
    QCOMPARE(column(&model, CKeyStatsModel::Key), QStringList({"B", "C", "A"}));
    view.sortByColumn(CKeyStatsModel::Asked, Qt::DescendingOrder);
    QCOMPARE(column(&model, CKeyStatsModel::Key), QStringList({"A", "C", "B"}));
    // The rates are 9 / 100, 1 / 9 and 10 / 10. As text "100.0" and "11.1" would come before
    // "9.0".
    view.sortByColumn(CKeyStatsModel::ErrorRate, Qt::AscendingOrder); // 9.0, 11.1, 100.0
    QCOMPARE(column(&model, CKeyStatsModel::Key), QStringList({"A", "B", "C"}));
    // B is in row 1 now, goes to row 2 with the next sort and comes back to row 1 with the one
    // after.
    view.selectRow(1); // B
    // B's -1 is the smallest number of the three and must still come last in ascending order.
    view.sortByColumn(CKeyStatsModel::Median, Qt::AscendingOrder); // 95, 1200, none
    QCOMPARE(column(&model, CKeyStatsModel::Key), QStringList({"A", "C", "B"}));
    // The selection stays on its key.
    QCOMPARE(view.selectionModel()->selectedRows().value(0).data().toString(), QStringLiteral("B"));
    view.sortByColumn(CKeyStatsModel::Key, Qt::DescendingOrder);
    QCOMPARE(column(&model, CKeyStatsModel::Key), QStringList({"C", "B", "A"}));
    QCOMPARE(view.selectionModel()->selectedRows().value(0).data().toString(), QStringLiteral("B"));
    // The row is checked besides the key, so the selection really moved along with its row.
    QCOMPARE(view.selectionModel()->selectedRows().value(0).row(), 1);
    // New rows keep the order chosen.
    model.setKeys({key("X", 5, 1, 700), key("Y", 5, 1, 80)});
    QCOMPARE(column(&model, CKeyStatsModel::Key), QStringList({"Y", "X"}));
    // The sort role gives the bare number, where the display role gives text.
    QCOMPARE(model.index(0, CKeyStatsModel::Asked).data(CKeyStatsModel::kSortRole).toInt(), 5);
}

void TestStatsWindow::heatColoursOfKnownRates()
{
    RecordingSource src;
    src.rows[1] = handDrills();
    CStatsDlg dlg(src.source());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CStatsBoard *b = dlg.board();
    // The heat colours are kept as COLORREF values, with red in the lowest byte; QRgb has blue
    // there, so they are converted before comparing.
    const auto rgb = [](std::uint32_t c) { return fromColorRef(c); };
    // a: 20% (up to 20), s: 50%, d: 100%, q never asked.
    QCOMPARE(pixelAt(b, freePointOf(b, keyboard::legendKeyRect(3, 1))), rgb(stats::stepColor(4)));
    // s is 3 misses in 6 and d 1 in 1, both past 20%, so the two share the top step.
    QCOMPARE(pixelAt(b, freePointOf(b, keyboard::legendKeyRect(3, 2))), rgb(stats::stepColor(5)));
    QCOMPARE(pixelAt(b, freePointOf(b, keyboard::legendKeyRect(3, 3))), rgb(stats::stepColor(5)));
    QCOMPARE(pixelAt(b, freePointOf(b, keyboard::legendKeyRect(2, 1))), rgb(stats::kPlainColor));
    // The space bar: 0%.
    const QRect space = keyboard::spaceBar(keyboard::kAlphaBoard).face;
    // The space bar is read near its top left corner, 3 pixels in, so as to stay off the edge.
    QCOMPARE(pixelAt(b, b->boardOrigin() + space.topLeft() + QPoint(3, 3)), rgb(stats::stepColor(0)));
    // By speed: a 200 ms (up to 200), s 300 ms, d never hit, space 400 ms.
    QRadioButton *bySpeed = nullptr;
    // The button is found by its caption. If the caption changes, the check below stops the test
    // before a null button is clicked.
    for (QRadioButton *r : dlg.findChildren<QRadioButton *>())
        if (r->text() == QStringLiteral("速さで色分け"))
            bySpeed = r;
    QVERIFY(bySpeed);
    // A real click rather than setHeatMode(), so the link from the button to the board is tested
    // as well.
    QTest::mouseClick(bySpeed, Qt::LeftButton);
    QCOMPARE(b->mode(), stats::HeatMode::Speed);
    QCOMPARE(pixelAt(b, freePointOf(b, keyboard::legendKeyRect(3, 1))), rgb(stats::stepColor(1)));
    QCOMPARE(pixelAt(b, freePointOf(b, keyboard::legendKeyRect(3, 2))), rgb(stats::stepColor(2)));
    // d was asked but never hit, so by speed its cap looks like one that was not asked.
    QCOMPARE(pixelAt(b, freePointOf(b, keyboard::legendKeyRect(3, 3))), rgb(stats::kPlainColor));
    QCOMPARE(pixelAt(b, b->boardOrigin() + space.topLeft() + QPoint(3, 3)), rgb(stats::stepColor(3)));
}

void TestStatsWindow::legendFollowsTheMode()
{
    // No rows at all: the legend depends on the mode and not on the history.
    RecordingSource src;
    CStatsDlg dlg(src.source());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CStatsBoard *b = dlg.board();
    for (stats::HeatMode mode : {stats::HeatMode::ErrorRate, stats::HeatMode::Speed}) {
        // The legend has to follow in both directions, so the mode is set for the one the window
        // starts with too.
        dlg.setHeatMode(mode);
        const QList<stats::LegendItem> items = b->legendItems();
        QCOMPARE(items.size(), stats::kHeatSteps + 1);
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items.at(i).entry, stats::legendEntries(mode).at(i));
            // Each swatch shows its colour, inside the widget and below the board.
            QVERIFY(b->rect().contains(items.at(i).swatch));
            QVERIFY(items.at(i).swatch.top() > b->boardOrigin().y() + b->boardSize().height());
            // The swatch's centre is compared with the entry's own colour, which ties the painted
            // legend to the list it is made from.
            QCOMPARE(pixelAt(b, items.at(i).swatch.center()), fromColorRef(items.at(i).entry.color));
        }
    }
}

void TestStatsWindow::dayClickListsItsDrills()
{
    RecordingSource src;
    src.rows[1] = handDrills();
    CStatsDlg dlg(src.source());
    // Set before the window is shown, so the first reading already sorts the drills into UTC days
    // and the test does not depend on the machine's zone.
    dlg.setTimeZone(QTimeZone::utc());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CStatsProgress *g = dlg.progress();
    QCOMPARE(g->days().size(), 2);
    // No day is chosen at the start, so the list is empty until a click.
    QCOMPARE(dlg.dayList()->count(), 0);
    // dayPoint() gives the place of a day's point in the widget, so the click follows the graph's
    // geometry instead of fixed pixels.
    QTest::mouseClick(g, Qt::LeftButton, {}, g->dayPoint(1));
    QCOMPARE(g->selectedDay(), 1);
    QCOMPARE(dlg.dayTitle()->text(), QStringLiteral("2026/12/19 のドリル（2回）"));
    QCOMPARE(dlg.dayList()->count(), 2);
    // Drill B has 2 hits and 2 misses in 5 s: 2 / 5 = 0.40 a second, 4 keys × 60 / 5 = 48 a
    // minute, and 2 of 4 right.
    QCOMPARE(dlg.dayList()->item(0)->text(),
             QStringLiteral("09:00  0.40 発／秒  48 発／分  正確さ 50.0%  (ミス 2)"));
    QVERIFY(dlg.dayList()->item(1)->text().startsWith(QStringLiteral("15:00  0.50 発／秒  60 発／分")));
    QTest::mouseClick(g, Qt::LeftButton, {}, g->dayPoint(0));
    // One drill and not three: a new day replaces the list instead of adding to it.
    QCOMPARE(dlg.dayList()->count(), 1);
    QVERIFY(dlg.dayList()->item(0)->text().startsWith(QStringLiteral("10:00  0.40 発／秒  30 発／分  正確さ 80.0%")));
    // A click outside the plot changes nothing.
    QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(2, 2));
    // Still the first day from the click before; a click that hits no day must not clear the
    // choice.
    QCOMPARE(g->selectedDay(), 0);
    QCOMPARE(dlg.dayList()->count(), 1);
}

void TestStatsWindow::daysFollowTheTimeZone()
{
    RecordingSource src;
    src.rows[1] = handDrills();
    CStatsDlg dlg(src.source());
    dlg.setTimeZone(QTimeZone("Asia/Tokyo"));
    dlg.reload();
    // C started at 15:00 UTC, midnight in Tokyo: a day of its own.
    QCOMPARE(dlg.progress()->days().size(), 3);
    QCOMPARE(dlg.progress()->days().last().date, QDate(2026, 12, 20));
    // Calls the slot directly with the index of the third day, because the window is not shown.
    dlg.OnDayClicked(2);
    // The drill's time follows the window's zone as well as its day: 15:00 UTC reads 00:00.
    QVERIFY(dlg.dayList()->item(0)->text().startsWith(QStringLiteral("00:00")));
}

// The window over a store, which gives the per-key table from its figures and
// the drills without keystrokes, shows what it shows over the same drills with
// their keystrokes: every cell of the table, every summary figure, every day.
void TestStatsWindow::storedFiguresShowAsTheKeystrokes()
{
    QTemporaryDir dir;
    HistoryStore store(dir.filePath(HistoryStore::fileName()));
    QVERIFY(store.open().ok());
    const qint64 now = utcMs(2026, 12, 20, 12, 0);
    // 400 drills 100 minutes apart span under 28 days, so starting 30 days back leaves them all
    // before now. The LL matters: 30 × 86400000 does not fit in 32 bits.
    const QList<DrillRow> drills = syntheticDrills(1, 400, now - 30LL * 86400000, 100);
    QVERIFY(store.merge(drills).ok());
    RecordingSource keystrokes;
    keystrokes.rows[1] = drills;
    CStatsDlg old(keystrokes.source());
    // Passes the fixed time of this test instead of the clock's, so the result does not change
    // with the day it is run. The store is held by reference and must outlive the window.
    CStatsDlg stored([&store, now](int type, Period p) { return store.statsInput(type, p, now); });
    for (CStatsDlg *dlg : {&old, &stored}) {
        dlg->setTimeZone(QTimeZone("Asia/Tokyo"));
        dlg->reload();
    }
    // Makes sure the two windows really work from different input: these rows carry no keystrokes,
    // so the key table cannot have come from them.
    QVERIFY(stored.drills().first().keys.isEmpty());
    // 40000 keystrokes over 26 letters, so every letter is expected to have a row.
    QCOMPARE(stored.keyModel()->rowCount(), 26); // A..Z
    for (int c = 0; c < CKeyStatsModel::ColumnCount; ++c)
        QCOMPARE(column(stored.keyModel(), c), column(old.keyModel(), c));
    for (const char *name : {"drills", "keys", "accuracy", "lastKpm", "lastHps", "avgKpm", "avgHps", "bestKpm", "bestHps"})
        QCOMPARE(stored.summaryLabel(QString::fromLatin1(name))->text(), old.summaryLabel(QString::fromLatin1(name))->text());
    const QList<DayStat> &a = stored.statistics().days, &b = old.statistics().days;
    // Checked before the loop, which reads both lists by the same index.
    QCOMPARE(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(a[i].date, b[i].date);
        QCOMPARE(a[i].medianRate, b[i].medianRate);
        // The indexes point into each window's own list of drills, so equal ones also mean that
        // both lists have the same order.
        QCOMPARE(a[i].drillIndexes, b[i].drillIndexes);
    }
}

// What the background loading keeps is of one time zone: another zone computes the days again.
void TestStatsWindow::keptDaysFollowTheTimeZone()
{
    const QList<DrillRow> rows = handDrills();
    // Holds its own copy of the rows and records nothing, so it shares no state with the test
    // whichever thread calls it.
    CStatsDlg dlg([rows](int type, Period) { return type == 1 ? rows : QList<DrillRow>(); });
    dlg.setBackgroundLoading(true);
    dlg.setTimeZone(QTimeZone::utc());
    dlg.show();
    // Loading ends some time after show(), so this keeps events running until it has, and fails if
    // it takes too long.
    QTRY_VERIFY(!dlg.loading());
    QCOMPARE(dlg.progress()->days().size(), 2);
    // No reload() follows: changing the zone must be enough to bring new days.
    dlg.setTimeZone(QTimeZone("Asia/Tokyo"));
    QTRY_VERIFY(!dlg.loading());
    QCOMPARE(dlg.progress()->days().size(), 3); // C at 15:00 UTC is midnight in Tokyo
    QCOMPARE(dlg.progress()->days().last().date, QDate(2026, 12, 20));
}

void TestStatsWindow::typeAndPeriodAskTheSource()
{
    RecordingSource src;
    src.rows[1] = handDrills();
    src.rows[4] = syntheticDrills(4, 5, utcMs(2026, 12, 1, 8, 0));
    CStatsDlg dlg(src.source());
    QVERIFY(src.calls.isEmpty()); // nothing read before the window shows
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Showing the window reads once, for the first type and the whole history.
    QCOMPARE(src.calls, QList<Call>({{1, Period::All}}));
    QCOMPARE(dlg.typeTabs()->count(), 5);
    QCOMPARE(dlg.typeTabs()->tabText(4), QStringLiteral("ローマ字　タイプ"));
    QCOMPARE(dlg.periodBox()->itemText(2), QStringLiteral("過去30日"));

    // The tabs count from 0 and the types from 1, so tab 3 is type 4.
    dlg.typeTabs()->setCurrentIndex(3);
    QCOMPARE(src.calls.last(), (Call{4, Period::All}));
    QCOMPARE(dlg.summaryLabel("drills")->text(), QStringLiteral("5回"));
    QCOMPARE(dlg.board()->type(), 4);
    dlg.periodBox()->setCurrentIndex(1);
    QCOMPARE(src.calls.last(), (Call{4, Period::Last7Days}));
    dlg.periodBox()->setCurrentIndex(2);
    QCOMPARE(src.calls.last(), (Call{4, Period::Last30Days}));
    dlg.typeTabs()->setCurrentIndex(4);
    // Another tab keeps the period chosen before.
    QCOMPARE(src.calls.last(), (Call{5, Period::Last30Days}));
    QCOMPARE(dlg.summaryLabel("drills")->text(), QStringLiteral("0回"));
    // The owner may open the window on a type and period.
    dlg.setType(2);
    dlg.setPeriod(Period::All);
    QCOMPARE(dlg.typeTabs()->currentIndex(), 1);
    QCOMPARE(dlg.periodBox()->currentIndex(), 0);
    // Type and period are set one after the other and each asks at once, so the first of the two
    // calls still has the old period.
    QCOMPARE(src.calls.mid(src.calls.size() - 2), QList<Call>({{2, Period::Last30Days}, {2, Period::All}}));
    // One for showing the window, two for the tabs, two for the period box and two for the
    // setters. More would mean that setting a tab or box from code reads twice.
    QCOMPARE(src.calls.size(), 7);
}

void TestStatsWindow::emptyHistory()
{
    RecordingSource src;
    CStatsDlg dlg(src.source());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.summaryLabel("drills")->text(), QStringLiteral("0回"));
    // Without keys there is no accuracy, and a dash says so where 0.0% would read as all wrong.
    QCOMPARE(dlg.summaryLabel("accuracy")->text(), QStringLiteral("―"));
    QCOMPARE(dlg.keyTable()->model()->rowCount(), 0);
    QVERIFY(dlg.progress()->geometry().empty);
    QCOMPARE(dlg.dayTitle()->text(), QStringLiteral("この期間のドリルはありません。"));
    for (const stats::HeatKey &k : dlg.board()->heatKeys())
        QVERIFY(!k.asked);
    // Without actions the buttons are hidden.
    QVERIFY(dlg.exportButton()->isHidden());
    QVERIFY(dlg.importButton()->isHidden());
    // The empty graph says so in the window's text colour: nothing red on it.
    const QImage shot = dlg.progress()->grab().toImage();
    int reddish = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Counts strongly red pixels by a loose threshold, so that the blended edges of
            // letters would count as well.
            reddish += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    QCOMPARE(reddish, 0);
}

void TestStatsWindow::fitsASmallScreen()
{
    // Shrunk to what an 800x600 screen leaves, every button is still in the
    // window and the rest scrolls.
    RecordingSource src;
    src.rows[1] = handDrills();
    CStatsDlg dlg(src.source());
    // Both actions are set because a button without one is hidden and would take no room, which
    // would make the test too easy.
    dlg.setExportAction([](const QString &, QString *) { return true; });
    dlg.setImportAction([](const QString &, QString *) { return true; });
    QVERIFY(dlg.minimumSizeHint().width() <= 780);
    QVERIFY(dlg.minimumSizeHint().height() <= 540);
    dlg.resize(780, 540);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // A layout that needed more room would have made the window larger than asked.
    QCOMPARE(dlg.size(), QSize(780, 540));
    QPushButton *close = nullptr;
    for (QPushButton *b : dlg.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("閉じる"))
            close = b;
    QVERIFY(close);
    for (QPushButton *b : {close, dlg.exportButton(), dlg.importButton()}) {
        // A button's position is relative to its parent, so it is turned into the window's
        // coordinates before comparing.
        const QRect r(b->mapTo(&dlg, QPoint(0, 0)), b->size());
        QVERIFY2(dlg.rect().contains(r), qPrintable(b->text()));
    }
    // And a window opened on a screen smaller than its usual size fits that screen.
    CStatsDlg onScreen(src.source());
    const QRect work = onScreen.screen()->availableGeometry();
    // Not resized here: the size is the one the window chose for itself.
    QVERIFY(onScreen.width() <= work.width() && onScreen.height() <= work.height());
}

// A long history's lines come from a picture kept per graph: what is painted
// after another graph and back, or at another size, is what a new graph paints.
void TestStatsWindow::keptLinesPaintAsNew()
{
    const auto days = [](int seed) {
        QList<DayStat> out;
        for (int i = 0; i < 2000; ++i) {
            DayStat d;
            d.date = QDate(2020, 1, 1).addDays(i);
            d.drills = 1;
            // The factor changes the pattern, so the two lists differ from the second day on: for
            // i = 1, a factor of 3 gives 1 + 3 / 2.0 = 2.5 and 5 gives 3.5. The values stay
            // between 1 and 4.
            d.medianRate = 1 + (i * seed) % 7 / 2.0;
            d.bestRate = d.medianRate + 0.5;
            d.accuracyPercent = 90 + (i * seed) % 9;
            out.append(d);
        }
        return out;
    };
    const QList<DayStat> a = days(3), b = days(5);
    CStatsProgress g;
    g.resize(600, 220);
    g.setDays(a);
    const QImage first = g.grab().toImage();
    g.setDays(b);
    // The two lists must paint differently, or the comparison after going back to the first one
    // would prove nothing.
    QVERIFY(g.grab().toImage() != first);
    g.setDays(a);
    // A picture kept from the second list, or matched by size alone, would show here.
    QCOMPARE(g.grab().toImage(), first);
    g.resize(500, 200);
    CStatsProgress fresh;
    fresh.resize(500, 200);
    fresh.setDays(a);
    // One graph was shrunk and the other had this size from the start; a stretched old picture
    // would differ.
    QCOMPARE(g.grab().toImage(), fresh.grab().toImage());
}

void TestStatsWindow::tabLeavesTheKeyTable()
{
    RecordingSource src;
    src.rows[1] = handDrills();
    CStatsDlg dlg(src.source());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Item views by default use Tab to step from cell to cell, so there must be further cells for
    // Tab to go to, or leaving the table would show nothing.
    QVERIFY(dlg.keyModel()->rowCount() > 1);
    dlg.activateWindow();
    dlg.keyTable()->setFocus();
    // The window system may activate the window a little later, so the focus is waited for.
    QTRY_VERIFY(dlg.keyTable()->hasFocus());
    QTest::keyClick(dlg.keyTable(), Qt::Key_Tab);
    QVERIFY(!dlg.keyTable()->hasFocus());
    // Tab goes on to the buttons.
    bool reachedClose = false;
    // Counted, so the test ends with a failure instead of going round for ever if the button
    // cannot be reached.
    for (int i = 0; i < 20 && !reachedClose; ++i) {
        auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget());
        reachedClose = b && b->text() == QStringLiteral("閉じる");
        // No key is sent once the button has the focus, or Tab would move on from it.
        if (!reachedClose)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY(reachedClose);
}

void TestStatsWindow::exportButton()
{
    RecordingSource src;
    CStatsDlg dlg(src.source());
    QStringList exported;
    QList<bool> chooserForExport;
    // Replaces the file dialog, which would wait for a user. The flag tells whether the file is
    // for an export or an import, and the upper-case suffix checks that case does not matter.
    dlg.setFileChooser([&](QWidget *, bool forExport) {
        chooserForExport << forExport;
        return QStringLiteral("/tmp/stats-test/history.JSON");
    });
    dlg.setExportAction([&](const QString &path, QString *) {
        exported << path;
        return true;
    });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.exportButton()->isVisible());
    QCOMPARE(dlg.exportButton()->text(), QStringLiteral("エクスポート…"));
    QVERIFY(dlg.importButton()->isHidden());
    // Collects the message boxes raised from here on, so the test can count them and read their
    // texts.
    MessageRecorder boxes;
    QTest::mouseClick(dlg.exportButton(), Qt::LeftButton);
    QCOMPARE(chooserForExport, QList<bool>({true}));
    QCOMPARE(exported, QStringList({"/tmp/stats-test/history.JSON"}));
    // A success is told in the status line and raises no box.
    QVERIFY(boxes.messages.isEmpty());
    QVERIFY(dlg.statusLabel()->text().startsWith(QStringLiteral("エクスポートしました")));
    // Cancelled: nothing happens.
    dlg.setFileChooser([](QWidget *, bool) { return QString(); });
    QTest::mouseClick(dlg.exportButton(), Qt::LeftButton);
    // Still the one from before: an empty path from the chooser means the user backed out, and the
    // action is not run.
    QCOMPARE(exported.size(), 1);
}

void TestStatsWindow::exportRefusesUnknownSuffixAndReportsFailure()
{
    RecordingSource src;
    CStatsDlg dlg(src.source());
    QString path = QStringLiteral("/tmp/stats-test/history.txt");
    // Reads the path when it is called, so giving the variable a new value below changes the next
    // choice.
    dlg.setFileChooser([&](QWidget *, bool) { return path; });
    int calls = 0;
    dlg.setExportAction([&](const QString &, QString *error) {
        ++calls;
        *error = QStringLiteral("ディスクがいっぱいです。");
        return false;
    });
    MessageRecorder boxes;
    dlg.OnExport();
    // The suffix is checked before the action runs: no call was made, and one box explains why.
    QCOMPARE(calls, 0);
    QCOMPARE(boxes.messages.size(), 1);
    QVERIFY(boxes.texts().first().contains(QStringLiteral(".csv か .json")));
    path = QStringLiteral("/tmp/stats-test/history.csv");
    dlg.OnExport();
    // .csv is accepted, so this time the action runs and its failure is what gets reported.
    QCOMPARE(calls, 1);
    QCOMPARE(boxes.messages.size(), 2);
    QVERIFY(boxes.texts().last().contains(QStringLiteral("エクスポートできませんでした。")));
    // The box names the file and gives the action's own reason below the headline.
    QVERIFY(boxes.texts().last().contains(path));
    QVERIFY(boxes.texts().last().contains(QStringLiteral("ディスクがいっぱいです。")));
    // Neither the refusal nor the failure may leave a message of success behind.
    QVERIFY(dlg.statusLabel()->text().isEmpty());
}

void TestStatsWindow::importReloads()
{
    RecordingSource src;
    CStatsDlg dlg(src.source());
    QString path = QStringLiteral("/tmp/stats-test/other.json");
    // Gives a path for an import alone; had the window asked with the export flag, it would get an
    // empty path and import nothing.
    dlg.setFileChooser([&](QWidget *, bool forExport) { return forExport ? QString() : path; });
    QStringList imported;
    dlg.setImportAction([&](const QString &p, QString *) {
        imported << p;
        // Changes what the source will give, but the window sees it only by asking again.
        src.rows[1] = handDrills(); // the import brought drills in
        return true;
    });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.importButton()->text(), QStringLiteral("インポート…"));
    QCOMPARE(dlg.summaryLabel("drills")->text(), QStringLiteral("0回"));
    QTest::mouseClick(dlg.importButton(), Qt::LeftButton);
    QCOMPARE(imported, QStringList({path}));
    // One call from showing the window and one from the reload after the import.
    QCOMPARE(src.calls.size(), 2);
    QCOMPARE(dlg.summaryLabel("drills")->text(), QStringLiteral("3回"));
    // Only a JSON export can be read back.
    MessageRecorder boxes;
    path = QStringLiteral("/tmp/stats-test/other.csv");
    dlg.OnImport();
    // The .csv was refused before the action ran, so no second path was noted.
    QCOMPARE(imported.size(), 1);
    QCOMPARE(boxes.messages.size(), 1);
}

void TestStatsWindow::screenshots()
{
    if (qEnvironmentVariableIsEmpty("PELKO_STATS_SHOTS"))
        QSKIP("set PELKO_STATS_SHOTS to a folder to save the window's pictures");
    RecordingSource src;
    const qint64 first = utcMs(2026, 10, 1, 8, 0);
    // The spacing grows by 7 minutes with each type, from 307 for type 1, so the five histories
    // fall on their days differently.
    for (int t = 1; t <= 5; ++t)
        src.rows[t] = syntheticDrills(t, 240, first, 5 * 60 + 7 * t);
    CStatsDlg dlg(src.source());
    dlg.setUserName(QStringLiteral("ゆうき"));
    dlg.setExportAction([](const QString &, QString *) { return true; });
    dlg.setImportAction([](const QString &, QString *) { return true; });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Choosing a day fills the list of drills, so the pictures show that part in use too.
    QTest::mouseClick(dlg.progress(), Qt::LeftButton, {}, dlg.progress()->dayPoint(10));
    saveShot(&dlg, QStringLiteral("stats_normal_rate"));
    dlg.setHeatMode(stats::HeatMode::Speed);
    saveShot(&dlg, QStringLiteral("stats_normal_speed"));
    dlg.typeTabs()->setCurrentIndex(2);
    dlg.setHeatMode(stats::HeatMode::ErrorRate);
    saveShot(&dlg, QStringLiteral("stats_kana_rate"));
    dlg.typeTabs()->setCurrentIndex(3);
    // The test's source gives the same rows for each period, so the picture differs in the period
    // shown and not in the drills behind it.
    dlg.periodBox()->setCurrentIndex(2);
    saveShot(&dlg, QStringLiteral("stats_digits_30days"));
    src.rows.clear();
    // Emptying the source changes nothing on the screen until the window asks again.
    dlg.reload();
    saveShot(&dlg, QStringLiteral("stats_empty"));
}

void TestStatsWindow::courseBoxOnTheRomajiTab()
{
    RecordingSource src;
    src.rows[5] = handDrills();
    // Takes a finished row and overwrites what the course is judged by here: the stage, the counts
    // and the rate. 96 of 100 at 1.25 passes stage 1, while 80 of 100 at 0.75 does not pass stage
    // 2.
    DrillRow passed = handDrills().first();
    passed.type = 5;
    passed.courseStage = 1;
    passed.hits = 96;
    passed.misses = 4;
    passed.rate = 1.25;
    DrillRow tried = passed;
    tried.courseStage = 2;
    tried.hits = 80;
    tried.misses = 20;
    tried.rate = 0.75;
    QList<DrillRow> history{passed, tried};
    int asked = 0;
    CStatsDlg dlg(src.source());
    // Kept apart from the source of the rows. It reads the list by reference, so a drill added to
    // it later is seen the next time it is asked.
    dlg.setCourseSource([&] {
        ++asked;
        return courseProgress(history);
    });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(!dlg.courseBox()->isVisible()); // the first tab is the normal drill
    dlg.typeTabs()->setCurrentIndex(4);
    QVERIFY(dlg.courseBox()->isVisible());
    // Stage 1 is passed, which opens stage 2; the stage reached is the one open now and not the
    // last one passed.
    QCOMPARE(dlg.courseBox()->reachedLabel()->text(), QStringLiteral("到達ステージ：ステージ2「か行」"));
    const QTableWidget *t = dlg.courseBox()->table();
    // Row 0 is stage 1. Its cells come from the drill above: the rate of 1.25, 96 of 100 right,
    // and passed.
    QCOMPARE(t->item(0, 3)->text(), QStringLiteral("1.25"));
    QCOMPARE(t->item(0, 4)->text(), QStringLiteral("96.0 %"));
    QCOMPARE(t->item(0, 5)->text(), QStringLiteral("合格"));
    // Stage 2 was tried once and not passed, so it counts one try and is still under way.
    QCOMPARE(t->item(1, 2)->text(), QStringLiteral("1"));
    QCOMPARE(t->item(1, 5)->text(), QStringLiteral("挑戦中"));
    QCOMPARE(t->item(2, 3)->text(), QStringLiteral("―"));
    // Stage 3 stays closed until stage 2 is passed.
    QCOMPARE(t->item(2, 5)->text(), QStringLiteral("未開放"));
    // The course is the whole history's: another period or a tab switch asks nothing again.
    const int once = asked;
    dlg.periodBox()->setCurrentIndex(1);
    dlg.typeTabs()->setCurrentIndex(0);
    dlg.typeTabs()->setCurrentIndex(4);
    // The count is compared with an earlier one, so the test does not fix how often the course is
    // asked for while the window opens.
    QCOMPARE(asked, once);
    QVERIFY(dlg.courseBox()->isVisible());
    QCOMPARE(dlg.courseBox()->reachedLabel()->text(), QStringLiteral("到達ステージ：ステージ2「か行」"));
    // A reload (an import) asks again and shows the new stage reached.
    tried.hits = 100;
    tried.misses = 0;
    tried.rate = 2.0;
    // The list holds copies, so the earlier failed try stays as it was and this adds a second one,
    // 100 of 100 at 2.0, which passes stage 2.
    history.append(tried);
    const int before = asked;
    dlg.reload();
    // At least one more question; the exact number is left open.
    QVERIFY(asked > before);
    QCOMPARE(dlg.courseBox()->reachedLabel()->text(), QStringLiteral("到達ステージ：ステージ3「さ行・は行」"));
    dlg.typeTabs()->setCurrentIndex(0);
    QVERIFY(!dlg.courseBox()->isVisible());
}

// Starts a full widget application, which the dialogs and their painting need.
QTEST_MAIN(TestStatsWindow)
#include "tst_stats_window.moc"
