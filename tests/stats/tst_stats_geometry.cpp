// The statistics window's plain parts: where a key of the table lands on the
// guide's boards, the heat colours and their legend, and the progress graph's
// geometry and click test.
#include "stats/stats_heatmap.h"
#include "stats/stats_progress.h"
#include "stats/stats_text.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <QTest>

using namespace pelko;
using namespace pelko::stats;
namespace kb = pelko::keyboard;

// The test data carries the expected spot through QVariant, which needs the type known to Qt's
// meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<pelko::stats::BoardSpot>)

class TestStatsGeometry : public QObject
{
    Q_OBJECT
private slots:
    void boardOfType();
    void spotOf_data();
    void spotOf();
    void keysSharingACap();
    void neverAskedKeysStayPlain();
    void steps_data();
    void steps();
    void legendHasEveryStepAndThePlainFace();
    void legendRowDoesNotOverlap();
    void daysSpreadAndColumnsCoverThePlot();
    void singleDayInTheMiddle();
    void progressLegendKeepsOffTheUnits_data();
    void progressLegendKeepsOffTheUnits();
    void scales();
    void dateLabels();
    void manyDaysLabelsDoNotTouch();
    void thinnedLine_data();
    void thinnedLine();
    void thousandsOfDaysDrawFewPoints();
    void captions();
};

// Types 1, 2 and 5 share the letter board. The numbers just outside the range, 0 and 6, must give
// -1 and not fall back on some board.
void TestStatsGeometry::boardOfType()
{
    QCOMPARE(stats::boardOfType(1), kb::kAlphaBoard);
    QCOMPARE(stats::boardOfType(2), kb::kAlphaBoard);
    QCOMPARE(stats::boardOfType(3), kb::kKanaBoard);
    QCOMPARE(stats::boardOfType(4), kb::kSuujiBoard);
    QCOMPARE(stats::boardOfType(5), kb::kAlphaBoard);
    QCOMPARE(stats::boardOfType(0), -1);
    QCOMPARE(stats::boardOfType(6), -1);
}

void TestStatsGeometry::spotOf_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<BoardSpot>>("spot");
    // The expected rectangle is taken from the keyboard code by row and place, so these rows check
    // which cap a key goes to and not the pixels of the cap.
    const auto at = [](int row, int k) { return std::optional<BoardSpot>(BoardSpot{kb::legendKeyRect(row, k), false}); };
    const std::optional<BoardSpot> none;
    // The space bar is the one spot marked as such, and the letter and kana boards are expected to
    // give the same one.
    const std::optional<BoardSpot> space = BoardSpot{kb::spaceBar(kb::kAlphaBoard).face, true};
    QTest::newRow("capital") << kb::kAlphaBoard << "A" << at(3, 1);
    QTest::newRow("small letter") << kb::kAlphaBoard << "a" << at(3, 1);
    QTest::newRow("digit on letters") << kb::kAlphaBoard << "1" << at(1, 1);
    QTest::newRow("sign") << kb::kAlphaBoard << "/" << at(4, 10);
    QTest::newRow("space") << kb::kAlphaBoard << " " << space;
    // This and the next three rows are keys with no cap on the letter board: another script, more
    // than one character, or nothing at all. They must give no spot rather than a wrong one.
    QTest::newRow("kana on letters") << kb::kAlphaBoard << QString(QChar(0xFF81)) << none;
    QTest::newRow("hiragana") << kb::kAlphaBoard << QStringLiteral("あ") << none;
    QTest::newRow("two letters") << kb::kAlphaBoard << "ka" << none;
    QTest::newRow("empty") << kb::kAlphaBoard << "" << none;
    QTest::newRow("kana chi") << kb::kKanaBoard << QString(QChar(0xFF81)) << at(3, 1);     // ﾁ
    // ｦ lands on the cap of ﾜ, which is why heatKeys() has to add up the counts of two keys;
    // keysSharingACap() checks the sums.
    QTest::newRow("kana wo on wa") << kb::kKanaBoard << QString(QChar(0xFF66)) << at(1, 10); // ｦ
    QTest::newRow("kana nu") << kb::kKanaBoard << QString(QChar(0xFF87)) << at(1, 1);      // ﾇ
    QTest::newRow("letter on kana board") << kb::kKanaBoard << "a" << at(3, 1);
    QTest::newRow("space on kana") << kb::kKanaBoard << " " << space;
    // The pad rows give their pixels outright: 7 is a 30 by 30 cap in the top left corner, and 0
    // lies at y 90, twice as wide.
    QTest::newRow("pad 7") << kb::kSuujiBoard << "7" << std::optional<BoardSpot>(BoardSpot{QRect(0, 0, 30, 30), false});
    QTest::newRow("pad 0") << kb::kSuujiBoard << "0" << std::optional<BoardSpot>(BoardSpot{QRect(0, 90, 60, 30), false});
    QTest::newRow("letter on pad") << kb::kSuujiBoard << "x" << none;
    QTest::newRow("space on pad") << kb::kSuujiBoard << " " << none;
    // A board number that does not exist gives no spot, whatever the key.
    QTest::newRow("no board") << 7 << "A" << none;
}

void TestStatsGeometry::spotOf()
{
    QFETCH(int, layout);
    QFETCH(QString, key);
    QFETCH(std::optional<BoardSpot>, spot);
    const auto got = stats::spotOf(layout, key);
    // Compared first, because a failed QCOMPARE leaves the function: the rectangles below are read
    // only when both sides hold a spot.
    QCOMPARE(got.has_value(), spot.has_value());
    if (spot) {
        QCOMPARE(got->rect, spot->rect);
        QCOMPARE(got->isSpace, spot->isSpace);
    }
}

// Builds one row of the key table. The error rate is worked out from the counts, so the two cannot
// disagree, and a key asked 0 times gets 0 rather than a division by zero. A median of -1 stands
// for a key never hit.
static history::KeyStat keyStat(const QString &key, int asked, int misses, double medianMs)
{
    history::KeyStat k;
    k.key = key;
    k.asked = asked;
    k.misses = misses;
    k.errorRatePercent = asked ? 100.0 * misses / asked : 0;
    k.medianMs = medianMs;
    return k;
}

void TestStatsGeometry::keysSharingACap()
{
    // ｦ and ﾜ share a key: their counts add up, the median is weighted by hits.
    const QString wa(QChar(0xFF9C)), wo(QChar(0xFF66));
    const QList<HeatKey> keys = heatKeys(3, {keyStat(wa, 10, 2, 300), keyStat(wo, 10, 8, 600)}, HeatMode::ErrorRate);
    const auto it = std::find_if(keys.begin(), keys.end(),
                                 [](const HeatKey &k) { return k.cap.rect == kb::legendKeyRect(1, 10); });
    // Must hold before the iterator is read: past the end there is no cap to look at.
    QVERIFY(it != keys.end());
    QCOMPARE(it->timesAsked, 20);
    QCOMPARE(it->misses, 10);
    QCOMPARE(it->errorRatePercent, 50.0);
    // The weights are the hits, not the times asked: ﾜ has 10 - 2 = 8 hits at 300 ms and ｦ 10 - 8
    // = 2 at 600 ms, so (2400 + 1200) / 10 = 360. Weighting by times asked would give 450.
    QCOMPARE(it->medianMs, (300.0 * 8 + 600.0 * 2) / 10);
    QCOMPARE(it->keys, QStringList({wa, wo}));
    // 10 misses in 20 are 50%, past the last edge of 20%, hence the top step.
    QCOMPARE(it->cap.color, stepColor(5));
    // Exactly one cap got them.
    QCOMPARE(std::count_if(keys.begin(), keys.end(), [](const HeatKey &k) { return k.asked; }), 1);
}

void TestStatsGeometry::neverAskedKeysStayPlain()
{
    // Three cases in one list: A has no misses, S was asked but never hit, and the space has 1
    // miss in 5, which is 20%.
    const QList<HeatKey> byRate = heatKeys(1, {keyStat("A", 4, 0, 200), keyStat("S", 3, 3, -1), keyStat(" ", 5, 1, 150)},
                                           HeatMode::ErrorRate);
    const QList<HeatKey> bySpeed = heatKeys(1, {keyStat("A", 4, 0, 200), keyStat("S", 3, 3, -1), keyStat(" ", 5, 1, 150)},
                                            HeatMode::Speed);
    QCOMPARE(byRate.size(), kb::board(kb::kAlphaBoard)->caps.size() + 1); // and the space bar
    // One index reads both lists, so this also relies on heatKeys() giving the caps in the same
    // order in both modes.
    for (int i = 0; i < byRate.size(); ++i) {
        const HeatKey &k = byRate.at(i);
        if (k.isSpace) {
            QVERIFY(k.asked);
            QCOMPARE(k.cap.color, stepColor(errorRateStep(20.0)));
            // 150 ms is the upper edge of the fastest step and still belongs to it.
            QCOMPARE(bySpeed.at(i).cap.color, stepColor(0));
        } else if (k.text == "A") {
            QCOMPARE(k.cap.color, stepColor(0));
            // 200 ms is the upper edge of step 1.
            QCOMPARE(bySpeed.at(i).cap.color, stepColor(1));
        } else if (k.text == "S") {
            QCOMPARE(k.cap.color, stepColor(5));
            QCOMPARE(bySpeed.at(i).cap.color, kPlainColor); // asked, never hit: no time to show
        } else {
            QVERIFY2(!k.asked, qPrintable(k.text));
            QCOMPARE(k.cap.color, kPlainColor);
            QCOMPARE(bySpeed.at(i).cap.color, kPlainColor);
        }
    }
}

// Each row tests a rate and a time that fall in the same step. A value on an edge belongs to the
// step below it: 2.0% is step 1 and 2.01% step 2, just as 200 ms is step 1 and 200.01 ms step 2.
// Step 0 of the rates is exactly 0%, while step 0 of the times runs up to 150 ms.
void TestStatsGeometry::steps_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("rateStep");
    QTest::addColumn<double>("ms");
    QTest::addColumn<int>("speedStep");
    QTest::newRow("bottom") << 0.0 << 0 << 0.0 << 0;
    QTest::newRow("just above") << 0.1 << 1 << 150.5 << 1;
    QTest::newRow("edges belong below") << 2.0 << 1 << 200.0 << 1;
    QTest::newRow("past the edge") << 2.01 << 2 << 200.01 << 2;
    QTest::newRow("middle") << 7.5 << 3 << 350.0 << 3;
    QTest::newRow("last edge") << 20.0 << 4 << 600.0 << 4;
    QTest::newRow("top") << 100.0 << 5 << 5000.0 << 5;
}

void TestStatsGeometry::steps()
{
    QFETCH(double, percent);
    QFETCH(int, rateStep);
    QFETCH(double, ms);
    QFETCH(int, speedStep);
    QCOMPARE(errorRateStep(percent), rateStep);
    QCOMPARE(stats::speedStep(ms), speedStep);
    // Each mode must look at its own figure alone: a median of -1 does not blank the error rate's
    // colour, and in the next check a rate of 0 does not change the speed's.
    QCOMPARE(heatColor(HeatMode::ErrorRate, true, percent, -1), stepColor(rateStep));
    QCOMPARE(heatColor(HeatMode::Speed, true, 0, ms), stepColor(speedStep));
    // A key that was not asked is plain even when figures are passed for it.
    QCOMPARE(heatColor(HeatMode::ErrorRate, false, percent, ms), kPlainColor);
}

void TestStatsGeometry::legendHasEveryStepAndThePlainFace()
{
    for (HeatMode mode : {HeatMode::ErrorRate, HeatMode::Speed}) {
        const QList<LegendEntry> e = legendEntries(mode);
        // One entry more than there are steps: the last is the plain face of keys without figures.
        QCOMPARE(e.size(), kHeatSteps + 1);
        for (int i = 0; i < kHeatSteps; ++i)
            QCOMPARE(e.at(i).color, stepColor(i));
        QCOMPARE(e.last().color, kPlainColor);
        // Every colour distinct, so every step can be told apart.
        for (int i = 0; i < e.size(); ++i)
            for (int j = i + 1; j < e.size(); ++j)
                QVERIFY(e.at(i).color != e.at(j).color);
    }
    QCOMPARE(legendEntries(HeatMode::ErrorRate).first().text, QStringLiteral("0%"));
    QCOMPARE(legendEntries(HeatMode::ErrorRate).at(5).text, QStringLiteral("20%超"));
    QCOMPARE(legendEntries(HeatMode::ErrorRate).last().text, QStringLiteral("出題なし"));
    QCOMPARE(legendEntries(HeatMode::Speed).at(0).text, QStringLiteral("〜150"));
    QCOMPARE(legendTitle(HeatMode::ErrorRate), QStringLiteral("誤り率"));
    QCOMPARE(legendTitle(HeatMode::Speed), QStringLiteral("中央値(ms)"));
}

void TestStatsGeometry::legendRowDoesNotOverlap()
{
    const auto width = [](const QString &s) { return int(s.size()) * 10; };
    const QList<LegendItem> items = legendRow(legendEntries(HeatMode::ErrorRate), 5, 7, 14, width);
    QCOMPARE(items.size(), kHeatSteps + 1);
    QCOMPARE(items.first().swatch, QRect(5, 7, 14, 14));
    // Checks each entry against the next: swatch, then its text, then the next swatch, with no
    // overlap between them.
    for (int i = 0; i + 1 < items.size(); ++i) {
        const int textRight = items.at(i).textPos.x() + width(items.at(i).entry.text);
        QVERIFY(items.at(i).swatch.right() < items.at(i).textPos.x());
        QVERIFY(textRight < items.at(i + 1).swatch.left());
    }
}

// One day with a single drill; the figures come in the order median, best, accuracy. The tests
// below often pass the same best and median where the difference does not matter.
static history::DayStat day(QDate date, double median, double best, double acc)
{
    history::DayStat d;
    d.date = date;
    d.drills = 1;
    d.medianRate = median;
    d.bestRate = best;
    d.accuracyPercent = acc;
    return d;
}

// Fixed metrics, 7 pixels a character and 12 high, so that label places can be worked out by hand
// and need no font.
static TextMetrics metrics()
{
    return TextMetrics{[](const QString &s) { return int(s.size()) * 7; }, 12};
}

void TestStatsGeometry::daysSpreadAndColumnsCoverThePlot()
{
    const QList<history::DayStat> days{day(QDate(2026, 12, 1), 2.0, 3.0, 95), day(QDate(2026, 12, 2), 4.0, 4.5, 88),
                                       day(QDate(2026, 12, 5), 1.0, 1.0, 100)};
    const DayGraph g = calcDayGraph(days, 400, 200, metrics());
    QVERIFY(!g.empty);
    // The scale's top is the best rate of 4.5 rounded up to 5, and the accuracy scale starts at
    // the lowest day's 88 brought down to 80.
    QCOMPARE(g.top, 5);
    QCOMPARE(g.accuracyLow, 80);
    // The days are spread evenly by their place in the list and not by date: 5 December is as far
    // from the 2nd as the 2nd is from the 1st.
    QCOMPARE(g.xPos, QList<int>({0, 200, 400}));
    // y grows downwards, so a rate of 4 on a scale of 5 lies at 200 - 160 = 40.
    QCOMPARE(g.median.at(1), QPoint(200, 200 - 4 * 200 / 5));
    QCOMPARE(g.best.at(0), QPoint(0, 200 - 3 * 200 / 5));
    QCOMPARE(g.accuracy.at(2), QPoint(400, 0));
    // 88% is 8 of the 20 points between 80 and 100, so it lies at 200 - 80 = 120.
    QCOMPARE(g.accuracy.at(1), QPoint(200, 200 - 8 * 200 / 20));
    // Every x of the plot belongs to exactly one day, the nearest one.
    for (int x = 0; x <= 400; ++x) {
        int owners = 0;
        // A gap between two columns would give 0 owners at some x, and columns sharing an edge
        // would give 2.
        for (const QRect &c : g.columns)
            owners += graph::rectHolds(c, QPoint(x, 100)) ? 1 : 0;
        QCOMPARE(owners, 1);
    }
    QCOMPARE(dayAt(g, QPoint(0, 0)), 0);
    // The columns meet halfway between the days, near x 100 and x 300, so 99 still belongs to the
    // first day and 101 to the second.
    QCOMPARE(dayAt(g, QPoint(99, 150)), 0);
    QCOMPARE(dayAt(g, QPoint(101, 150)), 1);
    // The bottom line y 200 is part of the plot; the next check takes 201 as outside.
    QCOMPARE(dayAt(g, QPoint(301, 200)), 2);
    QCOMPARE(dayAt(g, QPoint(200, 201)), -1); // below the plot
    QCOMPARE(dayAt(g, QPoint(401, 10)), -1);
    QVERIFY(calcDayGraph({}, 400, 200, metrics()).empty);
}

void TestStatsGeometry::progressLegendKeepsOffTheUnits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");
    // The three entries are 78, 71 and 64 wide, 16 apart; the units leave 33 at each end.
    QTest::newRow("wide: one row") << 900 << 1;
    // One row needs 78 + 71 + 64 and two gaps of 16, which is 245, and the units take 2 × 33 = 66.
    // That makes 311, one pixel more than there is.
    QTest::newRow("just too narrow for one row") << 310 << 2;
    // 160 less the 66 for the units leaves 94, room for one entry but not for two.
    QTest::newRow("narrow: a row each") << 160 << 3;
}
void TestStatsGeometry::progressLegendKeepsOffTheUnits()
{
    // Each entry as wide as its text at 7 pixels a character, the units over both scales.
    QFETCH(int, width);
    QFETCH(int, rows);
    const TextMetrics m = metrics();
    const DayGraph g = calcDayGraph({day(QDate(2026, 12, 1), 2.0, 3.0, 95)}, width, 150, m);
    const QStringList texts = legendTexts();
    const QList<QPoint> at = legendPlaces(texts, width, m, m.height + 4);
    QCOMPARE(at.size(), texts.size());
    QSet<int> rowsSeen;
    QList<QRect> taken;
    // Starts with the labels already placed and grows by each legend entry checked, so an entry is
    // compared with the labels and with the entries before it.
    for (const graph::Label &l : g.labels) // the units and the scales among them
        taken.append(QRect(l.pos, QSize(m.width(l.text), m.height)));
    for (int i = 0; i < at.size(); ++i) {
        const QRect r(at[i], QSize(kLegendSample + kLegendGap + m.width(texts[i]), m.height));
        // The plot begins at y 0 and the legend lies at negative y. An entry 12 high placed at -12
        // ends at -1 and just passes.
        QVERIFY2(r.bottom() < 0, "above the plot");
        QVERIFY(r.left() >= 0 && r.right() <= width);
        for (const QRect &t : taken)
            QVERIFY2(!r.intersects(t), qPrintable(texts[i]));
        taken.append(r);
        // Entries of one row share their top, so the number of distinct tops is the number of
        // rows.
        rowsSeen.insert(r.top());
    }
    QCOMPARE(rowsSeen.size(), rows);
}

void TestStatsGeometry::singleDayInTheMiddle()
{
    // The smallest input, with all figures 0: a single day has no neighbour to be spaced from and
    // sits at half the width, 300 / 2 = 150.
    const DayGraph g = calcDayGraph({day(QDate(2026, 12, 1), 0.0, 0.0, 0)}, 300, 100, metrics());
    QCOMPARE(g.xPos, QList<int>({150}));
    QCOMPARE(g.top, 1); // all zero still has a scale
    QCOMPARE(g.accuracyLow, 0);
    // Built from two corner points, so x 300 and y 100 are inside: the only day owns the whole
    // plot.
    QCOMPARE(g.columns.first(), QRect(QPoint(0, 0), QPoint(300, 100)));
}

void TestStatsGeometry::scales()
{
    QCOMPARE(rateY(0, 5, 200), 200);
    QCOMPARE(rateY(5, 5, 200), 0);
    QCOMPARE(rateY(9, 5, 200), 0);        // above the scale: on its top edge
    QCOMPARE(rateY(-1, 5, 200), 200);
    // Not a number goes to the base line. It has to be caught before the conversion to int, which
    // is undefined for such a value.
    QCOMPARE(rateY(qQNaN(), 5, 200), 200);
    QCOMPARE(accuracyY(80, 80, 100), 100);
    // Below the scale's start the point stays on the bottom edge, as a rate above the scale stays
    // on the top one.
    QCOMPARE(accuracyY(50, 80, 100), 100);
    QCOMPARE(accuracyY(90, 80, 100), 50);
    // Steps that keep the scale to ten intervals at most: 10 goes by 1, 11 would need eleven and
    // goes by 2, and 35 goes by 4 because steps of 3 would need twelve.
    QCOMPARE(rateStep(10), 1);
    QCOMPARE(rateStep(11), 2);
    QCOMPARE(rateStep(35), 4);
    // Rounded down to tens, so 99.5 gives 90 and leaves the scale some height. With several days
    // the lowest counts: 67 gives 60.
    QCOMPARE(accuracyLowOf({day(QDate(2026, 1, 1), 1, 1, 99.5)}), 90);
    QCOMPARE(accuracyLowOf({day(QDate(2026, 1, 1), 1, 1, 67), day(QDate(2026, 1, 2), 1, 1, 99)}), 60);
}

void TestStatsGeometry::dateLabels()
{
    // The second argument is the date labelled before this one. The year is written when there is
    // none or when the year has changed.
    QCOMPARE(dateLabel(QDate(2026, 12, 20), QDate()), QStringLiteral("2026/12/20"));
    QCOMPARE(dateLabel(QDate(2026, 12, 21), QDate(2026, 12, 20)), QStringLiteral("12/21"));
    QCOMPARE(dateLabel(QDate(2027, 1, 2), QDate(2026, 12, 31)), QStringLiteral("2027/1/2"));
}

void TestStatsGeometry::manyDaysLabelsDoNotTouch()
{
    QList<history::DayStat> days;
    // 400 days from 1 January 2026 run into February 2027, so the labels have to pass a change of
    // year.
    for (int i = 0; i < 400; ++i)
        days.append(day(QDate(2026, 1, 1).addDays(i), 3, 4, 95));
    const TextMetrics m = metrics();
    const DayGraph g = calcDayGraph(days, 600, 150, m);
    QList<graph::Label> dates;
    // The units, both scales and the dates share one list; the dates are picked out by lying below
    // the plot, which is 150 high.
    for (const graph::Label &l : g.labels)
        if (l.pos.y() > 150)
            dates.append(l);
    // Enough dates to read the graph by, but far fewer than the 400 days.
    QVERIFY(dates.size() >= 5);
    QVERIFY(dates.size() < 40);
    for (int i = 0; i + 1 < dates.size(); ++i)
        QVERIFY2(dates.at(i).pos.x() + m.width(dates.at(i).text) < dates.at(i + 1).pos.x(),
                 qPrintable(dates.at(i).text + " " + dates.at(i + 1).text));
    QCOMPARE(dates.first().text, QStringLiteral("2026/1/1"));
    // 1 January itself may be among the dates left out, so it is the first label drawn after the
    // change that must carry the year.
    QVERIFY(std::any_of(dates.begin(), dates.end(), [](const graph::Label &l) { return l.text.startsWith("2027/"); }));
}

using Points = QList<QPoint>;

// A run is a row of points with the same x. It keeps up to four points in the order they came in;
// a point that fills two roles, such as first and highest, is kept once.
void TestStatsGeometry::thinnedLine_data()
{
    QTest::addColumn<Points>("line");
    QTest::addColumn<Points>("thinned");
    QTest::newRow("empty") << Points{} << Points{};
    QTest::newRow("one point") << Points{{3, 4}} << Points{{3, 4}};
    QTest::newRow("every x once") << Points{{0, 5}, {1, 9}, {2, 1}} << Points{{0, 5}, {1, 9}, {2, 1}};
    // y grows downwards: "highest" is the smallest y.
    QTest::newRow("run: first, highest, lowest, last")
        << Points{{0, 5}, {4, 6}, {4, 2}, {4, 7}, {4, 9}, {4, 4}, {4, 5}, {8, 1}}
        << Points{{0, 5}, {4, 6}, {4, 2}, {4, 9}, {4, 5}, {8, 1}};
    // Here 9 comes before 1, and the result must keep that order: sorting the extremes would draw
    // the strokes in a different sequence.
    QTest::newRow("run: lowest met before the highest")
        << Points{{4, 5}, {4, 9}, {4, 6}, {4, 1}, {4, 3}} << Points{{4, 5}, {4, 9}, {4, 1}, {4, 3}};
    // The first point is the highest and the last the lowest, so two points are left of four.
    QTest::newRow("run starting and ending on its extremes")
        << Points{{4, 1}, {4, 5}, {4, 6}, {4, 9}} << Points{{4, 1}, {4, 9}};
    QTest::newRow("run of equal points") << Points{{4, 5}, {4, 5}, {4, 5}} << Points{{4, 5}};
    // In the second run the doubled point (2, 3) is both first and highest, and (2, 7) both lowest
    // and last, so that run shrinks to two points.
    QTest::newRow("two runs") << Points{{1, 2}, {1, 8}, {1, 4}, {2, 3}, {2, 3}, {2, 7}}
                              << Points{{1, 2}, {1, 8}, {1, 4}, {2, 3}, {2, 7}};
}
void TestStatsGeometry::thinnedLine()
{
    QFETCH(Points, line);
    QFETCH(Points, thinned);
    QCOMPARE(pelko::stats::thinnedLine(line), thinned);
}

// Five thousand days over 600 pixels: at most four points a pixel column, and
// each column keeps its span and the points the line enters and leaves it by.
void TestStatsGeometry::thousandsOfDaysDrawFewPoints()
{
    QList<history::DayStat> days;
    // A fixed seed and unsigned arithmetic that wraps give the same days on every run. The rates
    // lie between 0.00 and 3.99.
    quint32 seed = 7;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 214013u + 2531011u;
        const double r = double((seed >> 16) % 400) / 100.0;
        // The best is half a hit above the median, and the accuracy runs from 80 to just under
        // 100, so all three lines jump about within their scales.
        days.append(day(QDate(2013, 1, 1).addDays(i), r, r + 0.5, 80 + r * 5));
    }
    const DayGraph g = calcDayGraph(days, 600, 200, metrics());
    for (const auto &[full, drawn] : {std::pair{&g.median, &g.medianLine}, std::pair{&g.best, &g.bestLine},
                                      std::pair{&g.accuracy, &g.accuracyLine}}) {
        QCOMPARE(full->size(), 5000);
        // x runs from 0 to 600, which is 601 columns, so at most 2404 of the 5000 points are
        // drawn.
        QVERIFY2(drawn->size() <= 4 * 601, qPrintable(QString::number(drawn->size())));
        QMap<int, Points> byX, drawnByX;
        for (const QPoint &p : *full)
            byX[p.x()].append(p);
        for (const QPoint &p : *drawn)
            drawnByX[p.x()].append(p);
        // Thinning may not lose a column: the same x values must appear before and after.
        QCOMPARE(drawnByX.keys(), byX.keys());
        for (auto it = byX.cbegin(); it != byX.cend(); ++it) {
            const Points &a = it.value(), &b = drawnByX.value(it.key());
            const auto ys = [](const Points &p) {
                QList<int> y;
                for (const QPoint &q : p)
                    y.append(q.y());
                return y;
            };
            QCOMPARE(b.first(), a.first());
            QCOMPARE(b.last(), a.last());
            const QList<int> ya = ys(a), yb = ys(b);
            // The lists differ in length, so the span is compared by its ends: the smallest y,
            // then the largest.
            QCOMPARE(*std::min_element(yb.cbegin(), yb.cend()), *std::min_element(ya.cbegin(), ya.cend()));
            QCOMPARE(*std::max_element(yb.cbegin(), yb.cend()), *std::max_element(ya.cbegin(), ya.cend()));
        }
    }
}

void TestStatsGeometry::captions()
{
    QCOMPARE(stats::typeCaption(1), QStringLiteral("ノーマル　タイプ"));
    QCOMPARE(stats::typeCaption(3), QStringLiteral("かな　タイプ"));
    QCOMPARE(stats::typeCaption(5), QStringLiteral("ローマ字　タイプ"));
    QCOMPARE(periodCaption(history::Period::Last7Days), QStringLiteral("過去7日"));
    QCOMPARE(keyShown(" "), QStringLiteral("空白"));
    QCOMPARE(medianText(-1), QStringLiteral("―"));
    // A whole number is shown without decimals and a half with one; -1 becomes a dash.
    QCOMPARE(medianText(250), QStringLiteral("250"));
    QCOMPARE(medianText(250.5), QStringLiteral("250.5"));
    history::KeyStat k;
    k.mixUps = {"d", " "};
    // Runs parallel to mixUps: the count at an index belongs to the key at the same index.
    k.mixUpCounts = {2, 1};
    QCOMPARE(mixUpText(k), QStringLiteral("d（2回）、空白（1回）"));
}

// Runs without a GUI application. That is enough because these parts work on plain rectangles and
// take their text widths from the fake metrics; a test that creates a widget cannot go in here.
QTEST_GUILESS_MAIN(TestStatsGeometry)
#include "tst_stats_geometry.moc"
