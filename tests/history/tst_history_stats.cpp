// Statistics over a hand-worked fixture, the keystroke text the store keeps, and
// the export and import formats.
#include "drill/romaji_course.h"
#include "history/course_progress.h"
#include "history/drill_pack.h"
#include "history/drill_recorder.h"
#include "history/history_export.h"
#include "history/history_stats.h"
#include "history/key_figures.h"
#include "history/keystroke_codec.h"
#include "history/weak_key_stats.h"
#include "history_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTest>
#include <QTimeZone>
#include <cmath>
#include <cstring>
#include <limits>

using namespace pelko::history;
using namespace history_fixture;

namespace {

// RFC 4180 reader for checking what the export wrote.
QList<QStringList> parseCsv(const QByteArray &bytes)
{
    // One pass with a single state, inside or outside quotes. Outside, a comma ends a field and CR
    // LF ends a row; a CR or LF on its own is kept as field text, so a writer that ended rows with
    // a bare LF would give one long row and fail the size checks.
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one quote character, and the extra ++i
                // steps over its second half. A single quote closes the quoted part: """" reads as
                // one quote.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            row.append(field);
            field.clear();
            rows.append(row);
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Takes a last row that has no CR LF after it. When the text ends in CR LF both are empty
    // here, so no empty row is added.
    if (!field.isEmpty() || !row.isEmpty()) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

// Returns a pointer into the caller's list, so the list must outlive it. A key that is not in the
// table gives nullptr; the tests dereference the result straight away for keys they know to be
// there.
const KeyStat *find(const QList<KeyStat> &table, const QString &key)
{
    for (const KeyStat &k : table)
        if (k.key == key)
            return &k;
    return nullptr;
}

// A drill whose keys need quoting or escaping everywhere.
DrillRow awkwardDrill()
{
    // Three seconds with 2 hits and 3 misses, which matches the five keystrokes below; the rate is
    // 2 / 3 cut to fifteen digits, so the exports must keep every digit for it to come back equal.
    DrillRow d = drill("2026-12-20T09:42:44.123Z", 3, 2, 3, 0.666666666666666, {});
    d.type = 5;
    d.blindMaster = true;
    d.weakKeys = true;
    d.timeLevel = 4;
    d.courseStage = 7;
    // Each row is position, asked, display, typed and milliseconds. Between them they hold the CSV
    // separator and quote, a space, a backslash, a newline, a backspace control character, a text
    // of several letters, and kana both full and half width.
    d.keys = {
        {0, QStringLiteral(","), QStringLiteral(","), QStringLiteral("\""), 10},
        {1, QStringLiteral(" "), QStringLiteral("_"), QStringLiteral(" "), 20},
        {2, QStringLiteral("kya"), QStringLiteral("きゃ"), QStringLiteral("kyu"), 35},
        {3, QString(QChar(0xFF76)), QString(QChar(0xFF76)), QString(QChar(8)), 50},
        {4, QStringLiteral("\\"), QStringLiteral("\\"), QStringLiteral("\n"), 61},
    };
    return d;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name. Q_OBJECT in a .cpp file needs the .moc include at the end.
class TestHistoryStats : public QObject
{
    Q_OBJECT

private slots:
    void median_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("expected");
        // An empty list has no middle; the rule is that it gives 0 and not NaN or a read out of
        // range.
        QTest::newRow("empty") << QList<double>{} << 0.0;
        QTest::newRow("one") << QList<double>{7} << 7.0;
        QTest::newRow("odd, unsorted") << QList<double>{9, 1, 5} << 5.0;
        // Sorted this is 100, 200, 300, 400, and the two middle values average to 250. Without
        // sorting the middle pair would be 100 and 300, giving 200.
        QTest::newRow("even, unsorted") << QList<double>{400, 100, 300, 200} << 250.0;
        QTest::newRow("even with repeats") << QList<double>{3, 1, 3, 1} << 2.0;
    }
    void median()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, expected);
        // The qualified name is needed because inside the class the plain name median means this
        // test slot.
        QCOMPARE(pelko::history::median(values), expected);
    }

    void summaryOfTheFixture()
    {
        // Accuracy is pooled over all the keys, 9 hits of 9 + 3 = 12, which is 75 %.
        const Summary s = summarize(threeDrills());
        QCOMPARE(s.drills, 3);
        QCOMPARE(s.keys, 12);
        QCOMPARE(s.hits, 9);
        QCOMPARE(s.misses, 3);
        QCOMPARE(s.accuracyPercent, 75.0);
        // keys per minute: A 4*60/10 = 24, B 4*60/5 = 48, C 4*60/20 = 12.
        QCOMPARE(s.last.keysPerMinute, 12.0);
        // "last" is the final drill of the list, C, and not an average.
        QCOMPARE(s.last.hitsPerSecond, 0.2);
        // Mean of the three drills' own figures, (24 + 48 + 12) / 3 = 28. With fewer than ten
        // drills the mean is over those there are.
        QCOMPARE(s.averageLast10.keysPerMinute, 28.0);
        // The mean of 0.3, 0.4 and 0.2 passes through binary rounding, so it is compared with a
        // relative tolerance.
        QVERIFY(qFuzzyCompare(s.averageLast10.hitsPerSecond, 0.3));
        QCOMPARE(s.best.keysPerMinute, 48.0);
        QCOMPARE(s.best.hitsPerSecond, 0.4);
    }

    void summaryAveragesOnlyTheLastTen()
    {
        // Twelve drills with rates 1 to 12 and one shared start time, so which ones are the last
        // ten can be told from the list order alone. The first two, rates 1 and 2, must drop out.
        QList<DrillRow> drills;
        for (int i = 1; i <= 12; ++i)
            drills.append(drill("2026-12-18T10:00:00Z", 60, i, 0, double(i), {}));
        const Summary s = summarize(drills);
        QCOMPARE(s.averageLast10.hitsPerSecond, 7.5); // mean of 3..12
        QCOMPARE(s.best.hitsPerSecond, 12.0);
        // With no drills every divisor is zero; the figures must stay 0 instead of turning into
        // NaN.
        const Summary none = summarize({});
        QCOMPARE(none.drills, 0);
        QCOMPARE(none.accuracyPercent, 0.0);
        QCOMPARE(none.last.hitsPerSecond, 0.0);
    }

    void keyTableOfTheFixture()
    {
        // The table comes sorted by key text in code point order: space (U+0020), a, s, then the
        // half-width kana U+FF71.
        const QList<KeyStat> t = keyTable(threeDrills());
        QStringList keys;
        for (const KeyStat &k : t)
            keys << k.key;
        QCOMPARE(keys, (QStringList{QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("s"), QString(QChar(0xFF71))}));

        // 1 miss in 5 is 20 %. The four hits sorted are 100, 200, 300 and 400 ms, so the median is
        // the mean of 200 and 300. The time of the missed keystroke does not enter it.
        const KeyStat *a = find(t, QStringLiteral("a"));
        QCOMPARE(a->asked, 5);
        QCOMPARE(a->misses, 1);
        QCOMPARE(a->errorRatePercent, 20.0);
        QCOMPARE(a->medianMs, 250.0); // hits after 400, 300, 100, 200 ms
        QCOMPARE(a->mixUps, QStringList{QStringLiteral("s")});
        QCOMPARE(a->mixUpCounts, QList<int>{1});

        // 3 misses in 5 is 60 %, and the median is (100 + 500) / 2 from the two hits. Mix-ups come
        // most frequent first, d twice before a once, although a sorts first by text; mixUpCounts
        // runs parallel to mixUps.
        const KeyStat *s = find(t, QStringLiteral("s"));
        QCOMPARE(s->asked, 5);
        QCOMPARE(s->misses, 3);
        QCOMPARE(s->errorRatePercent, 60.0);
        QCOMPARE(s->medianMs, 300.0); // hits after 500 and 100 ms
        QCOMPARE(s->mixUps, (QStringList{QStringLiteral("d"), QStringLiteral("a")}));
        QCOMPARE(s->mixUpCounts, (QList<int>{2, 1}));

        const KeyStat *space = find(t, QStringLiteral(" "));
        QCOMPARE(space->medianMs, 500.0);
        QVERIFY(space->mixUps.isEmpty());
        QCOMPARE(find(t, QString(QChar(0xFF71)))->medianMs, 700.0);
    }

    void keyNeverHitHasNoTime()
    {
        // The same key is asked three times and answered wrongly each time, by a different key
        // each time.
        const QList<KeyStat> t = keyTable({drill("2026-12-18T10:00:00Z", 1, 0, 3, 0,
            {key(0, "q", "w", 100), key(1, "q", "e", 200), key(2, "q", "r", 300)})});
        QCOMPARE(t.size(), 1);
        // -1 marks a key without a single hit. It can't be 0, which would read as a very fast key,
        // so code that sorts or averages times has to leave negative values out.
        QCOMPARE(t.first().medianMs, -1.0);
        QCOMPARE(t.first().errorRatePercent, 100.0);
        // Three mix-ups of one each: the first two by key text.
        QCOMPARE(t.first().mixUps, (QStringList{QStringLiteral("e"), QStringLiteral("r")}));
    }

    void daysInUtcAndInTokyo()
    {
        const QList<DrillRow> drills = threeDrills();
        // Drills A and B start on the 18th in UTC. Their rates 0.3 and 0.4 have the median 0.35,
        // and their 5 hits in 8 keys make 62.5 %.
        const QList<DayStat> utcDays = dailyProgress(drills, QTimeZone::utc());
        QCOMPARE(utcDays.size(), 2);
        QCOMPARE(utcDays[0].date, QDate(2026, 12, 18));
        QCOMPARE(utcDays[0].drills, 2);
        QCOMPARE(utcDays[0].medianRate, 0.35);
        QCOMPARE(utcDays[0].bestRate, 0.4);
        QCOMPARE(utcDays[0].accuracyPercent, 62.5);
        // These are positions in the list handed in, not drill ids, so they hold only as long as
        // that list keeps its order.
        QCOMPARE(utcDays[0].drillIndexes, (QList<int>{0, 1}));
        QCOMPARE(utcDays[1].date, QDate(2026, 12, 19));
        QCOMPARE(utcDays[1].drillIndexes, QList<int>{2});
        QCOMPARE(utcDays[1].accuracyPercent, 100.0);

        // At +9 hours drill B (23:30 UTC) falls on the next morning.
        const QList<DayStat> tokyo = dailyProgress(drills, QTimeZone("Asia/Tokyo"));
        QCOMPARE(tokyo.size(), 2);
        QCOMPARE(tokyo[0].date, QDate(2026, 12, 18));
        QCOMPARE(tokyo[0].drillIndexes, QList<int>{0});
        QCOMPARE(tokyo[1].date, QDate(2026, 12, 19));
        QCOMPARE(tokyo[1].drillIndexes, (QList<int>{1, 2}));
        // Now B and C share the day: the median of 0.4 and 0.2 is 0.3, and 6 hits in 8 keys make
        // 75 %.
        QVERIFY(qFuzzyCompare(tokyo[1].medianRate, 0.3));
        QCOMPARE(tokyo[1].bestRate, 0.4);
        QCOMPARE(tokyo[1].accuracyPercent, 75.0);
    }

    void daysAcrossADaylightSavingChange()
    {
        // New York leaves summer time (UTC-4) for winter time (UTC-5) at 06:00 UTC
        // on 2026-11-01; each drill falls on the local day of its own offset.
        QList<DrillRow> drills = {drill("2026-11-01T03:30:00Z", 60, 1, 0, 1, {}),  // Oct 31, 23:30 EDT
                                  drill("2026-11-01T04:30:00Z", 60, 1, 0, 1, {}),  // Nov 1, 00:30 EDT
                                  drill("2026-11-02T04:30:00Z", 60, 1, 0, 1, {})}; // Nov 1, 23:30 EST
        // The third drill decides this test. With the summer offset kept, 04:30 UTC would be 00:30
        // on 2 November and there would be three days; with the winter offset it is still 1
        // November.
        const QList<DayStat> days = dailyProgress(drills, QTimeZone("America/New_York"));
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].date, QDate(2026, 10, 31));
        QCOMPARE(days[1].date, QDate(2026, 11, 1));
        QCOMPARE(days[1].drills, 2);
    }

    // Each drill's day is its start's date in the zone, through every change of
    // offset: summer time, changes at local midnight, half-hour and 45-minute
    // offsets, a day a zone skipped; the drills in any order.
    void daysFollowTheZonesCalendar_data()
    {
        QTest::addColumn<QByteArray>("zone");
#ifdef Q_OS_WIN
        const char *nepal = "Asia/Katmandu"; // the only name Qt's table of Windows zones has for it
#else
        const char *nepal = "Asia/Kathmandu";
#endif
        // UTC and Tokyo have no change of offset in the tested years, so they rest on the regular
        // grid of starts. Sao Paulo changed its clocks at local midnight, Lord Howe shifts by half
        // an hour, Nepal is 45 minutes off the hour, and Apia skipped 30 December 2011.
        for (const char *z : {"UTC", "Asia/Tokyo", "America/New_York", "Europe/Berlin", "America/Sao_Paulo",
                              "Australia/Lord_Howe", nepal, "Pacific/Apia", "America/St_Johns"})
            QTest::newRow(z) << QByteArray(z);
    }
    void daysFollowTheZonesCalendar()
    {
        QFETCH(QByteArray, zone);
        const QTimeZone z(zone);
        // Stops here if the machine's time zone data lacks the zone, before wrong dates could be
        // blamed on dailyProgress.
        QVERIFY(z.isValid());
        const qint64 from = utc("2010-01-01T00:00:00Z"), to = utc("2027-06-01T00:00:00Z");
        QList<qint64> starts;
        // Around each change of offset, starts are placed one millisecond either side of it, at
        // the change itself, and near half an hour, an hour and a day away, where a wrong offset
        // or a wrong day border would move a drill to another date.
        for (const QTimeZone::OffsetData &t : z.transitions(utcOf(from), utcOf(to)))
            for (qint64 step : {-3600001LL, -1LL, 0LL, 1LL, 1799999LL, 1800000LL, 3600000LL, 86399999LL})
                starts.append(t.atUtc.toMSecsSinceEpoch() + step);
        // A grid through the whole range, one start every 10 h 13 min. 613 has no common factor
        // with the 1440 minutes of a day, so the time of day shifts at each step until every
        // minute has been used, and each full day gets at least two starts.
        for (qint64 t = from; t < to; t += 613 * 60000LL)
            starts.append(t);
        // The grid and the neighbourhoods of the changes can give the same instant twice.
        // std::unique drops equal neighbours only, so the sort has to come first; it also makes
        // the reversed list below a true newest-first order.
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        QList<DrillRow> drills;
        for (qsizetype i = 0; i < starts.size(); ++i) {
            // The figures repeat with periods 9, 4 and 17, so days get varied mixtures, and where
            // i is a multiple of 36 a drill has neither hits nor misses. Rates are whole quarters,
            // which a double holds exactly.
            DrillRow d = drill("2026-01-01T00:00:00Z", 60, int(i % 9), int(i % 4), double(i % 17) / 4, {});
            // Only the start is set to the tested instant; the end stays where drill() put it, so
            // a day taken from the end time would fail.
            d.startedMs = starts[i];
            drills.append(d);
        }
        // The same drills newest first. dailyProgress must still give its days in ascending order.
        QList<DrillRow> backwards(drills.crbegin(), drills.crend());
        for (const QList<DrillRow> *input : {&drills, &backwards}) {
            // The expected days are worked out slowly, one QDateTime conversion for each drill.
            // The QMap keeps the dates ascending, and appending in input order keeps each day's
            // indexes ascending for both lists.
            QMap<QDate, QList<int>> want;
            for (qsizetype i = 0; i < input->size(); ++i)
                want[QDateTime::fromMSecsSinceEpoch(input->at(i).startedMs, z).date()].append(int(i));
            const QList<DayStat> days = dailyProgress(*input, z);
            // QCOMPARE leaves the function when it fails, so days.at(n) below stays in range.
            QCOMPARE(days.size(), want.size());
            qsizetype n = 0;
            for (auto it = want.cbegin(); it != want.cend(); ++it, ++n) {
                const DayStat &got = days.at(n);
                QCOMPARE(got.date, it.key());
                QCOMPARE(got.drillIndexes, it.value());
                QList<double> rates;
                double best = 0;
                qint64 hits = 0, keys = 0;
                for (int i : it.value()) {
                    rates.append(input->at(i).rate);
                    best = std::max(best, input->at(i).rate);
                    hits += input->at(i).hits;
                    keys += input->at(i).keyCount();
                }
                // The day's figures are recomputed from its own drills: the median and maximum of
                // the rates, and an accuracy pooled over keys. A day whose drills hold no keys has
                // accuracy 0, not NaN.
                QCOMPARE(got.drills, int(it.value().size()));
                QCOMPARE(got.medianRate, pelko::history::median(rates));
                QCOMPARE(got.bestRate, best);
                QCOMPARE(got.accuracyPercent, keys > 0 ? double(hits) * 100.0 / double(keys) : 0.0);
            }
        }
    }

    void weakKeyFiguresCoverThirtyDays()
    {
        // Thirty days before 2027-01-18 08:00 is drill C's start exactly: only C counts.
        const QList<KeyStat> t = weakKeyFigures(threeDrills(), utc("2027-01-18T08:00:00Z"));
        // The lower bound belongs to the window: if it did not, the table would be empty. Drill B,
        // 8.5 hours earlier, is already out.
        QCOMPARE(t.size(), 3);
        const KeyStat *a = find(t, QStringLiteral("a"));
        QCOMPARE(a->asked, 2);
        QCOMPARE(a->misses, 0);
        // Drill C's two hits on a took 100 and 200 ms; over all three drills the median was 250.
        QCOMPARE(a->medianMs, 150.0);
        // The space key was asked in the earlier drills only, so it has no row at all, not a row
        // of zeros.
        QCOMPARE(find(t, QStringLiteral(" ")), nullptr);
    }

    void courseProgressFollowsTheCourseDrills()
    {
        // Builds a drill that counts for the course: type 5 together with a stage number. The
        // plain drill in the list below keeps what drill() gives it and must be ignored.
        auto courseDrill = [](const char *started, int stage, int hits, int misses, double rate) {
            DrillRow d = drill(started, 60, hits, misses, rate, {});
            d.type = 5;
            d.courseStage = stage;
            return d;
        };
        // Without any drills stage 1 is already open, so a new user has somewhere to begin.
        QCOMPARE(courseProgress({}).reached, 1);
        // Taken from the course table, so the drills below stay just under or over the target if
        // that target is changed. The first drill's fixed 1.0 needs the target of stage 1 to be no
        // higher than that.
        const double t2 = pelko::course::stageAt(2)->target;
        const QList<DrillRow> drills{
            courseDrill("2026-12-18T10:00:00Z", 1, 95, 5, 1.0),     // 95 % at 1.0: stage 1 passed
            courseDrill("2026-12-18T10:05:00Z", 2, 100, 2, t2 - 0.5), // 98 %, slow
            courseDrill("2026-12-18T10:10:00Z", 2, 96, 4, t2 - 0.1), // 96 %, too slow
            courseDrill("2026-12-18T10:15:00Z", 2, 90, 10, t2 + 2), // fastest, 90 %
            drill("2026-12-18T10:20:00Z", 60, 300, 0, 5.0, {}),    // no course drill
            courseDrill("2026-12-18T10:25:00Z", 99, 300, 0, 9.0),  // no such stage
        };
        // Passing takes speed and accuracy in the same drill. 95 % is enough and 90 % is not; at
        // stage 2 two drills are accurate but slow and one is fast but inaccurate, so the stage
        // stays unpassed.
        CourseProgress p = courseProgress(drills);
        QCOMPARE(p.stages.size(), pelko::course::stageCount());
        QCOMPARE(p.reached, 2);
        // Passing stage 1 opens stage 2 and no more. Stages count from 1, so 0 is never unlocked.
        QVERIFY(p.unlocked(1) && p.unlocked(2) && !p.unlocked(3) && !p.unlocked(0));
        QVERIFY(p.stage(1)->passed);
        QVERIFY(!p.stage(2)->passed);
        // The type without a stage and the unknown stage 99 are not counted, neither here nor in
        // stage 3 below.
        QCOMPARE(p.stage(2)->drills, 3);
        // Best figures each on its own: the rate of the 90 % drill, the accuracy of the 98 % one.
        QCOMPARE(p.stage(2)->bestRate, t2 + 2);
        // bestAccuracy is a fraction from 0 to 1, unlike the accuracyPercent of the summaries: 100
        // hits of 102 keys is about 0.98.
        QCOMPARE(p.stage(2)->bestAccuracy, 100.0 / 102.0);
        QCOMPARE(p.stage(3)->drills, 0);
        // Passing the last stage opens no stage beyond the course.
        const int last = pelko::course::stageCount();
        // This list holds one drill of the last stage and nothing for the earlier ones, and the
        // last stage still counts as reached: a passed stage carries the earlier ones with it.
        p = courseProgress({courseDrill("2026-12-19T10:00:00Z", last, 100, 0, 9.0)});
        QCOMPARE(p.reached, last);
        QVERIFY(p.stage(last)->passed);
    }

    void weakestKeysAreTheHighestErrorRates()
    {
        // Builds just the fields the ranking needs, with the error rate worked out from the
        // counts; asked must not be 0.
        auto stat = [](const char *key, int asked, int misses) {
            KeyStat k;
            k.key = QString::fromLatin1(key);
            k.asked = asked;
            k.misses = misses;
            k.errorRatePercent = 100.0 * misses / asked;
            return k;
        };
        // Sorted by key text as keyTable gives them; "q" and "z" tie at 20 %, "z" asked more.
        const QList<KeyStat> figures{stat("a", 50, 1), stat("k", 10, 5), stat("n", 40, 0), stat("q", 5, 1),
                                     stat("s", 20, 2), stat("z", 10, 2)};
        // Without a count the call returns three keys. The rates are k 50 %, z and q 20 %, s 10 %
        // and a 2 %, so s just misses the list; z goes before q on the larger number of times
        // asked, against the order of the text.
        const QList<KeyStat> top = weakestKeys(figures);
        QStringList keys;
        for (const KeyStat &k : top)
            keys << k.key;
        QCOMPARE(keys, (QStringList{"k", "z", "q"}));
        QCOMPARE(top.first().errorRatePercent, 50.0);
        // Fewer missed keys than asked for: only those; never-missed keys are no weakness.
        QCOMPARE(weakestKeys({stat("n", 40, 0), stat("s", 20, 2)}, 3).size(), 1);
        QVERIFY(weakestKeys({stat("n", 40, 0)}).isEmpty());
    }

    // The figures kept per drill and summed per day give the table the keystrokes
    // give: summed straight from the drills, from each drill's stored figures,
    // and from the stored form of a sum.
    void figureSumsGiveTheKeystrokeTable_data()
    {
        QTest::addColumn<QList<DrillRow>>("drills");
        QTest::newRow("fixture") << threeDrills();
        QTest::newRow("never hit") << QList<DrillRow>{drill("2026-12-18T10:00:00Z", 1, 0, 3, 0,
            {key(0, "q", "w", 100), key(1, "q", "e", 200), key(2, "q", "r", 300)})};
        QTest::newRow("no keystrokes") << QList<DrillRow>{drill("2026-12-18T10:00:00Z", 1, 0, 0, 0, {})};
        // An odd and an even number of drills, in case the number of values on either side of a
        // median matters.
        QTest::newRow("long history, odd") << variedDrills(61, utc("2026-01-01T00:00:00Z"), 3);
        QTest::newRow("long history, even") << variedDrills(200, utc("2026-01-01T00:00:00Z"), 4);
    }
    void figureSumsGiveTheKeystrokeTable()
    {
        QFETCH(QList<DrillRow>, drills);
        // The expected table is computed by the fixture's own reference code, so keyTable is
        // tested here as well and does not act as the judge.
        const QList<KeyStat> want = referenceKeyTable(drills);
        KeyFigureSum direct, fromStored;
        // Two ways in: add() with a drill reads its keystrokes, while add() with bytes reads
        // figures already reduced by keyFiguresOf and reports whether it could.
        for (const DrillRow &d : drills) {
            direct.add(d);
            QVERIFY(fromStored.add(keyFiguresOf(d)));
        }
        KeyFigureSum again;
        // A sum's stored form can be added like a single drill's, which is what allows daily sums
        // to be added up in turn.
        QVERIFY(again.add(direct.stored()));
        QString why;
        QVERIFY2(sameKeyTable(keyTable(drills), want, &why), qPrintable(why));
        QVERIFY2(sameKeyTable(direct.keyStats(), want, &why), qPrintable(why));
        QVERIFY2(sameKeyTable(fromStored.keyStats(), want, &why), qPrintable(why));
        QVERIFY2(sameKeyTable(again.keyStats(), want, &why), qPrintable(why));
        // The stored form is stable: reading it and storing it again gives the same bytes, so
        // equal sums can be compared as bytes.
        QCOMPARE(again.stored(), direct.stored());
    }

    void unreadableFiguresAreRefused()
    {
        KeyFigureSum sum;
        sum.add(threeDrills()[0]);
        // Kept to show that a refused value leaves the sum untouched. add() therefore has to check
        // the whole input before it changes anything, or a value cut short would leave half its
        // keys counted.
        const QByteArray before = sum.stored();
        const QByteArray good = keyFiguresOf(threeDrills()[1]);
        // Cut short anywhere, or with bytes after the end, or a length past the end.
        for (qsizetype n = 1; n < good.size(); ++n)
            QVERIFY2(!sum.add(good.left(n)), qPrintable(QString::number(n)));
        QVERIFY(!sum.add(good + '\0'));
        QVERIFY(!sum.add(QByteArray("\x01\x7f", 2)));
        QVERIFY(!sum.add(QByteArray(12, char(0xFF))));
        QCOMPARE(sum.stored(), before);
        QVERIFY(sum.add(QByteArray())); // a drill without keystrokes
        QCOMPARE(sum.stored(), before);
    }

    // A day's drills packed in one value come back with every field but the
    // keystrokes and the type (which the caller gives), whatever the values.
    void packedDrillsReadBack()
    {
        QList<DrillRow> drills = variedDrills(40, utc("2026-03-01T00:00:00Z"), 5);
        for (qsizetype i = 0; i < drills.size(); ++i) {
            drills[i].id = 5000 - i * 37; // ids need not rise with the start
            drills[i].blindMaster = i % 3 == 0;
            drills[i].weakKeys = i % 5 == 0;
            drills[i].courseStage = int(i % 4);
        }
        DrillRow odd = awkwardDrill();
        odd.id = std::numeric_limits<qint64>::max();
        // One day and one millisecond before 1970, so the number is negative and not a whole
        // number of days.
        odd.startedMs = -86400001; // before the epoch
        odd.endedMs = odd.startedMs - 5; // a clock that stepped back
        // The int limits, one of them negative. Drills are stored as they are, and plausibility is
        // not judged at this level.
        odd.hits = std::numeric_limits<int>::max();
        odd.misses = std::numeric_limits<int>::min();
        odd.elapsedSeconds = 0;
        odd.timeLevel = -1;
        // Put first, so that the ordinary drills follow a huge id and a start before the epoch,
        // and the steps between neighbours are large in both directions.
        drills.prepend(odd);
        for (double rate : {std::numeric_limits<double>::quiet_NaN(), -0.0, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::denorm_min(), 1.0 / 3}) {
            DrillRow d = odd;
            d.rate = rate;
            // The end time is still the one from before the epoch, so end minus start goes below
            // the smallest qint64. Code that works with differences must let them wrap in unsigned
            // arithmetic, since signed overflow is undefined.
            d.startedMs = std::numeric_limits<qint64>::max() - 1;
            drills.append(d);
        }
        const DrillRow before = threeDrills().first();
        // The output list already holds a drill: unpackDrills appends, and must leave what is
        // there unchanged.
        QList<DrillRow> out{before};
        QVERIFY(unpackDrills(packDrills(drills), 3, &out));
        QCOMPARE(out.size(), drills.size() + 1);
        QVERIFY(sameContent(out.first(), before));
        for (qsizetype i = 0; i < drills.size(); ++i) {
            // What can come back: the type is the 3 passed to unpackDrills, whatever the drill
            // had, and the keystrokes are gone.
            DrillRow want = drills.at(i);
            want.type = 3;
            want.keys.clear();
            DrillRow got = out.at(i + 1);
            QCOMPARE(got.id, want.id);
            // Compared bit by bit, since == calls -0.0 equal to 0.0 and QCOMPARE has a tolerance
            // for doubles.
            QCOMPARE(std::memcmp(&got.rate, &want.rate, sizeof got.rate), 0); // NaN and -0 too
            // With the rates checked, both copies are set to 0 so that a NaN, unequal even to
            // itself, can't upset sameContent.
            got.rate = want.rate = 0;
            QVERIFY2(sameContent(got, want), qPrintable(QString::number(i)));
        }
        // An empty list packs to something readable that adds nothing, so the size is the same as
        // before.
        QVERIFY(unpackDrills(packDrills({}), 1, &out));
        QCOMPARE(out.size(), drills.size() + 1);
    }

    void packedDrillsRefuseOtherBytes()
    {
        const QByteArray good = packDrills(threeDrills());
        QList<DrillRow> out{awkwardDrill()};
        // Cut short anywhere, bytes after the end, a count past what the bytes
        // could hold, flags no drill has: refused, and nothing added.
        for (qsizetype n = 0; n < good.size(); ++n)
            QVERIFY2(!unpackDrills(good.left(n), 1, &out), qPrintable(QString::number(n)));
        QVERIFY(!unpackDrills(good + '\0', 1, &out));
        QVERIFY(!unpackDrills(QByteArray("\xff\xff\xff\xff\x0f", 5) + good.mid(1), 1, &out));
        // One drill of zeros but for its flags: 3 is both flags, 4 none there is.
        const auto withFlags = [](char f) {
            // The lengths are given because the texts contain zero bytes, at which a plain C
            // string would end. The flags byte is the fifth, after the count of one and three
            // zeros.
            return QByteArray("\x01\0\0\0", 4) + f + QByteArray(5 + 8, '\0');
        };
        QVERIFY(!unpackDrills(withFlags(4), 1, &out));
        // After all the refusals the list still holds just the drill it began with.
        QCOMPARE(out.size(), 1);
        QVERIFY(unpackDrills(withFlags(3), 1, &out));
        QVERIFY(out.last().blindMaster && out.last().weakKeys);
    }

    void keystrokeTextRoundTrip()
    {
        const DrillRow d = awkwardDrill();
        QList<KeystrokeRow> back;
        QVERIFY(decodeKeystrokes(encodeKeystrokes(d.keys), &back));
        QCOMPARE(back, d.keys);
        // Every key of the byte drills, which the reader takes from a table.
        QList<KeystrokeRow> bytes;
        for (int b = 0; b < 256; ++b)
            bytes.append({b, keyText(uchar(b)), keyText(uchar(255 - b)), QString(keyText(uchar(b)) + "x"), b});
        QVERIFY(decodeKeystrokes(encodeKeystrokes(bytes), &back));
        QCOMPARE(back, bytes);
        // The list still holds the 256 rows from above; decoding replaces its content, so an empty
        // array leaves it empty.
        QVERIFY(decodeKeystrokes("[]", &back));
        QVERIFY(back.isEmpty());
        // Standard JSON escapes that this program never writes are read too.
        const QByteArray escaped = "[ [0, \"\\u0041\\/\", \"\\t\", \"\\\"\", 5] ]";
        QVERIFY(decodeKeystrokes(escaped, &back));
        QCOMPARE(back.first().asked, QStringLiteral("A/"));
        QCOMPARE(back.first().display, QStringLiteral("\t"));
    }

    void keystrokeTextRejects_data()
    {
        QTest::addColumn<QByteArray>("text");
        // No bytes at all is an error, while "[]" is a valid drill without keystrokes.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("open") << QByteArray("[");
        QTest::newRow("short row") << QByteArray("[[1,\"a\"]]");
        QTest::newRow("trailing") << QByteArray("[[1,\"a\",\"a\",\"a\",5]]x");
        QTest::newRow("negative position") << QByteArray("[[-1,\"a\",\"a\",\"a\",5]]");
        // The closing quote of the first text is missing, so the text becomes "a," and a bare a
        // follows where a comma is due.
        QTest::newRow("unterminated text") << QByteArray("[[1,\"a,\"a\",\"a\",5]]");
        QTest::newRow("bad escape") << QByteArray("[[1,\"\\q\",\"a\",\"a\",5]]");
        QTest::newRow("number as key") << QByteArray("[[1,2,\"a\",\"a\",5]]");
    }
    void keystrokeTextRejects()
    {
        QFETCH(QByteArray, text);
        // Filled beforehand to show that a failed decode empties the list, so no caller goes on
        // with old rows. unpackDrills differs: it leaves its list as it was.
        QList<KeystrokeRow> out{{1, "x", "x", "x", 1}};
        QVERIFY(!decodeKeystrokes(text, &out));
        QVERIFY(out.isEmpty());
    }

    void csvReadsBack()
    {
        const QList<DrillRow> drills = {threeDrills().first(), awkwardDrill()};
        const QList<QStringList> rows = parseCsv(drillsCsv(drills));
        QCOMPARE(rows.size(), 3);
        // Column names and their order are what readers of the file depend on; a new column
        // belongs at the end, or the positions used below shift.
        QCOMPARE(rows[0], (QString("drill,started_utc,ended_utc,type,blind_master,weak_keys,time_level,hits,misses,elapsed_s,rate,keystrokes,course_stage").split(',')));
        // Splitting at commas works because no field of this row needs quotes. The first column is
        // the drill's number in the export, counted from 1, and the 5 before the last field is its
        // number of keystrokes.
        QCOMPARE(rows[2], (QString("2,2026-12-20T09:42:44.123Z,2026-12-20T09:42:47.123Z,5,1,1,4,2,3,3,0.666666666666666,5,7").split(',')));
        QCOMPARE(rows[1].last(), QStringLiteral("0"));
        // Milliseconds are written even when they are zero, so all times have the same width.
        QCOMPARE(rows[1][1], QStringLiteral("2026-12-18T10:00:00.000Z"));

        const QList<QStringList> keys = parseCsv(keystrokesCsv(drills));
        // One header row, four keystrokes of the first drill and five of the second.
        QCOMPARE(keys.size(), 1 + 4 + 5);
        QCOMPARE(keys[0], (QString("drill,started_utc,type,position,asked,display,typed,ms").split(',')));
        for (const QStringList &r : keys)
            QCOMPARE(r.size(), 8);
        const DrillRow a = awkwardDrill();
        for (int i = 0; i < a.keys.size(); ++i) {
            // The second drill's rows begin after the header and the four rows of the first, at
            // index 5. Its number in column 0 ties them to row 2 of the drills file.
            const QStringList &r = keys[5 + i];
            QCOMPARE(r[0], QStringLiteral("2"));
            QCOMPARE(r[1], QStringLiteral("2026-12-20T09:42:44.123Z"));
            QCOMPARE(r[3].toInt(), a.keys[i].position);
            QCOMPARE(r[4], a.keys[i].asked);
            QCOMPARE(r[5], a.keys[i].display);
            QCOMPARE(r[6], a.keys[i].typed);
            QCOMPARE(r[7].toLongLong(), a.keys[i].msSinceStart);
        }
        // The suffix is recognised in any case and replaced whole, so both files of an export
        // stand side by side under related names.
        QCOMPARE(keystrokesCsvPath("/x/backup.CSV"), QStringLiteral("/x/backup-keystrokes.csv"));
    }

    void jsonReadsBackAndImports()
    {
        const QList<DrillRow> drills = {threeDrills().first(), awkwardDrill()};
        const QByteArray bytes = historyJson(drills);
        QJsonParseError e;
        // Read with Qt's parser first, so that the writer is checked against plain JSON and not
        // merely against the reader that goes with it.
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &e);
        QCOMPARE(e.error, QJsonParseError::NoError);
        QCOMPARE(doc["version"].toInt(), 1);
        const QJsonObject second = doc["drills"].toArray().at(1).toObject();
        QCOMPARE(second["started"].toString(), QStringLiteral("2026-12-20T09:42:44.123Z"));
        QCOMPARE(second["type"].toInt(), 5);
        QCOMPARE(second["blindMaster"].toBool(), true);
        QCOMPARE(second["courseStage"].toInt(), 7);
        QCOMPARE(second["keystrokes"].toArray().at(2).toObject()["display"].toString(), QStringLiteral("きゃ"));

        const ImportData back = parseHistoryJson(bytes);
        QVERIFY2(back.ok, qPrintable(back.error));
        QCOMPARE(back.drills.size(), 2);
        for (int i = 0; i < 2; ++i)
            QVERIFY(sameContent(back.drills[i], drills[i]));
        QVERIFY(parseHistoryJson(historyJson({})).ok);
        // An export written before the course knew no stages: its drills are no course drills.
        QByteArray old = bytes;
        // The texts must match the writer's spacing exactly: 7 is the awkward drill's stage and 0
        // the fixture's. The check below proves that both were really removed.
        old.replace(", \"courseStage\": 7", "").replace(", \"courseStage\": 0", "");
        QVERIFY(!old.contains("courseStage"));
        const ImportData before = parseHistoryJson(old);
        QVERIFY2(before.ok, qPrintable(before.error));
        QCOMPARE(before.drills.at(1).courseStage, 0);
        QCOMPARE(before.drills.at(1).hits, 2);
    }

    void importRejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // A drill that passes every check: 6 hits in 60 s is the rate 0.1, and start and end are
        // 60 s apart. The rows below spoil it, and where one change would upset another figure
        // they adjust that figure too.
        const QByteArray drill = "{\"started\":\"2026-12-18T10:00:00Z\",\"ended\":\"2026-12-18T10:01:00Z\",\"type\":1,\"blindMaster\":false,\"weakKeys\":false,\"timeLevel\":1,\"hits\":6,\"misses\":0,\"elapsedSeconds\":60,\"rate\":0.1,\"keystrokes\":[]}";
        auto file = [](const QByteArray &version, const QByteArray &drills) {
            return "{\"format\":\"pelko-history\",\"version\":" + version + ",\"drills\":[" + drills + "]}";
        };
        QTest::newRow("not JSON") << QByteArray("drill,started") << "not a JSON file";
        QTest::newRow("other JSON") << QByteArray("{\"drills\":[]}") << "not a history export";
        QTest::newRow("newer version") << file("2", drill) << "newer than this program reads";
        QTest::newRow("no version") << QByteArray("{\"format\":\"pelko-history\",\"drills\":[]}") << "no valid \"version\"";
        QTest::newRow("drills not a list") << QByteArray("{\"format\":\"pelko-history\",\"version\":1,\"drills\":{}}") << "\"drills\" is missing";
        // QByteArray::replace changes the array in place, so each row works on a fresh copy of d
        // and d stays valid for the next one.
        QByteArray d = drill;
        QTest::newRow("type out of range") << file("1", QByteArray(d).replace("\"type\":1", "\"type\":6")) << "drill 1: \"type\"";
        // The first drill is good, so the message has to name the second. Drills and keystrokes
        // are counted from 1 in messages.
        QTest::newRow("time without zone") << file("1", drill + "," + QByteArray(d).replace("10:00:00Z", "10:00:00")) << "drill 2: \"started\" is not an ISO 8601";
        QTest::newRow("course stage below 0") << file("1", QByteArray(d).replace("\"hits\":6", "\"courseStage\":-1,\"hits\":6")) << "\"courseStage\"";
        QTest::newRow("missing hits") << file("1", QByteArray(d).replace("\"hits\":6,", "")) << "\"hits\" is missing";
        QTest::newRow("keystroke not an object") << file("1", QByteArray(d).replace("[]", "[1]")) << "keystroke 1: not an object";
        QTest::newRow("keystroke without typed") << file("1", QByteArray(d).replace("[]", "[{\"position\":0,\"asked\":\"a\",\"display\":\"a\",\"ms\":3}]")) << "keystroke 1: \"typed\"";

        // Texts are bounded as they are read; a message quotes a few dozen characters at most.
        auto keys = [&](const QByteArray &asked, int position = 0, int ms = 3) {
            return QByteArray(d).replace("\"hits\":6", "\"hits\":1").replace("\"rate\":0.1", "\"rate\":0.016666666666666666")
                .replace("[]", "[{\"position\":" + QByteArray::number(position) + ",\"asked\":\"" + asked
                                   + "\",\"display\":\"a\",\"typed\":\"a\",\"ms\":" + QByteArray::number(ms) + "}]");
        };
        QTest::newRow("10 MB key text") << file("1", keys(QByteArray(10 << 20, 'x'))) << "\"asked\" is longer than 8 characters: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026\"";
        QTest::newRow("1 MB time") << file("1", QByteArray(d).replace("2026-12-18T10:00:00Z", QByteArray(1 << 20, '9'))) << "\"started\" is longer than 40 characters";
        QTest::newRow("long field name") << file("1", QByteArray(d).replace("\"type\"", "\"" + QByteArray(100000, 't') + "\"")) << "a field name is too long";
        // Nine escapes make nine characters, one over the limit. The limit applies to decoded
        // characters, not to the 54 bytes they take in the file.
        QTest::newRow("escaped key text") << file("1", keys("\\u00e9\\u00e9\\u00e9\\u00e9\\u00e9\\u00e9\\u00e9\\u00e9\\u00e9")) << "\"asked\" is longer than 8 characters: \"\u00e9\u00e9\u00e9";
        QTest::newRow("lone surrogate") << file("1", keys("\\ud800")) << "lone surrogate";
        QTest::newRow("not UTF-8") << file("1", keys("\xff")) << "not in UTF-8";
        QTest::newRow("huge number") << file("1", QByteArray(d).replace("\"hits\":6", "\"hits\":" + QByteArray(1000, '9'))) << "number too long";

        // Values no drill can hold, refused with the drill named.
        QTest::newRow("counts at the int limit") << file("1", QByteArray(d).replace("\"hits\":6,\"misses\":0", "\"hits\":2147483647,\"misses\":2147483647"))
                                                 << "drill 1 (started 2026-12-18T10:00:00.000Z): 2147483647 hits and 2147483647 misses are more keys";
        // One more than the largest int, so the number itself is refused before any count is
        // compared.
        QTest::newRow("count beyond int") << file("1", QByteArray(d).replace("\"misses\":0", "\"misses\":2147483648")) << "drill 1: \"misses\" is not a whole number";
        // 1e308 still fits a double, so the comparison with hits and time must catch it; 1e999 in
        // the next row does not fit and fails as a number.
        QTest::newRow("huge rate") << file("1", QByteArray(d).replace("\"rate\":0.1", "\"rate\":1e308")) << "the rate 1e+308 is not 6 hits in 60 s";
        QTest::newRow("rate beyond double") << file("1", QByteArray(d).replace("\"rate\":0.1", "\"rate\":1e999")) << "bad number";
        // 100 is the first position outside, as positions run from 0 to 99.
        QTest::newRow("position past the drill") << file("1", keys("a", 100)) << "keystroke 1: position 100 is outside the drill (0 to 99)";
        QByteArray many;
        for (int i = 0; i < 3000; ++i)
            many += QByteArray(i ? "," : "") + "{\"position\":0,\"asked\":\"a\",\"display\":\"a\",\"typed\":\"a\",\"ms\":1}";
        QTest::newRow("keystrokes on a drill of no keys") << file("1", QByteArray(d).replace("\"hits\":6", "\"hits\":0").replace("\"rate\":0.1", "\"rate\":0").replace("[]", "[" + many + "]"))
                                                          << "3000 keystrokes for 0 hits and 0 misses";
        QTest::newRow("end before start") << file("1", QByteArray(d).replace("10:01:00Z", "09:59:00Z")) << "it ends (2026-12-18T09:59:00.000Z) before it starts";
        // The end moves to 10:02 along with the 61 s; otherwise the time would also be longer than
        // the span from start to end, which is the next row's case.
        QTest::newRow("longer than its level") << file("1", QByteArray(d).replace("\"elapsedSeconds\":60", "\"elapsedSeconds\":61").replace("10:01:00Z", "10:02:00Z")) << "61 s is not a time its level allows";
        QTest::newRow("time longer than start to end") << file("1", QByteArray(d).replace("10:01:00Z", "10:00:30Z")) << "60 s is longer than from its start to its end";
        // The rate moves along to 401 / 60, so that it agrees with the hits and leaves the limit
        // for the kana as the objection.
        QTest::newRow("romaji hits past the kana") << file("1", QByteArray(d).replace("\"type\":1", "\"type\":5").replace("\"hits\":6", "\"hits\":401").replace("\"rate\":0.1", "\"rate\":6.683333333333334")) << "401 hits are more keystrokes than 100 kana take";
        QTest::newRow("keystroke times backwards") << file("1", QByteArray(d).replace("\"hits\":6", "\"hits\":2").replace("\"rate\":0.1", "\"rate\":0.03333333333333333")
                                                                 .replace("[]", "[{\"position\":0,\"asked\":\"a\",\"display\":\"a\",\"typed\":\"a\",\"ms\":500},{\"position\":1,\"asked\":\"a\",\"display\":\"a\",\"typed\":\"a\",\"ms\":400}]"))
                                               << "keystroke 2: 400 ms comes after 500 ms";
        // Too large for any integer type, yet it must be reported as a newer version and not as an
        // invalid one; 1.5 in the next row is no version at all.
        QTest::newRow("version far out of range") << file("1e20", drill) << "the export is of version 1e+20, newer";
        QTest::newRow("version not whole") << file("1.5", drill) << "no valid \"version\"";
        // The reader takes the fields in file order and has to know the format and version before
        // it reads drills, so an otherwise valid file in this order is refused.
        QTest::newRow("drills before format") << QByteArray("{\"drills\":[],\"format\":\"pelko-history\",\"version\":1}") << "before the drills";
        // Thirty bytes less leave the text ending right after "elapsedSeconds":60, inside the open
        // drill.
        QTest::newRow("cut short") << file("1", drill).chopped(30) << "not a JSON file";
        QTest::newRow("more after the end") << file("1", drill) + "{}" << "more after the end";
        QTest::newRow("empty") << QByteArray() << "the file is empty";
    }
    void importRejects()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        const ImportData r = parseHistoryJson(json);
        QVERIFY(!r.ok);
        // All or nothing: even when an earlier drill of the file was good, as in the row with two
        // drills, none is handed back.
        QVERIFY(r.drills.isEmpty());
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        // One line, short whatever the file held.
        QVERIFY2(!r.error.contains('\n') && r.error.size() < 200, qPrintable(r.error));
    }

    void importTakesWhatTheExportWrites()
    {
        // Fields it does not know (of any length) are passed over; a drill without
        // keystroke times (an empty list) is taken; escapes and kana come back whole.
        QList<DrillRow> drills = threeDrills();
        // A quote and a backslash, which must be escaped, a kana, and a character outside the
        // 16-bit range that takes two QChars and so must not be split or taken for a lone
        // surrogate.
        drills[0].keys[0].asked = QString::fromUtf16(u"\"\\\u3042\U0001F600");
        drills[0].keys[0].display = drills[0].keys[0].asked;
        // The hit and miss counts stay while the keystrokes go: an empty list is exempt from
        // having to match the counts.
        drills[2].keys.clear();
        QByteArray json = historyJson(drills);
        // Puts a 1 MB text and a nested list in front of the type of each drill of type 1. The
        // length limits for known texts do not apply to passed-over values. The search text must
        // keep in step with the writer's spacing.
        json.replace("\"type\": 1,", "\"note\": \"" + QByteArray(1 << 20, 'n') + "\", \"extra\": [{\"a\": [1, 2e3, null, true]}], \"type\": 1,");
        const ImportData r = parseHistoryJson(json);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.drills.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(sameContent(r.drills[i], drills[i]));
    }

    void formatFromSuffix()
    {
        QCOMPARE(formatOfPath("a/b.csv"), ExportFormat::Csv);
        QCOMPARE(formatOfPath("b.JSON"), ExportFormat::Json);
        QCOMPARE(formatOfPath("b.txt"), ExportFormat::Unknown);
        // A bare name without a dot has no suffix, even if it spells one.
        QCOMPARE(formatOfPath("csv"), ExportFormat::Unknown);
    }

    void isoTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("epoch") << "1970-01-01T00:00:00.000Z";
        // One millisecond before 1970 is -1, so days and times must be split by rounding down; C++
        // division rounds towards zero and would give the wrong day.
        QTest::newRow("before the epoch") << "1969-12-31T23:59:59.999Z";
        QTest::newRow("leap day") << "2028-02-29T12:34:56.789Z";
        // 2000 is divisible by 400 and so a leap year, which makes this its 366th day. 2100, 2200
        // and 2300, passed on the way to the next row, are not.
        QTest::newRow("end of a century year") << "2000-12-31T23:59:59.001Z";
        QTest::newRow("far ahead") << "2399-03-01T00:00:00.000Z";
    }
    void isoTimes()
    {
        QFETCH(QString, text);
        qint64 ms = 0;
        QVERIFY(parseIsoUtc(text, &ms));
        // Qt's own parser supplies the expected number, so an error made alike in parseIsoUtc and
        // isoUtc can't cancel out.
        QCOMPARE(ms, QDateTime::fromString(text, Qt::ISODateWithMs).toMSecsSinceEpoch());
        QCOMPARE(isoUtc(ms), text);
        // An offset is taken off to reach UTC, 18:42 minus nine hours being 09:42, and isoUtc
        // writes it back with Z.
        QVERIFY(parseIsoUtc("2026-12-20T18:42:44+09:00", &ms));
        QCOMPARE(isoUtc(ms), QStringLiteral("2026-12-20T09:42:44.000Z"));
        // Without an offset the instant would depend on the machine's time zone, so the text is
        // refused.
        QVERIFY(!parseIsoUtc("2026-12-20T18:42:44", &ms));
        QVERIFY(!parseIsoUtc("yesterday", &ms));
        QVERIFY(!parseIsoUtc("2026-12-20", &ms)); // a date alone says no zone
    }

    void recorderCollectsTheKeys()
    {
        DrillRecorder r;
        r.key(0, 'a', 'a', 'a'); // before a drill: nothing
        QVERIFY(!r.active());
        r.start(utc("2026-12-20T09:00:00Z"));
        r.key(0, 'a', 'A', 's');
        // Real waiting time: keystroke times come from a running clock, not from the start and end
        // handed in, which here lie a minute apart.
        QTest::qWait(20);
        // The overload for byte drills turns each byte into text with keyText, so 0xB1 is stored
        // as U+FF71; the next call passes texts directly.
        r.key(1, 0xB1, 0xB1, 0xB1);
        r.key(2, QStringLiteral("kya"), QStringLiteral("きゃ"), QStringLiteral("kya"));
        const DrillRow d = r.finish(utc("2026-12-20T09:01:00Z"), 3, true, false, 2, 2, 1, 60, 2.0 / 60);
        QVERIFY(!r.active());
        QCOMPARE(d.keys.size(), 3);
        // The time can't be known beforehand, so it is copied from the result and the other four
        // fields are what this compares.
        QCOMPARE(d.keys[0], (KeystrokeRow{0, "a", "A", "s", d.keys[0].msSinceStart}));
        QCOMPARE(d.keys[1].typed, QString(QChar(0xFF71)));
        QVERIFY(d.keys[1].msSinceStart - d.keys[0].msSinceStart >= 20);
        QVERIFY(d.keys[2].msSinceStart >= d.keys[1].msSinceStart);
        QCOMPARE(d.startedMs, utc("2026-12-20T09:00:00Z"));
        QCOMPARE(d.endedMs - d.startedMs, 60000);
        QCOMPARE(d.type, 3);
        QVERIFY(d.blindMaster && !d.weakKeys);
        QCOMPARE(d.timeLevel, 2);
        QCOMPARE(d.elapsedSeconds, 60);
        // From the drill state as it stands when the drill reaches the log.
        pelko::PelkoState st;
        // The state supplies type, mode, time level, counts, time and rate, with mode 1 read as
        // blindMaster. The weak-key choice is not taken from it but passed to finish() as the last
        // argument.
        st.m_TypeFlug = 4;
        st.m_ModeFlug = 1;
        st.m_TimeFlug = 3;
        st.m_HitCount = 97;
        st.m_MissCount = 3;
        st.m_ElapsedTime = 20;
        st.m_HitRate = 4.85;
        // The same recorder is used again after finish(), and must hold the one new key and none
        // of the three before.
        r.start(1000);
        r.key(0, '1', '1', '2');
        const DrillRow fromState = r.finish(21000, st, true);
        QCOMPARE(fromState.keys.size(), 1);
        QVERIFY(fromState.blindMaster && fromState.weakKeys);
        QCOMPARE(fromState.type, 4);
        QCOMPARE(fromState.timeLevel, 3);
        QCOMPARE(fromState.hits, 97);
        QCOMPARE(fromState.misses, 3);
        QCOMPARE(fromState.elapsedSeconds, 20);
        QCOMPARE(fromState.rate, 4.85);
        QCOMPARE(fromState.startedMs, 1000);
        QCOMPARE(fromState.endedMs, 21000);

        r.start(0);
        r.key(0, 'a', 'a', 'a');
        // cancel() ends the drill and drops its keys; the start() after it must not bring the
        // dropped a back.
        r.cancel();
        QVERIFY(!r.active());
        r.start(0);
        QVERIFY(r.finish(0, 1, false, false, 1, 0, 0, 0, 0).keys.isEmpty()); // a new drill starts empty
    }

    void keyTextOfDrillBytes()
    {
        // ASCII stays as it is. Bytes up to 0xDF in the half-width katakana range move by a fixed
        // distance, 0xB1 + 0xFEC0 = 0xFF71, and 0xE0, just past that range, becomes the
        // replacement character U+FFFD.
        QCOMPARE(keyText('a'), QStringLiteral("a"));
        QCOMPARE(keyText(0xB1), QString(QChar(0xFF71)));
        QCOMPARE(keyText(0xDF), QString(QChar(0xFF9F)));
        QCOMPARE(keyText(0xE0), QString(QChar(0xFFFD)));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHistoryStats)
#include "tst_history_stats.moc"
