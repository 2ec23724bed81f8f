// The rules of the score sheet, the graph geometry and the mistype viewer's
// text, without any window.
#include "report_fixtures.h"

#include "drill/PelkoState.h"
#include "platform/paths.h"
#include "reports/graph_geometry.h"
#include "reports/misstype_text.h"
#include "reports/record_sheet.h"

#include <QTemporaryDir>
#include <QtTest>
#include <limits>

using namespace pelko;
using namespace pelko::graph;

namespace {

RecordList texts(const QList<double> &rates)
{
    RecordList l;
    for (double r : rates)
        l << formatLf(r);
    return l;
}

// Picks out the dotted lines whose two ends share a y, in the order they were added. Comparing the
// result with a list therefore checks the order of the scale lines as well as their places.
QList<int> horizontalYs(const Axes &a)
{
    QList<int> ys;
    for (const QLine &l : a.dotted)
        if (l.y1() == l.y2())
            ys << l.y1();
    return ys;
}

// The comparison adds 0 or 1 for each line. A line with both ends on one point is left out here,
// because horizontalYs already takes it as horizontal.
int verticalCount(const Axes &a)
{
    int n = 0;
    for (const QLine &l : a.dotted)
        n += l.x1() == l.x2() && l.y1() != l.y2();
    return n;
}

// The first label with this text wins, and nullptr means there is none. The pointer leads into
// a.labels, so the Axes must be a named variable that outlives its use; a temporary would be gone
// by the next statement.
const Label *labelText(const Axes &a, const QString &text)
{
    for (const Label &l : a.labels)
        if (l.text == text)
            return &l;
    return nullptr;
}

} // namespace

// Qt Test calls each private slot as a test of its own. A slot ending in _data fills a table, and
// the slot of the same name then runs once per row and reads its columns with QFETCH, so column
// names and types must agree in both. The class has no members, so no test depends on what another
// one left behind.
class TestReportRules : public QObject
{
    Q_OBJECT
private slots:
    // --- score sheet

    void averages_data()
    {
        QTest::addColumn<RecordList>("list");
        QTest::addColumn<QByteArray>("average");
        // No records give the short text "0.0", not "0.000000"; resetRecords leaves that same text
        // in the bests.
        QTest::newRow("none") << RecordList{} << QByteArray("0.0");
        QTest::newRow("two") << RecordList{"2.500000", "3.000000"} << QByteArray("2.750000");
        QTest::newRow("one") << RecordList{"1.234567"} << QByteArray("1.234567");
        // An unreadable entry adds 0 to the sum but still counts in the divisor: (0 + 2.0) / 2 =
        // 1.0.
        QTest::newRow("text counts as 0") << RecordList{"abc", "2.0"} << QByteArray("1.000000");
    }
    void averages()
    {
        QFETCH(RecordList, list);
        QFETCH(QByteArray, average);
        QCOMPARE(sheet::averageText(list), average);
    }

    // Each list gets 20 entries that start at its type times 100, so the list of type 2 holds 200
    // to 219. The three limits are applied to one state in turn, and each starts from what the one
    // before left.
    void limitCutsTheNewestEnd()
    {
        PelkoState s;
        for (int t = 1; t <= 4; ++t) {
            for (int i = 0; i < 20; ++i)
                s.pastList(t)->append(formatLf(t * 100 + i));
        }
        // applyLogLimit changes the state in place, so the list is copied before the first call.
        const RecordList oldRnd = s.m_RndLog;

        sheet::applyLogLimit(s, 30); // raising removes nothing
        QCOMPARE(s.m_MaxLogSize, 30);
        QCOMPARE(s.m_RndLog, oldRnd);

        sheet::applyLogLimit(s, 5);
        QCOMPARE(s.m_MaxLogSize, 5);
        for (int t = 1; t <= 4; ++t) {
            QCOMPARE(s.pastList(t)->size(), 5);
            QCOMPARE(s.pastList(t)->first(), formatLf(t * 100));     // oldest stays
            // With a limit of 5, type 2 keeps 200 to 204. What goes is the tail, where the newest
            // records are.
            QCOMPARE(s.pastList(t)->last(), formatLf(t * 100 + 4));
        }
        sheet::applyLogLimit(s, 0);
        for (int t = 1; t <= 4; ++t)
            QVERIFY(s.pastList(t)->isEmpty());
    }

    void logSizeEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("value");
        // The enum values travel as int, so the table needs no metatype for the enum and the test
        // can compare plain numbers.
        const int ok = int(sheet::LogSizeCheck::Ok), bad = int(sheet::LogSizeCheck::NotInteger),
                  range = int(sheet::LogSizeCheck::OutOfRange);
        QTest::newRow("20") << "20" << ok << 20;
        QTest::newRow("0") << "0" << ok << 0;
        QTest::newRow("1000 with spaces") << " 1000 " << ok << 1000;
        QTest::newRow("+7") << "+7" << ok << 7;
        // Together with the row for 1000 this fixes the upper end: 1000 is still accepted, 1001 is
        // the first value refused.
        QTest::newRow("1001") << "1001" << range << 0;
        QTest::newRow("-1") << "-1" << range << 0;
        // This number does not fit an int, yet the answer must be "out of range" and not "no
        // integer". A parser that takes a failed conversion for bad text would fail here.
        QTest::newRow("huge") << "99999999999999999999" << range << 0;
        QTest::newRow("empty") << "" << bad << 0;
        QTest::newRow("letters") << "abc" << bad << 0;
        QTest::newRow("trailing") << "12x" << bad << 0;
        QTest::newRow("exponent") << "1e3" << bad << 0;
        // These characters are decimal digits to Unicode, so a check by QChar::isDigit would let
        // them pass. They have to be refused.
        QTest::newRow("full-width digits") << "２０" << bad << 0;
        QTest::newRow("sign only") << "-" << bad << 0;
    }
    void logSizeEntry()
    {
        QFETCH(QString, text);
        QFETCH(int, check);
        QFETCH(int, value);
        // No row expects -42, so an accepted entry that fails to set v shows up in the comparison.
        int v = -42;
        const auto c = sheet::parseLogSize(text, v);
        QCOMPARE(int(c), check);
        // For a refused entry the value column is ignored; what matters there is that the user
        // gets some text to read.
        if (c == sheet::LogSizeCheck::Ok)
            QCOMPARE(v, value);
        else
            QVERIFY(!sheet::logSizeMessage(c).isEmpty());
    }

    void gatheringReadsTheLogsSafely()
    {
        QTemporaryDir dir;
        // The functions under test take a way to build paths instead of a folder. Passing this
        // lambda keeps all reading and deleting inside the temporary folder.
        auto pathOf = [&](const QString &name) { return dir.filePath(name); };
        // Type 1: three records, the second without mistypes.
        QVERIFY(reportfix::writeLogFile(pathOf("RndDetail.dat"),
                                        reportfix::log({1.0, 2.0, 3.0}, {"AB", "", "C"})));
        // Type 3: a damaged log (cut in its second record): the first record counts.
        QByteArray kana = records::writeLog(reportfix::log({1.5, 2.5}, {"\xB1\xB2", "\xDD"}));
        QVERIFY(reportfix::writeFile(pathOf("KanaDetail.dat"), kana.left(kana.size() - 40)));
        // Type 4: a file that is not a log at all.
        QVERIFY(reportfix::writeFile(pathOf("SuujiDetail.dat"), QByteArray("\xff\xff\xff\x7f", 4)));
        // Type 2: no file.

        PelkoState s;
        s.m_RndLog = texts({2.5, 3.0});
        s.m_BestRndStr = "3.000000";
        s.m_MaxLogSize = 20;
        sheet::SheetData d = sheet::gatherSheetData(s, pathOf);
        // The arrays are indexed by type minus 1, so [0] is type 1 and [2] is type 3. The mistypes
        // of the records are joined with nothing between them: "AB", "" and "C" give "ABC".
        QCOMPARE(d.missChars[0], QByteArray("ABC"));
        QCOMPARE(d.missChars[1], QByteArray());
        QCOMPARE(d.missChars[2], QByteArray("\xB1\xB2"));
        // A file that is no log gives the same empty text as a missing file.
        QCOMPARE(d.missChars[3], QByteArray());
        // The average comes from the list in the state, (2.5 + 3.0) / 2 = 2.75. The rates 1.0, 2.0
        // and 3.0 in the file would have given 2.0. Only the mistype texts are taken from the
        // files.
        QCOMPARE(d.averages[0], QByteArray("2.750000"));
        QCOMPARE(d.averages[1], QByteArray("0.0"));
        QCOMPARE(d.bests[0], QByteArray("3.000000"));
        QCOMPARE(d.bests[2], QByteArray("0.0"));

        // Only the first m_MaxLogSize records count.
        s.m_MaxLogSize = 1;
        QCOMPARE(sheet::gatherSheetData(s, pathOf).missChars[0], QByteArray("AB"));
        s.m_MaxLogSize = 0;
        QCOMPARE(sheet::gatherSheetData(s, pathOf).missChars[0], QByteArray());
    }

    void deletionRemovesTheLogsOnly()
    {
        QTemporaryDir dir;
        auto pathOf = [&](const QString &name) { return dir.filePath(name); };
        // Type 4 gets no file on purpose: a log that was never there must not be reported as a
        // failed deletion.
        for (int t = 1; t <= 3; ++t)
            QVERIFY(reportfix::writeLogFile(pathOf(logFileName(t)), reportfix::log({1.0})));
        QVERIFY(reportfix::writeFile(pathOf("Set.dat"), QByteArray(28, '\0')));
        // The result lists the paths that could not be deleted, so an empty list means success.
        QCOMPARE(sheet::deleteLogs(pathOf), QStringList());
        for (int t = 1; t <= 4; ++t)
            QVERIFY(!QFile::exists(pathOf(logFileName(t))));
        QVERIFY(QFile::exists(pathOf("Set.dat")));

        // A log that cannot be deleted (here a folder in its place) is named.
        QVERIFY(QDir(dir.path()).mkpath("KanaDetail.dat/inner"));
        QVERIFY(reportfix::writeLogFile(pathOf("RndDetail.dat"), reportfix::log({1.0})));
        const QStringList failed = sheet::deleteLogs(pathOf);
        QCOMPARE(failed, QStringList{pathOf("KanaDetail.dat")});
        // The failure for type 3 must not stop the deletion of the other logs.
        QVERIFY(!QFile::exists(pathOf("RndDetail.dat")));
        QVERIFY(sheet::deleteFailedText(failed).contains(QDir::toNativeSeparators(pathOf("KanaDetail.dat"))));

        PelkoState s;
        s.m_SuujiLog = texts({1.0});
        s.m_BestSuujiStr = "1.000000";
        s.m_BestSuuji = 1.0;
        s.m_MaxLogSize = 7;
        // The lists, best texts and best numbers go back to empty, "0.0" and 0.0. The limit is a
        // setting and not a record, so the 7 has to survive.
        sheet::resetRecords(s);
        for (int t = 1; t <= 4; ++t) {
            QVERIFY(s.pastList(t)->isEmpty());
            QCOMPARE(*s.bestStr(t), QByteArray("0.0"));
            QCOMPARE(*s.best(t), 0.0);
        }
        QCOMPARE(s.m_MaxLogSize, 7);
    }

    // --- rate graph

    void rateGraphWorkedFigures()
    {
        // One record of 2.4: e = 3, the point at x 0, y = h - h/3 * 2.4.
        RateGraph g = calcRateGraph({2.4}, 530, 345);
        QCOMPARE(int(g.result), int(RateResult::Ok));
        QCOMPARE(g.top, 3);
        // The height is about 69, from 345 - 115 * 2.4. The expected side repeats the formula
        // instead of writing 69, so both sides round and truncate alike.
        QCOMPARE(g.points, QList<QPoint>{QPoint(0, int(345 - 345.0 / 3 * 2.4))});
        // The parentheses around the braced list are needed: without them the preprocessor would
        // split it at its commas into further macro arguments.
        QCOMPARE(g.scale, (QList<int>{0, 115, 230, 345}));
        // QRect built from two points includes both corners, so the click box is 5 by 5 pixels
        // with the point in its middle.
        QCOMPARE(g.hitRects.first(), QRect(QPoint(-2, g.points[0].y() - 2), QPoint(2, g.points[0].y() + 2)));

        // 1.2, 3.0, 2.5 on 530 pixels: x 0, 265, 530; e = 3; 3.0 on the top edge.
        g = calcRateGraph({1.2, 3.0, 2.5}, 530, 345);
        // A highest rate that is already whole is not rounded up further: 3.0 gives 3, not 4.
        QCOMPARE(g.top, 3);
        QCOMPARE(g.xPos, (QList<int>{0, 265, 530}));
        QCOMPARE(g.points[1], QPoint(265, 0));

        // 0.5 and 1.7 on 345 pixels: e = 2, scale 0, 172, 345; labels 2.0 / 1.0 / 0.0.
        g = calcRateGraph({0.5, 1.7}, 530, 345);
        // The scale runs from the top edge down, so index 0 belongs to the highest value. The
        // middle line is 345 / 2 = 172.5, cut to 172.
        QCOMPARE(g.scale, (QList<int>{0, 172, 345}));
        const Axes a = rateAxes(g, 530, 345);
        QCOMPARE(horizontalYs(a), (QList<int>{0, 172, 345}));
        QCOMPARE(labelText(a, "2.0")->pos, QPoint(-25, -5));
        // Rate labels stand 5 pixels above their line: 172 - 5 = 167.
        QCOMPARE(labelText(a, "1.0")->pos, QPoint(-25, 167));
        QCOMPARE(labelText(a, "0.0")->pos, QPoint(-25, 340));
        QCOMPARE(labelText(a, "［／秒］")->pos, QPoint(-25, -20));
        QCOMPARE(verticalCount(a), 2); // one guide line per record
        // The guide line of the newest record comes last in the list, after the horizontal scale
        // lines.
        QCOMPARE(a.dotted.last(), QLine(530, 0, 530, 345));
    }

    void rateGraphWithoutData()
    {
        QCOMPARE(int(calcRateGraph({}, 530, 345).result), int(RateResult::NoData));
        // Records that are all 0.0 are told apart from having no records. Both draw no scale, but
        // the graph dialog reacts to them differently.
        const RateGraph zero = calcRateGraph({0.0, 0.0}, 530, 345);
        QCOMPARE(int(zero.result), int(RateResult::AllZero));
        QVERIFY(rateAxes(zero, 530, 345).dotted.isEmpty());
    }

    void rateScaleIsNeverThinned()
    {
        // 29.5 rounds up to 30, so 31 lines share 100 pixels, little more than 3 apart. Each value
        // keeps its line all the same, unlike in the key chart, where keyScaleStep leaves some
        // out.
        const RateGraph g = calcRateGraph({29.5}, 530, 100);
        QCOMPARE(g.top, 30);
        const Axes a = rateAxes(g, 530, 100);
        QCOMPARE(horizontalYs(a).size(), 31);
        QVERIFY(labelText(a, "30.0") && labelText(a, "0.0") && labelText(a, "17.0"));
    }

    void damagedRatesStayBounded()
    {
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The scale has one entry per whole number up to the top, so an absurd rate would ask for
        // an enormous list. The top is held at kMaxRate, and the point itself lands on the upper
        // edge.
        RateGraph g = calcRateGraph({1e300, 2.0}, 530, 345);
        QCOMPARE(g.top, int(kMaxRate));
        QCOMPARE(g.scale.size(), int(kMaxRate) + 1);
        QCOMPARE(g.points[0].y(), 0);
        g = calcRateGraph({inf, nan, -5.0, 1.5}, 530, 345);
        // Infinity, not-a-number and negative rates have no say in the top: only 1.5 counts and
        // rounds up to 2.
        QCOMPARE(g.top, 2);
        QCOMPARE(g.points[0].y(), 345); // not a number: drawn as 0.0
        QCOMPARE(g.points[2].y(), 345); // negative: 0.0
    }

    void timeArrowStandsUnderTheNewest_data()
    {
        QTest::addColumn<int>("newestX");
        QTest::addColumn<int>("left");
        // The arrow spans 75 pixels left of the newest record, but never past x 0.
        QTest::newRow("far right") << 530 << 455;
        QTest::newRow("just fits") << 75 << 0;
        QTest::newRow("one record, at 0") << 0 << 0;
        QTest::newRow("near the left") << 40 << 0;
    }
    void timeArrowStandsUnderTheNewest()
    {
        QFETCH(int, newestX);
        QFETCH(int, left);
        // The second argument is the plot height; the third is how far the middle of the text lies
        // below its upper edge. The caption starts 15 pixels below the plot, at 345 + 15 = 360,
        // and the shaft runs at 360 + 6 = 366.
        const TimeArrow t = timeArrow(newestX, 345, 6);
        QCOMPARE(t.caption.text, QString("ＮＥＷ"));
        QCOMPARE(t.caption.pos, QPoint(left + 45, 360));
        QCOMPARE(t.lines.size(), 3);
        // One unbroken shaft on the text's middle line, from the left end to the head's tip.
        const QLine shaft = t.lines[0];
        // For the newest record at 530 the shaft runs from 455 to 496 and the caption begins at
        // 500, which leaves a gap of 4 pixels.
        QCOMPARE(shaft, QLine(left, 366, left + 41, 366));
        // The remaining two lines are the strokes of the head. Both end in the tip and start to
        // its left, off the shaft.
        for (const QLine &stroke : t.lines.mid(1)) {
            QCOMPARE(stroke.p2(), shaft.p2());
            QVERIFY(stroke.x1() < shaft.x2() && stroke.y1() != shaft.y1());
        }
        QVERIFY(t.caption.pos.x() > shaft.x2());
    }

    void rateAxesCarryTheArrow()
    {
        const RateGraph g = calcRateGraph({1.0, 2.0}, 530, 345);
        // The last argument is handed on to timeArrow, and two records put the newest at the right
        // edge, x 530. The same call made directly must therefore give the same lines and caption.
        const Axes a = rateAxes(g, 530, 345, 7);
        const TimeArrow t = timeArrow(530, 345, 7);
        QCOMPARE(a.solid, t.lines);
        QCOMPARE(a.labels.last(), t.caption);
        QVERIFY(rateAxes(calcRateGraph({}, 530, 345), 530, 345).solid.isEmpty());
    }

    void hitTesting_data()
    {
        QTest::addColumn<QPoint>("p");
        QTest::addColumn<QList<int>>("hits");
        // Points at (100, 50) and (103, 50): their rectangles overlap on x 101..102.
        QTest::newRow("centre") << QPoint(100, 50) << QList<int>{0};
        QTest::newRow("left edge") << QPoint(98, 50) << QList<int>{0};
        QTest::newRow("corner") << QPoint(98, 48) << QList<int>{0};
        QTest::newRow("bottom edge") << QPoint(100, 52) << QList<int>{0};
        QTest::newRow("3 px above") << QPoint(100, 47) << QList<int>{};
        QTest::newRow("3 px below") << QPoint(100, 53) << QList<int>{};
        QTest::newRow("3 px left") << QPoint(97, 50) << QList<int>{};
        QTest::newRow("both, oldest first") << QPoint(102, 52) << QList<int>{0, 1};
        // Both corners of a rectangle belong to it, so x 105 still hits the second point, and 106
        // is the first miss.
        QTest::newRow("right edge of second") << QPoint(105, 48) << QList<int>{1};
        QTest::newRow("3 px right of second") << QPoint(106, 50) << QList<int>{};
    }
    void hitTesting()
    {
        QFETCH(QPoint, p);
        QFETCH(QList<int>, hits);
        // The results are indices into this list, so its order, oldest record first, is also the
        // order of the hits.
        const QList<QRect> rects{QRect(QPoint(98, 48), QPoint(102, 52)),
                                 QRect(QPoint(101, 48), QPoint(105, 52))};
        QCOMPARE(hitTest(rects, p), hits);
    }

    // --- key chart

    void keyCounting()
    {
        // The first argument is the drill type, which decides the key set: 26 letters for types 1
        // and 2, 46 kana for 3, ten digits for 4.
        KeyCounts k = countMissKeys(1, "ABA");
        QCOMPARE(k.counts.size(), 26);
        QCOMPARE(k.counts[0], 2);
        QCOMPARE(k.counts[1], 1);
        QCOMPARE(k.foreignBytes, 0);
        // The top is the largest count plus one, 2 + 1 = 3, so the tallest bar stays below the
        // upper edge.
        QCOMPARE(calcKeyGraph(k.counts, 532, 345).top, 3);

        // Spaces count nowhere and are no error; anything else foreign is counted once each.
        k = countMissKeys(2, "  Z a?\x82");
        QCOMPARE(k.counts[25], 1);
        // The three foreign bytes are "a", "?" and 0x82. Small letters are not folded into
        // capitals.
        QCOMPARE(k.foreignBytes, 3);

        // Kana: ｱ 0 … ﾜ 43, ｦ 44, ﾝ 45; ｧ (0xA7) and ﾞ are foreign.
        k = countMissKeys(3, "\xB1\xDC\xA6\xDD\xDD\xA7\xDE");
        QCOMPARE(k.counts.size(), 46);
        QCOMPARE(k.counts[0], 1);
        QCOMPARE(k.counts[43], 1);
        // ｦ is 0xA6 and lies before ｱ at 0xB1, so subtracting 0xB1 gives the index for ｱ to ﾜ
        // (0xDC - 0xB1 = 43) but not for ｦ, which has its own place behind them.
        QCOMPARE(k.counts[44], 1);
        QCOMPARE(k.counts[45], 2);
        QCOMPARE(k.foreignBytes, 2);
        QCOMPARE(keySet(3).size(), 46);
        // keyIndex must undo keySet. The cast matters because char may be signed, and a kana byte
        // above 0x7F would then arrive as a negative number.
        QCOMPARE(keyIndex(3, (unsigned char)keySet(3)[44]), 44);

        k = countMissKeys(4, "0919 ");
        QCOMPARE(k.counts.size(), 10);
        QCOMPARE(k.counts[9], 2);
        QCOMPARE(k.foreignBytes, 1); // digit drills have no spaces
    }

    void keyChartOfSpacesOnly()
    {
        const KeyCounts k = countMissKeys(1, "     ");
        const KeyGraph g = calcKeyGraph(k.counts, 532, 345);
        // With all counts 0 the top is still 0 + 1 = 1, so the scale has two lines and there is no
        // division by zero.
        QCOMPARE(g.top, 1);
        QCOMPARE(g.scale, (QList<int>{0, 345}));
        for (const QPoint &p : g.points)
            QCOMPARE(p.y(), 345); // no bar
        const Axes a = keyAxes(g, 1, 532, 345);
        // Count labels stand 7 pixels above their line: 345 - 7 = 338, and 0 - 7 = -7 for the
        // upper one.
        QCOMPARE(labelText(a, "0")->pos, QPoint(-25, 338));
        QCOMPARE(labelText(a, "1")->pos, QPoint(-25, -7));
        QCOMPARE(labelText(a, "［回］")->pos, QPoint(-25, -25));
        QCOMPARE(labelText(a, "A")->pos, QPoint(-5, 355));
        QCOMPARE(labelText(a, "Z")->pos, QPoint(532 - 5, 355));
        // 26 bars leave 25 gaps over 532 pixels, 21.28 each. B is at 21 after truncation, and its
        // label starts 5 to the left, at 16.
        QCOMPARE(labelText(a, "B")->pos, QPoint(int(532.0 / 25) - 5, 355));
        QCOMPARE(verticalCount(a), 25); // none for the last bar
    }

    void keyScaleThinning_data()
    {
        QTest::addColumn<int>("largest");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("lineValues");  // values at the scale lines
        QTest::addColumn<QList<int>>("labelValues");
        // Counts up or down depending on the sign of the step, both ends included when the step
        // meets them. A step of 0 would not end.
        auto range = [](int from, int to, int step) {
            QList<int> v;
            for (int k = from; step > 0 ? k <= to : k >= to; k += step)
                v << k;
            return v;
        };
        // Height 345: d = 23 values fit.
        QTest::newRow("20: M 21, all") << 20 << 1 << range(21, 0, -1) << range(0, 21, 1);
        // The steps agree with M divided by 23 in whole numbers, and never less than 1: 31 / 23 =
        // 1, 50 / 23 = 2, 100 / 23 = 4.
        QTest::newRow("30: M 31, step 1") << 30 << 1 << range(31, 0, -1) << range(0, 31, 1);
        QTest::newRow("49: M 50, step 2") << 49 << 2 << range(50, 0, -2) << range(0, 50, 2);
        // With an odd M the lines and the labels part company. Lines are counted down from the
        // top, 51, 49 and so on to 1, while labels are counted up from 0, so they run 0, 2 and on
        // to 50.
        QTest::newRow("50: M 51, step 2") << 50 << 2 << range(51, 1, -2) << range(0, 50, 2);
        QTest::newRow("99: M 100, step 4") << 99 << 4 << range(100, 0, -4) << range(0, 100, 4);
    }
    void keyScaleThinning()
    {
        QFETCH(int, largest);
        QFETCH(int, step);
        QFETCH(QList<int>, lineValues);
        QFETCH(QList<int>, labelValues);
        QList<int> counts(26, 0);
        // One key with mistypes is enough, since the scale depends on the largest count alone.
        counts[3] = largest;
        const KeyGraph g = calcKeyGraph(counts, 532, 345);
        QCOMPARE(g.top, largest + 1);
        QCOMPARE(keyScaleStep(g.top, 345), step);
        const Axes a = keyAxes(g, 1, 532, 345);
        // The y of value v is scale[M - v].
        QList<int> lineYs, labels;
        for (int v : lineValues)
            lineYs << g.scale[g.top - v];
        QCOMPARE(horizontalYs(a), lineYs);
        for (int v : labelValues) {
            const Label *l = labelText(a, QString::number(v));
            QVERIFY2(l, qPrintable(QString::number(v)));
            QCOMPARE(l->pos, QPoint(-25, g.scale[g.top - v] - 7));
        }
        // Counts the labels in the scale's column that read as a number, so one label too many is
        // noticed too. The letters under the bars fail toInt and stay out.
        int numeric = 0;
        for (const Label &l : a.labels) {
            bool ok = false;
            l.text.toInt(&ok);
            numeric += ok && l.pos.x() == -25;
        }
        QCOMPARE(numeric, labelValues.size());
    }

    void keyChartOfDigits()
    {
        const KeyGraph g = calcKeyGraph(countMissKeys(4, "123").counts, 532, 345);
        const Axes a = keyAxes(g, 4, 532, 345);
        QCOMPARE(verticalCount(a), 9);
        // The key names are the last labels added, so the ten digits are found by counting back
        // from the end. A search by text could meet the count labels, which are digits as well.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(a.labels[a.labels.size() - 10 + i].text, QString::number(i));
        // Bar 1 of 10 counts 1 of M = 2: x = trunc(532 / 9), y = trunc(345 - 172.5).
        QCOMPARE(g.points[1], QPoint(59, 172));
    }

    void kanaLabelsAreTheHalfWidthKana()
    {
        const KeyGraph g = calcKeyGraph(QList<int>(46, 0), 532, 345);
        const Axes a = keyAxes(g, 3, 532, 345);
        // The key labels are the last 46. They must be Unicode kana, although the key set itself
        // is held in single bytes.
        QCOMPARE(a.labels[a.labels.size() - 46].text, QString("ｱ"));
        QCOMPARE(a.labels[a.labels.size() - 2].text, QString("ｦ"));
        QCOMPARE(a.labels.last().text, QString("ﾝ"));
    }

    // --- captions, the viewer's text and its paging

    void captions()
    {
        QCOMPARE(graphCaption("taro", 3, 20), QString("taro---グラフ(かな)―――全20件"));
        QCOMPARE(graphCaption("u", 1, 0), QString("u---グラフ(ランダム)―――全0件"));
        QCOMPARE(titleText(2, 5), QString("グラフ(ワード)―――全5件"));
        QCOMPARE(titleText(4, 1), QString("グラフ(数字)―――全1件"));
        // The index counts from 0 and the caption from 1, so index 3 is shown as the fourth
        // record.
        QCOMPARE(misstype::caption("user1", 12, 3), QString("ミスタイプ詳細―――user1---全12件中4件"));
        QCOMPARE(misstype::caption("user1", 12, 4), QString("ミスタイプ詳細―――user1---全12件中5件"));
        // The bars are U+2015 (cp932 0x815C).
        QCOMPARE(toSjis(titlePrefix(3)).right(6), QByteArray("\x81\x5C\x81\x5C\x81\x5C"));
        // The seven characters before the bars take two bytes each in Shift-JIS, so the bars start
        // at byte 14.
        QCOMPARE(toSjis(misstype::caption("a", 1, 0)).mid(14, 6), QByteArray("\x81\x5C\x81\x5C\x81\x5C"));
    }

    void viewerText()
    {
        const records::LogFile f = reportfix::log({2.5, 3.25}, {"AB", ""});
        using misstype::LogState;
        // "AB" gives one line per mistyped key, numbered from 0, below the line with the rate.
        // Each line ends in CR LF, the last one included.
        QCOMPARE(misstype::recordText(f.pastList, f.records, 0, LogState::Read),
                 QString("2.500000[Ｈｉｔ／秒]\r\n"
                         "0番目の”A”の時に”?”を押しました。\r\n"
                         "1番目の”B”の時に”?”を押しました。\r\n"));
        QCOMPARE(misstype::recordText(f.pastList, f.records, 1, LogState::Read),
                 QString("3.250000[Ｈｉｔ／秒]\r\n間違いはありませんでした。\r\n"));

        // The log was deleted meanwhile: nothing read, the index names nothing.
        QCOMPARE(misstype::recordText({}, {}, 1, LogState::Absent),
                 misstype::missingRateLine() + "\r\n" + misstype::missingRecordLine() + "\r\n"
                     + misstype::absentLogLine() + "\r\n");
        // A damaged log that held the list entry but not the record.
        const QString partial = misstype::recordText(f.pastList, f.records.mid(0, 1), 1, LogState::Damaged);
        QVERIFY(partial.startsWith("3.250000[Ｈｉｔ／秒]\r\n" + misstype::missingRecordLine()));
        QVERIFY(partial.endsWith(misstype::damagedLogLine() + "\r\n"));
        // A record too short to hold mistype lines shows only its rate.
        QCOMPARE(misstype::recordText({"1.0"}, {{"START"}}, 0, LogState::Read), QString("1.0[Ｈｉｔ／秒]\r\n"));
        // An index of -1 must not reach into the lists. It gives two lines, where index 0 with the
        // same data gives one.
        QCOMPARE(misstype::recordText({"1.0"}, {{"START"}}, -1, LogState::Read).count("\r\n"), 2);
    }

    void pagingRule_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("prev");
        QTest::addColumn<bool>("next");
        QTest::newRow("single") << 0 << 1 << false << false;
        QTest::newRow("oldest") << 0 << 12 << false << true;
        QTest::newRow("second") << 1 << 12 << true << true;
        QTest::newRow("middle") << 3 << 12 << true << true;
        QTest::newRow("newest") << 11 << 12 << true << false;
    }
    void pagingRule()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(bool, prev);
        QFETCH(bool, next);
        // Going back needs an index above 0; going on needs index + 1 to be below the count. With
        // a single record neither holds.
        QCOMPARE(misstype::pagerButtons(index, count), (misstype::Pager{prev, next}));
    }
};

// Starts the tests on a QCoreApplication, so they run without a display, and nothing in this class
// may create a widget. The .moc file has to be included below because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReportRules)
#include "tst_report_rules.moc"
