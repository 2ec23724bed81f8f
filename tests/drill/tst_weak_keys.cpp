/*
 * Checks how a typing history bends the drill draw: per-key figures become weights, and the
 * weights steer which characters a seeded draw picks. The helpers build an even history, worsen a
 * single key in it, and then read that key's weight or measure how often its character turns up
 * over many seeds. Without useful history the weighted draw must match the normal one byte for
 * byte; with a bad key it must lean towards that key while keeping the drill's structure. Seeds
 * are fixed, so the measured shares repeat from run to run.
 */
#include "drill/drill_rules.h"
#include "platform/kana_tables.h"
#include "drill/romaji_content.h"
#include "drill/weak_keys.h"

#include <QtTest>
#include <cstring>

using namespace pelko;

namespace {

// The length is passed explicitly, so a zero byte does not cut the comparison short.
QByteArray bytes(const DrillBytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), kDrillLength); }

// Every key of the set seen 100 times with 2 misses at 300 ms.
std::vector<KeyStat> evenStats(std::string_view keys)
{
    std::vector<KeyStat> out;
    for (char k : keys)
        out.push_back({(unsigned char)k, 100, 2, 300.0});
    return out;
}

// Replaces figures only for a key already in the list; an absent key changes nothing, so start
// from evenStats over a set that holds it. The loop does not stop at the first match, because a
// key can be listed twice.
void set(std::vector<KeyStat> &stats, char key, int asked, int misses, double ms)
{
    for (KeyStat &s : stats)
        if (s.key == (unsigned char)key)
            s = {(unsigned char)key, asked, misses, ms};
}

// Weights come back in the order of keys, so the key's position there is its index. The key must
// be in keys: find would otherwise return npos and index far out of range.
double weightOf(std::string_view keys, const std::vector<KeyStat> &stats, char key)
{
    return keyWeights(keys, stats)[keys.find(key)];
}

// Share of drill characters equal to c over many seeds.
double share(int type, const std::vector<KeyStat> &stats, unsigned char c)
{
    int n = 0, total = 0;
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        DrillBytes b{};
        makeWeakQuestion(type, seed, stats, b);
        for (unsigned char x : b)
            n += x == c;
        total += kDrillLength;
    }
    return double(n) / total;
}

} // namespace

class TestWeakKeys : public QObject
{
    Q_OBJECT
private slots:
    void noHistoryIsTheNormalDrill()
    {
        const std::vector<KeyStat> none;
        // Neither entry has been asked, so neither counts as history, not even the one with 3
        // misses and a time.
        const std::vector<KeyStat> unseen{{'q', 0, 0, 0.0}, {'5', 0, 3, 200.0}};
        const std::vector<KeyStat> otherSet = evenStats("0123456789"); // digits only
        for (int type = 1; type <= 4; ++type)
            for (std::uint32_t seed : {0u, 1u, 42u, 1734567890u}) {
                DrillBytes normal{}, weak{};
                QVERIFY(makeQuestion(type, seed, normal));
                QVERIFY(makeWeakQuestion(type, seed, none, weak));
                QCOMPARE(bytes(weak), bytes(normal));
                QVERIFY(makeWeakQuestion(type, seed, unseen, weak));
                QCOMPARE(bytes(weak), bytes(normal));
                // Digits are the digit drill's own set, so they are no foreign history for type 4.
                if (type != 4) {
                    QVERIFY(makeWeakQuestion(type, seed, otherSet, weak));
                    QCOMPARE(bytes(weak), bytes(normal));
                }
                DrillBytes q1{}, d1{}, q2{}, d2{};
                QCOMPARE(buildDrill(type, 0, seed, q1, d1), BuildResult::Ok);
                QCOMPARE(buildWeakDrill(type, seed, none, q2, d2), BuildResult::Ok);
                QCOMPARE(bytes(q2), bytes(q1));
                QCOMPARE(bytes(d2), bytes(d1));
            }
        DrillBytes b{};
        // Types 5 and 0 lie just outside the valid range 1 to 4, and the two functions report it
        // differently: false here, BuildResult::Error below.
        QVERIFY(!makeWeakQuestion(5, 1, none, b));
        QCOMPARE(buildWeakDrill(0, 1, none, b, b), BuildResult::Error);
    }

    void evenHistoryDrawsLikeTheNormalDrill()
    {
        // Equal figures give equal weights, and equal weights pick what the normal draw picks.
        for (std::uint32_t seed : {3u, 99u}) {
            DrillBytes normal{}, weak{};
            makeQuestion(4, seed, normal);
            QVERIFY(makeWeakQuestion(4, seed, evenStats(kDigits), weak));
            QCOMPARE(bytes(weak), bytes(normal));
            makeQuestion(1, seed, normal);
            QVERIFY(makeWeakQuestion(1, seed, evenStats(kLetters), weak));
            QCOMPARE(bytes(weak), bytes(normal));
        }
        for (double w : keyWeights(kLetters, evenStats(kLetters)))
            QCOMPARE(w, 1.0);
    }

    void oftenMissedKeyComesUpMore_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");  // key whose figures are bad
        QTest::addColumn<int>("shown"); // drill character it stands for
        QTest::newRow("letters") << 1 << int('q') << int('q');
        QTest::newRow("word-pro vowel") << 2 << int('e') << int('e');
        QTest::newRow("word-pro consonant") << 2 << int('k') << int('k');
        QTest::newRow("kana") << 3 << int('3') << 0xB1; // ｱ is on the key 3
        QTest::newRow("digits") << 4 << int('7') << int('7');
    }
    void oftenMissedKeyComesUpMore()
    {
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(int, shown);
        // One history serves all four types. The kana keys may repeat keys already added, such as
        // 3, and set then changes both entries.
        std::string keys = std::string(kLetters) + kDigits;
        for (char k : kana::drillKana())
            keys.push_back(char(kana::keyOfKana((unsigned char)k)));
        std::vector<KeyStat> stats = evenStats(keys);
        set(stats, char(key), 200, 80, 300.0);
        // An empty history gives the normal draw, so this is the baseline share. The bad key
        // misses 80 of 200, or 40%, against 2% for the others.
        const double normal = share(type, {}, (unsigned char)shown);
        const double weak = share(type, stats, (unsigned char)shown);
        QVERIFY2(weak > 2.5 * normal, qPrintable(QStringLiteral("%1 vs %2").arg(weak).arg(normal)));
        // The structure stays: word-pro drills alternate consonant and vowel.
        if (type == 2) {
            DrillBytes b{};
            makeWeakQuestion(2, 7, stats, b);
            // Even positions hold consonants and odd ones vowels. The extra test of b[i] is needed
            // because strchr finds the terminating zero, so an unfilled byte would otherwise pass.
            for (int i = 0; i < kDrillLength; ++i)
                QVERIFY(std::strchr(i % 2 ? kVowels : kConsonants, b[i]) && b[i]);
        }
    }

    void fewSamplesWeighLittle()
    {
        std::vector<KeyStat> stats = evenStats(kLetters);
        set(stats, 'q', 2, 2, 300.0);   // every try wrong, but only two
        set(stats, 'z', 200, 40, 300.0); // one in five wrong over many
        // A raw miss rate would rank q at 100% far above z at 20%. The weight must also reflect
        // the number of tries, so 40 misses in 200 outweigh 2 in 2 more than twice over.
        const double q = weightOf(kLetters, stats, 'q');
        const double z = weightOf(kLetters, stats, 'z');
        QVERIFY2(q < 2.5, qPrintable(QString::number(q)));
        QVERIFY2(z > 2.0 * q, qPrintable(QStringLiteral("%1 %2").arg(z).arg(q)));
        // A key never asked sits at the average of the rest.
        std::vector<KeyStat> partial = evenStats("abc");
        QVERIFY(qAbs(weightOf("abcd", partial, 'd') - weightOf("abcd", partial, 'a')) < 1e-9);
    }

    void slownessRaisesTheWeight()
    {
        // The miss rate stays at 2% like the other digits, so only the time, 900 ms against 300,
        // can raise this weight.
        std::vector<KeyStat> stats = evenStats(kDigits);
        set(stats, '4', 100, 2, 900.0);
        const double slow = weightOf(kDigits, stats, '4');
        QVERIFY(slow > 1.5 * weightOf(kDigits, stats, '5'));
    }

    void weightsStayBetweenFloorAndCeiling()
    {
        std::vector<KeyStat> stats = evenStats(kDigits);
        for (char k : std::string_view("123456789"))
            set(stats, k, 500, 250, 900.0); // all bad but 0
        set(stats, '0', 500, 0, 150.0);
        // Nine digits miss half their tries at 900 ms while 0 never misses at 150 ms, which pushes
        // 0 down to the floor.
        const auto w = keyWeights(kDigits, stats);
        QCOMPARE(w[0], kFloorWeight);
        std::vector<KeyStat> one = evenStats(kLetters);
        set(one, 'x', 5000, 5000, 3000.0);
        for (double x : keyWeights(kLetters, one))
            QVERIFY(x >= kFloorWeight && x <= kCeilingWeight);
        QCOMPARE(weightOf(kLetters, one, 'x'), kCeilingWeight);
        // Even a floored key is still drawn.
        QVERIFY(share(4, stats, '0') > 0.0);
    }

    void romajiLettersFollowTheWeights()
    {
        const romaji::LetterWeights flat = romajiLetterWeights({});
        for (double w : flat)
            QCOMPARE(w, 1.0);
        // Passing weights of 1.0 must give the same text for a seed as passing none.
        QCOMPARE(romaji::makeSyllables(11, &flat), romaji::makeSyllables(11));
        QCOMPARE(romaji::makeWords(11, &flat), romaji::makeWords(11));
        std::vector<KeyStat> stats = evenStats("abcdefghijklmnopqrstuvwxyz");
        set(stats, 'g', 300, 150, 600.0);
        // The table is indexed by letter from 'a', so g sits at index 6.
        const romaji::LetterWeights w = romajiLetterWeights(stats);
        QVERIFY(w['g' - 'a'] > 2.0);
        int plain = 0, weak = 0;
        // These five kana are the ones spelled with g, so their count over the same 200 seeds
        // shows whether the letter's weight reaches the syllables drawn.
        const QString g = QStringLiteral("がぎぐげご");
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            for (QChar c : romaji::makeSyllables(seed))
                plain += g.contains(c);
            for (QChar c : romaji::makeSyllables(seed, &w))
                weak += g.contains(c);
        }
        QVERIFY2(weak > 2 * plain, qPrintable(QStringLiteral("%1 %2").arg(weak).arg(plain)));
    }
};

// Runs the tests without creating an application object. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestWeakKeys)
#include "tst_weak_keys.moc"
