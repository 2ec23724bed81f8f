/*
 * Checks the typing course from its stage table to the figures shown during a drill. Stage items
 * and generated drills are turned into their suggested spelling, compared with the keys learned so
 * far and then typed through the judge one key at a time. Drills depend only on the stage and a
 * seed, so fixed seeds make every run the same. The rest compares the verdict on a stage and the
 * status line with figures worked out by hand, and the decimal writer with Qt.
 */
#include "drill/live_status.h"
#include "drill/romaji_course.h"
#include "drill/romaji_judge.h"
#include "drill/romaji_table.h"
#include "platform/drill_types.h"

#include <QtTest>

using namespace pelko;
using namespace pelko::course;

namespace {

// The view need not end in a zero, so its length is passed along. QString copies the characters
// and does not depend on the view afterwards.
QString textOf(std::u16string_view s)
{
    return QString(reinterpret_cast<const QChar *>(s.data()), qsizetype(s.size()));
}

// The keys of the spelling the drill suggests for the text, each once.
QString keysOf(const QString &text)
{
    // Keys stay in the order of their first use: a spelling "kakika" gives "kai".
    QString out;
    for (char c : romaji::suggestedSpelling(text))
        if (!out.contains(QLatin1Char(c)))
            out += QLatin1Char(c);
    return out;
}

// The keys still missing, in order, for the failure message; empty means that all are known. Keys
// "kat" against learned "aiueok" leave "t".
QString notLearned(const QString &keys, const std::string &learned)
{
    QString out;
    for (QChar c : keys)
        if (learned.find(char(c.unicode())) == std::string::npos)
            out += c;
    return out;
}

// Types the suggested spelling key by key; true when every key hits and the text ends complete.
bool typesThrough(const QString &text)
{
    // step gets the state and hands back the next one in its result, which is kept only after a
    // hit.
    romaji::RomajiState st;
    for (char c : romaji::suggestedSpelling(text)) {
        const romaji::RomajiStep r = romaji::step(st, text, c);
        if (!r.hit)
            return false;
        st = r.next;
    }
    // The text must be used up and no half-typed spelling may be left waiting.
    return romaji::isDone(st, text) && st.pending.empty();
}

} // namespace

class TestCourse : public QObject
{
    Q_OBJECT
private slots:
    void itemsNeedOnlyTheKeysLearnedSoFar()
    {
        // Stages count from 1. keysThrough gives the keys of all stages up to this one, so an item
        // may use earlier keys as well as new ones.
        for (int n = 1; n <= stageCount(); ++n) {
            const std::string learned = keysThrough(n);
            for (std::u16string_view item : stageAt(n)->items) {
                const QString text = textOf(item);
                // Checked first, as the spelling and typing checks need characters the romaji
                // table knows.
                for (QChar c : text)
                    QVERIFY2(romaji::isKnown(c.unicode()), qPrintable(text));
                QVERIFY2(notLearned(keysOf(text), learned).isEmpty(),
                         qPrintable(QStringLiteral("stage %1: %2 needs %3").arg(n).arg(text, notLearned(keysOf(text), learned))));
                QVERIFY2(typesThrough(text), qPrintable(text));
            }
        }
    }

    void everyStageDrillIsTypableWithItsKeysAndUsesItsNewKeys()
    {
        for (int n = 1; n <= stageCount(); ++n) {
            const std::string learned = keysThrough(n);
            // Gathered over all four seeds: a single drill need not ask for every new key of its
            // stage, but the four together must.
            QString usedKeys;
            for (std::uint32_t seed : {1u, 7u, 12345u, 99999u}) {
                const QString drill = makeStageDrill(n, seed);
                // Drills are cut to the exact length, and the typing check below shows that the
                // cut leaves nothing untypable at the end.
                QCOMPARE(drill.size(), kDrillLength);
                const QString keys = keysOf(drill);
                QVERIFY2(notLearned(keys, learned).isEmpty(),
                         qPrintable(QStringLiteral("stage %1 seed %2: %3 needs %4").arg(n).arg(seed).arg(drill, notLearned(keys, learned))));
                QVERIFY2(typesThrough(drill), qPrintable(drill));
                usedKeys += keys;
            }
            for (char k : stageAt(n)->keys)
                QVERIFY2(usedKeys.contains(QLatin1Char(k)), qPrintable(QStringLiteral("stage %1 never asks for %2").arg(n).arg(QLatin1Char(k))));
        }
    }

    void stagesAddKeysOnceAndTargetsRiseFromOneToThree()
    {
        QVERIFY(stageCount() >= 12);
        QCOMPARE(stageAt(1)->target, 1.0);
        QCOMPARE(stageAt(stageCount())->target, 3.0);
        std::string seen;
        for (int n = 1; n <= stageCount(); ++n) {
            // Strictly rising: two neighbouring stages with the same target would fail.
            if (n > 1)
                QVERIFY(stageAt(n)->target > stageAt(n - 1)->target);
            for (char k : stageAt(n)->keys) {
                QVERIFY2(seen.find(k) == std::string::npos, qPrintable(QStringLiteral("%1 added twice").arg(QLatin1Char(k))));
                seen += k;
            }
        }
        // Past either end of the table there is no stage, only a null pointer, and the drill for
        // such a number is empty.
        QVERIFY(!stageAt(0) && !stageAt(stageCount() + 1));
        QVERIFY(makeStageDrill(0, 1).isEmpty());
        // The home-row letters come before the upper row's, the upper row's before the lower row's.
        const auto stageOfKey = [](char k) {
            for (int n = 1; n <= stageCount(); ++n)
                if (stageAt(n)->keys.find(k) != std::string_view::npos)
                    return n;
            // Stages begin at 1, so 0 stands for a key that no stage adds.
            return 0;
        };
        QVERIFY(stageOfKey('k') < stageOfKey('t') && stageOfKey('s') < stageOfKey('r'));
        QVERIFY(stageOfKey('t') < stageOfKey('n') && stageOfKey('w') < stageOfKey('m'));
    }

    void drillsMixEarlierStagesAndEndInSentences()
    {
        // The second stage reviews the vowels; the first has nothing to review.
        const QString second = makeStageDrill(2, 42);
        // One of the new か, き, く and one of the vowels from stage 1 must be in the same drill. The
        // seed is fixed, so this does not vary from run to run.
        QVERIFY(second.contains(u'か') || second.contains(u'き') || second.contains(u'く'));
        QVERIFY(second.contains(u'あ') || second.contains(u'い') || second.contains(u'う'));
        const QString first = makeStageDrill(1, 42);
        for (QChar c : first)
            QVERIFY(QStringLiteral("あいうえお").contains(c));
        // The same seed, the same drill; another seed, another drill.
        QCOMPARE(makeStageDrill(5, 3), makeStageDrill(5, 3));
        QVERIFY(makeStageDrill(5, 3) != makeStageDrill(5, 4));
        // The last stage is whole sentences: it begins with one and holds their stops.
        const QString last = makeStageDrill(stageCount(), 5);
        bool startsWithSentence = false;
        // The drill may begin with any of the stage's sentences, so each is tried.
        for (std::u16string_view s : stageAt(stageCount())->items)
            startsWithSentence = startsWithSentence || last.startsWith(textOf(s));
        QVERIFY(startsWithSentence);
        QVERIFY(last.count(u'。') >= 3);
        // The words stage draws from the common words: long ones too.
        const QString words = makeStageDrill(11, 5);
        QVERIFY(words.contains(u'ん'));
    }

    // Accuracy is hits over all keys and the limit is inclusive: 95 of 100 and 19 of 20 are both
    // 0.95 and pass, 94 of 100 does not. The speed limit is inclusive too, as 1.0 meets the target
    // of stage 1.
    void judgingAStage_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("misses");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("accuracyMet");
        QTest::addColumn<bool>("speedMet");
        QTest::newRow("95 % exactly, at the target") << 1 << 95 << 5 << 1.0 << true << true;
        QTest::newRow("just under 95 %") << 1 << 94 << 6 << 2.0 << false << true;
        QTest::newRow("19 of 20 is 95 %") << 1 << 19 << 1 << 1.5 << true << true;
        QTest::newRow("just under the target") << 12 << 200 << 0 << 2.99 << true << false;
        // No keys at all must not lead to a division by zero; neither condition is met.
        QTest::newRow("nothing typed") << 1 << 0 << 0 << 0.0 << false << false;
        // Accuracy is still judged without a stage, but with no target even 9.0 is not fast
        // enough.
        QTest::newRow("no such stage") << stageCount() + 1 << 100 << 0 << 9.0 << true << false;
    }
    void judgingAStage()
    {
        QFETCH(int, stage);
        QFETCH(int, hits);
        QFETCH(int, misses);
        QFETCH(double, rate);
        QFETCH(bool, accuracyMet);
        QFETCH(bool, speedMet);
        const Verdict v = judge(stage, hits, misses, rate);
        QCOMPARE(v.accuracyMet, accuracyMet);
        QCOMPARE(v.speedMet, speedMet);
        QCOMPARE(v.passed(), accuracyMet && speedMet);
        // Skipped when nothing was typed, as the expected value would itself divide by zero.
        if (hits + misses > 0)
            QCOMPARE(v.accuracy, double(hits) / (hits + misses));
    }

    void liveStatusLine_data()
    {
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("misses");
        QTest::addColumn<bool>("keystrokes");
        QTest::addColumn<QString>("text");
        // With no key typed there is no accuracy to work out, so a dash is shown.
        QTest::newRow("before the first key") << 0 << 60 << 0 << 0 << false << "残り 60 秒　　0.00 発／秒　　正確さ ―";
        // Elapsed 0 is reckoned as one second: 3 hits give 3.00. Accuracy is 3 of 4 keys, 75.0.
        // The last flag chooses 打 for keystrokes instead of 発.
        QTest::newRow("first second") << 0 << 60 << 3 << 1 << true << "残り 60 秒　　3.00 打／秒　　正確さ 75.0 %";
        // 40 - 18 leaves 22 seconds, 27 / 18 is 1.50 and 27 of 30 is 90.0.
        QTest::newRow("later") << 18 << 40 << 27 << 3 << true << "残り 22 秒　　1.50 打／秒　　正確さ 90.0 %";
        // A limit of 0 means no limit, so the elapsed time is shown instead of the remaining time;
        // 250 / 125 is 2.00.
        QTest::newRow("練習 counts up") << 125 << 0 << 250 << 0 << false << "経過 125 秒　　2.00 発／秒　　正確さ 100.0 %";
        // 60 - 61 would be -1 and is shown as 0. The rate still uses the real 61 seconds: 1 / 61
        // is 0.016, written 0.02.
        QTest::newRow("never below zero") << 61 << 60 << 1 << 0 << false << "残り 0 秒　　0.02 発／秒　　正確さ 100.0 %";
    }
    void liveStatusLine()
    {
        QFETCH(int, elapsed);
        QFETCH(int, limit);
        QFETCH(int, hits);
        QFETCH(int, misses);
        QFETCH(bool, keystrokes);
        QFETCH(QString, text);
        // The braces fill the status fields by position, so their order must stay the same as
        // here.
        QCOMPARE(liveStatusText({elapsed, limit, hits, misses, keystrokes}), text);
    }

    // The status line's figures are written from integers; they must read as
    // Qt writes the same double, halves and doubles just below a half included.
    void fixedDecimalsAsQtWritesThem()
    {
        QCOMPARE(fixedDecimal(1, 8, 2), QStringLiteral("0.13"));     // an exact half, rounded up
        QCOMPARE(fixedDecimal(201, 200, 2), QStringLiteral("1.00")); // 1.005 is held as 1.00499...
        QCOMPARE(fixedDecimal(1, 200, 2), QStringLiteral("0.01"));   // 0.005 is held as 0.00500...1
        // 6.25 is held exactly, so it is a true half and goes up to 6.3.
        QCOMPARE(fixedDecimal(100, 16, 1), QStringLiteral("6.3"));
        QCOMPARE(fixedDecimal(0, 7, 2), QStringLiteral("0.00"));
        QCOMPARE(fixedDecimal(25000, 1, 1), QStringLiteral("25000.0"));
        // About 1.2 million fractions against Qt's own output. The message is put together only on
        // a mismatch, which keeps the loop quick.
        for (int decimals = 0; decimals <= 3; ++decimals)
            for (qint64 den = 1; den <= 250; ++den)
                for (qint64 num = 0; num <= 1200; ++num) {
                    const QString qt = QString::number(double(num) / double(den), 'f', decimals);
                    if (fixedDecimal(num, den, decimals) != qt)
                        QFAIL(qPrintable(QStringLiteral("%1 / %2 to %3 places: %4, Qt writes %5")
                                             .arg(num).arg(den).arg(decimals).arg(fixedDecimal(num, den, decimals), qt)));
                }
    }
};

// No application object is made, as nothing here needs a window or an event loop.
QTEST_APPLESS_MAIN(TestCourse)
#include "tst_course.moc"
