/*
 * Checks the romaji engine, which accepts several spellings of the same kana. A RomajiState holds
 * the cell reached and the keys pending for it; step takes one key and returns whether it hit, how
 * many cells it completed and the next state, which the tests assign back to go on. suggestedKeys
 * and cellGuide read the same state to show what can follow, and startDrill and typeKey add the
 * counting of hits and misses. Texts come from makeSyllables, makeWords or a user's UTF-8, and all
 * three sources are checked by typing the suggested spelling to the end.
 */
#include "drill/PelkoState.h"
#include "drill/romaji_content.h"
#include "drill/romaji_drill.h"
#include "drill/romaji_guide.h"
#include "drill/romaji_judge.h"
#include "drill/romaji_table.h"
#include "platform/clock.h"

#include <QSet>
#include <QtTest>

using namespace pelko;
using namespace pelko::romaji;
using namespace Qt::StringLiterals;

namespace {

// Types the keys one by one; returns the index of the first miss, or -1.
int firstMiss(const QString &text, const QByteArray &keys, RomajiState &st)
{
    // st is both input and output: typing continues from the state passed in, so calls can be
    // chained, and on a miss it stays as it was before the wrong key.
    for (int k = 0; k < keys.size(); ++k) {
        const RomajiStep r = step(st, text, keys[k]);
        if (!r.hit)
            return k;
        st = r.next;
    }
    return -1;
}

bool typesCompletely(const QString &text, const QByteArray &keys)
{
    // Hits alone do not prove the end: for ほん the keys "hon" all hit, yet the last cell is still
    // open with an n pending.
    RomajiState st;
    return firstMiss(text, keys, st) < 0 && isDone(st, text) && st.pending.empty();
}

bool allKnown(const QString &s)
{
    // An empty string passes, so a caller that needs text has to check for that itself.
    for (QChar c : s)
        if (!isKnown(c.unicode()))
            return false;
    return true;
}

} // namespace

class TestRomaji : public QObject
{
    Q_OBJECT
private slots:
    void everySpellingCompletesTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("keys");
        // A contracted sound can be typed as one chunk, "kya", or kana by kana, "kixya"; っ by
        // doubling the next consonant or as "xtu"; ん as "nn", "n'" or "xn", or as a single n when
        // a consonant such as j follows.
        const struct { const char16_t *text; const char *keys; } rows[] = {
            {u"し", "shi"}, {u"し", "si"}, {u"し", "ci"}, {u"つ", "tsu"}, {u"つ", "tu"},
            {u"ち", "chi"}, {u"ち", "ti"}, {u"ふ", "fu"}, {u"ふ", "hu"}, {u"じ", "ji"}, {u"じ", "zi"},
            {u"か", "ca"}, {u"く", "cu"}, {u"く", "qu"}, {u"せ", "ce"}, {u"を", "wo"},
            {u"ぢづ", "didu"}, {u"ゔ", "vu"}, {u"ゔぃゔぇ", "vyivye"}, {u"ゔぃゔぇ", "vive"}, {u"ゔゃ", "vya"}, {u"ゐゑ", "wiwe"}, {u"ゐゑ", "wyiwye"},
            {u"うぃ", "wi"}, {u"うぃ", "whi"}, {u"うぃ", "uxi"}, {u"いぇ", "ye"},
            {u"きゃ", "kya"}, {u"きゃ", "kixya"}, {u"きゃ", "kilya"},
            {u"しゃしん", "shashinn"}, {u"しゃしん", "syasin'"}, {u"しゃしん", "sixyashixn"},
            {u"ちゃ", "cha"}, {u"ちゃ", "tya"}, {u"ちゃ", "cya"}, {u"ちゃ", "chixya"}, {u"ちゃ", "tilya"},
            {u"じゃ", "ja"}, {u"じゃ", "zya"}, {u"じゃ", "jya"}, {u"じゃ", "jixya"},
            {u"ふぁ", "fa"}, {u"ふぁ", "fuxa"}, {u"ふぁ", "hula"}, {u"てぃ", "thi"}, {u"てぃ", "texi"},
            {u"でゅ", "dhu"}, {u"でゅ", "dexyu"}, {u"くぁ", "qa"}, {u"くぁ", "kwa"},
            {u"かんじ", "kanji"}, {u"かんじ", "kannji"}, {u"かんじ", "kan'ji"}, {u"かんじ", "kaxnji"},
            {u"かんな", "kannna"}, {u"かんな", "kan'na"},
            {u"かんい", "kanni"}, {u"こんや", "konnya"}, {u"こんや", "kon'ya"}, {u"ほん", "honn"}, {u"ほん", "hon'"},
            {u"きっぷ", "kippu"}, {u"きっぷ", "kixtupu"}, {u"きっぷ", "kiltupu"}, {u"きっぷ", "kixtsupu"},
            {u"きっぷ", "kiltsupu"}, {u"まっちゃ", "maccha"}, {u"まっちゃ", "matcha"}, {u"まっちゃ", "mattya"},
            {u"がっこう", "gakkou"}, {u"ざっし", "zasshi"}, {u"ざっし", "zassi"}, {u"っな", "xtuna"},
            {u"っ", "ltu"}, {u"ぁぃぅぇぉ", "xalixulexo"}, {u"ゃゅょゎ", "xyalyuxyoxwa"},
            {u"らーめん", "ra-menn"}, {u"「ねこ」、いぬ。", "[neko],inu."}, {u"なに？", "nani?"},
            {u"りょこう", "ryokou"}, {u"りょこう", "rixyokou"}, {u"しゅくだい", "syukudai"},
        };
        // Rows are named by their keys because the same text occurs with several spellings.
        for (const auto &r : rows)
            QTest::newRow(r.keys) << QString::fromUtf16(r.text) << QByteArray(r.keys);
    }
    void everySpellingCompletesTheText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, keys);
        RomajiState st;
        QCOMPARE(firstMiss(text, keys, st), -1);
        QVERIFY(isDone(st, text));
        QCOMPARE(st.pending, std::string());
    }

    void everyTableSpellingIsAccepted()
    {
        // Each kana alone and each two-kana chunk, in every spelling of the table, and
        // also followed by か so that a chunk must end where the next begins.
        int kana = 0, pairs = 0;
        const QString tails = u"ぁぃぅぇぉゃゅょゎ"_s;
        // The range covers 86 hiragana, small ones and ゔ included, so a kana forgotten in the
        // table fails by name.
        for (char16_t c = 0x3041; c <= 0x3096; ++c) {
            QVERIFY2(isKnown(c), qPrintable(QString(QChar(c))));
            // The braces matter: with QChar(c) in parentheses this line would declare a function
            // instead of a string.
            const QString one(QChar{c});
            for (std::string_view r : spellingsOf(c)) {
                // A lone n cannot be among the listed spellings of ん, since it would leave the
                // text unfinished. The single n and the doubled consonant for っ are therefore
                // handled by step, apart from the list.
                QVERIFY2(typesCompletely(one, QByteArray(r.data(), qsizetype(r.size()))), qPrintable(one));
                QVERIFY2(typesCompletely(one + u'か', QByteArray(r.data(), qsizetype(r.size())) + "ka"),
                         qPrintable(one));
                ++kana;
            }
            for (QChar t : tails)
                for (std::string_view r : spellingsOf(c, t.unicode())) {
                    const QString two = one + t;
                    QVERIFY2(typesCompletely(two, QByteArray(r.data(), qsizetype(r.size()))), qPrintable(two));
                    RomajiState st;
                    // The hit flag need not be looked at again, as typesCompletely has just
                    // accepted the same keys. What is checked here is that the chunk moves the
                    // state on by both of its cells.
                    for (char k : r)
                        st = step(st, two, k).next;
                    QCOMPARE(st.cell, 2);
                    ++pairs;
                }
        }
        // The counters guard against a nearly empty table, with which the loops above would pass
        // without having tested much. The first bound is 0x3096 - 0x3041 + 1 = 86.
        QVERIFY(kana > 0x3096 - 0x3041 + 1); // more spellings than kana
        QVERIFY(pairs > 100);
        QVERIFY(!isKnown(u'漢'));
        QVERIFY(!isKnown(u'a'));
        QVERIFY(spellingsOf(u'a').empty());
    }

    void wrongKeyIsAMissAndChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<char>("wrong");
        QTest::addColumn<char>("right");
        // The keys in before must all hit; from the state they reach, wrong is refused and right
        // accepted. For かんい the n is still pending after "kan", so i would make に; a second n has
        // to close ん first.
        const struct { const char16_t *text; const char *before; char wrong, right; } rows[] = {
            {u"かんい", "kan", 'i', 'n'},      // ん before a vowel is nn
            {u"こんや", "kon", 'y', 'n'},      // and before y
            {u"かんな", "kann", 'a', 'n'},     // "kanna" is かんあ
            {u"しょ", "sh", 'a', 'o'},         // mid-chunk
            {u"きゃ", "ky", 'o', 'a'},
            {u"っな", "", 'n', 'x'},           // っ never doubles n
            {u"ち", "c", 'i', 'h'},            // ci is し
            {u"か", "", 'K', 'k'},             // upper case is not romaji
            {u"ほん", "hon", 'a', 'n'},
            {u"きっぷ", "kip", 'u', 'p'},      // a doubled key must be typed twice
            {u"きっぷ", "ki", 'k', 'p'},
            {u"ー", "", '_', '-'},
            {u"あ", "", '\b', 'a'},
            {u"っちゃ", "tc", 'y', 'h'},       // tc stands for っ only before h
            {u"っちゅ", "tc", 'y', 'h'},
            {u"っちぇ", "tc", 'y', 'h'},
            {u"っちぃ", "tc", 'y', 'h'},
            {u"っち", "tc", 'i', 'h'},
        };
        for (const auto &r : rows)
            QTest::newRow((QByteArray(r.before) + '+' + r.wrong).constData())
                << QString::fromUtf16(r.text) << QByteArray(r.before) << r.wrong << r.right;
    }
    void wrongKeyIsAMissAndChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, before);
        QFETCH(char, wrong);
        QFETCH(char, right);
        RomajiState st;
        QCOMPARE(firstMiss(text, before, st), -1);
        const RomajiStep miss = step(st, text, wrong);
        QVERIFY(!miss.hit);
        QCOMPARE(miss.completed, 0);
        // A miss hands back the old state as next, pending keys included, so nothing typed so far
        // is lost and the right key still hits afterwards.
        QCOMPARE(miss.next, st);
        QVERIFY(step(st, text, right).hit);
    }

    void cellsCompleteWhenTheirKanaIs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QList<int>>("completed"); // per key
        QTest::addColumn<QStringList>("shown");    // typed so far after each key
        QTest::newRow("kya") << u"きゃ"_s << "kya"_ba << QList<int>{0, 0, 2} << QStringList{"k", "ky", ""};
        // Typed on its own, ゃ is a separate cell: i completes き and the last a completes ゃ. Either
        // way the completed numbers add up to the two cells of the text.
        QTest::newRow("ki+xya") << u"きゃ"_s << "kixya"_ba << QList<int>{0, 1, 0, 0, 1}
                                << QStringList{"k", "", "x", "xy", ""};
        QTest::newRow("kka") << u"っか"_s << "kka"_ba << QList<int>{0, 1, 1} << QStringList{"k", "k", ""};
        // One key can finish a cell and stay pending for the next. Here k proves that the n was ん,
        // which completes one cell, and is itself the start of か.
        QTest::newRow("nka") << u"んか"_s << "nka"_ba << QList<int>{0, 1, 1} << QStringList{"n", "k", ""};
        QTest::newRow("nnka") << u"んか"_s << "nnka"_ba << QList<int>{0, 1, 0, 1}
                              << QStringList{"n", "", "k", ""};
        // t and c are both held back until h arrives. Then っ is complete with "ch" left pending,
        // and a completes ち and ゃ together.
        QTest::newRow("tcha") << u"っちゃ"_s << "tcha"_ba << QList<int>{0, 0, 1, 2}
                              << QStringList{"t", "tc", "ch", ""};
        QTest::newRow("n at end") << u"ん"_s << "nn"_ba << QList<int>{0, 1} << QStringList{"n", ""};
    }
    void cellsCompleteWhenTheirKanaIs()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, keys);
        QFETCH(QList<int>, completed);
        QFETCH(QStringList, shown);
        RomajiState st;
        for (int k = 0; k < keys.size(); ++k) {
            const RomajiStep r = step(st, text, keys[k]);
            QVERIFY2(r.hit, qPrintable(QString::number(k)));
            QCOMPARE(r.completed, completed[k]);
            QCOMPARE(typedSoFar(r.next), shown[k]);
            st = r.next;
        }
        QVERIFY(isDone(st, text));
    }

    void everyHitLeavesTheTextTypeable()
    {
        // A walk that takes a random hit key at each step, over drills and awkward
        // texts; from every state reached the suggestion must still finish the text.
        const QString keys = u"abcdefghijklmnopqrstuvwxyz'-.,[]!?/"_s;
        QStringList texts{makeSyllables(3), makeWords(4), u"んんっっんあっゃんゆっちゃんー"_s};
        // The fixed seed makes the random walk the same on each run, so a failure can be repeated.
        CRand r(9);
        for (const QString &text : texts) {
            RomajiState st;
            int steps = 0;
            while (!isDone(st, text) && steps++ < 1000) {
                QList<RomajiStep> hits;
                for (QChar k : keys) {
                    const RomajiStep h = step(st, text, char(k.unicode()));
                    if (h.hit) {
                        RomajiState rest = h.next;
                        int guard = 0;
                        // The suggestions are followed on a copy, so the walk's own state stays
                        // put. The guard ends the loop if hits ever stopped making progress, and
                        // the isDone check after it then fails.
                        while (!isDone(rest, text) && guard++ < 400) {
                            // Just the first suggested key is typed before asking again, so the
                            // states in the middle of a chunk are tested as well.
                            const std::string next = suggestedKeys(rest, text);
                            QVERIFY2(!next.empty(), qPrintable(text));
                            const RomajiStep g = step(rest, text, next[0]);
                            QVERIFY2(g.hit, qPrintable(text.mid(rest.cell, 3) + QString::fromStdString(rest.pending)));
                            rest = g.next;
                        }
                        QVERIFY(isDone(rest, text));
                        hits.append(h);
                    }
                }
                // An empty list would be a dead end: a state reached through accepted keys from
                // which no key leads on.
                QVERIFY2(!hits.isEmpty(), qPrintable(text.mid(st.cell, 3)));
                st = hits[r.index(int(hits.size()))].next;
            }
            QVERIFY(isDone(st, text));
        }
    }

    void singleNNeverEndsTheText()
    {
        // A single n completes ん only when a consonant follows, so at the end it stays open.
        const QString text = u"しんぶん"_s;
        RomajiState st;
        // The b after the first n completes ん, but the last n has nothing after it. Three cells
        // are done and the fourth waits with n pending, so a vowel misses and a second n closes
        // it.
        QCOMPARE(firstMiss(text, "shinbun", st), -1);
        QVERIFY(!isDone(st, text));
        QCOMPARE(st.cell, 3);
        QCOMPARE(suggestedKeys(st, text), std::string("n"));
        QVERIFY(!step(st, text, 'a').hit);
        QVERIFY(step(st, text, 'n').next.cell == 4);
        // Doubling needs a following kana too.
        st = {};
        // With っ as the last kana there is no consonant to double, so it has to be spelled out,
        // starting with x or l.
        QVERIFY(!step(st, u"っ", 'k').hit);
        QVERIFY(step(st, u"っ", 'x').hit);
        // Nothing more is taken once the text is done.
        st.cell = 1;
        QVERIFY(!step(st, u"あ", 'a').hit);
    }

    void suggestionsSpellTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("spelling");
        QTest::newRow("しゃしん") << u"しゃしん"_s << "shashinn"_ba;
        QTest::newRow("きっぷ") << u"きっぷ"_s << "kippu"_ba;
        // The suggestion writes ん as "nn" even before a consonant, where step would accept a
        // single n as well.
        QTest::newRow("かんじ") << u"かんじ"_s << "kannji"_ba;
        QTest::newRow("っな") << u"っな"_s << "xtuna"_ba;
        QTest::newRow("まっちゃ") << u"まっちゃ"_s << "maccha"_ba;
        // Each っ doubles the consonant of the kana that ends the run, so two of them before ぱ give
        // p, p and then "pa". Before な this is impossible, because "nn" is ん, and the suggestion
        // changes to "xtu".
        QTest::newRow("っっぱ") << u"っっぱ"_s << "pppa"_ba;
        QTest::newRow("ふぁいる") << u"ふぁいる"_s << "fairu"_ba;
        QTest::newRow("らーめん。") << u"らーめん。"_s << "ra-menn."_ba;
        QTest::newRow("ゃ") << u"ゃ"_s << "xya"_ba;
        QTest::newRow("ゐゑ") << u"ゐゑ"_s << "wyiwye"_ba; // wi/we are うぃ/うぇ in the input methods
        QTest::newRow("っちぇ") << u"っちぇ"_s << "cche"_ba;
    }
    void suggestionsSpellTheText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, spelling);
        QCOMPARE(QByteArray::fromStdString(suggestedSpelling(text)), spelling);
        QVERIFY(typesCompletely(text, spelling));
    }

    void suggestionContinuesWhatWasTyped()
    {
        const QString text = u"しゃしんき"_s;
        RomajiState st;
        // suggestedKeys covers the chunk in hand, not the whole text; suggestedSpelling is the one
        // that spells everything.
        QCOMPARE(suggestedKeys(st, text), std::string("sha"));
        // The y rules out "sha", so the rest has to come from a spelling that begins with the
        // pending "sy". The result of firstMiss is not needed here; the call serves to move st on.
        firstMiss(text, "sy", st);
        QCOMPARE(suggestedKeys(st, text), std::string("a"));
        st = {};
        firstMiss(text, "s", st);
        QCOMPARE(suggestedKeys(st, text), std::string("ha"));
        // Goes on from the s typed above, making "syasin". With き next, a k would be accepted here
        // too, but the suggestion stays with the second n.
        firstMiss(text, "yasin", st); // single n waiting for the k
        QCOMPARE(st.pending, std::string("n"));
        QCOMPARE(suggestedKeys(st, text), std::string("n"));
        st = {};
        firstMiss(text, "si", st);
        // The keys "si" have already completed し by themselves, so the contracted spelling is no
        // longer open and ゃ must be typed as a small kana.
        QCOMPARE(suggestedKeys(st, text), std::string("xya"));
        // Cell 5 is the end of this five-kana text; the result is an empty suggestion, not a read
        // past the end.
        QCOMPARE(suggestedKeys(RomajiState{5, {}}, text), std::string());
        // っち begun with t: the guide leads on through "tch".
        st = {};
        firstMiss(u"っちゃ"_s, "t", st);
        QCOMPARE(suggestedKeys(st, u"っちゃ"_s), std::string("c"));
        firstMiss(u"っちゃ"_s, "c", st);
        QCOMPARE(suggestedKeys(st, u"っちゃ"_s), std::string("h"));
    }

    void syllablesAreExactAndDeterministic()
    {
        QSet<QString> seen;
        for (std::uint32_t seed : {0u, 1u, 2u, 77u, 1734567890u}) {
            const QString a = makeSyllables(seed);
            QCOMPARE(a, makeSyllables(seed));
            QCOMPARE(a.size(), kDrillLength);
            QVERIFY(allKnown(a));
            // A small kana in the first cell would have nothing before it to combine with, and a っ
            // in the last cell nothing after it to double.
            QVERIFY(!isSmallTail(a[0].unicode()));
            QVERIFY(a.back() != u'っ');
            for (int i = 1; i < a.size(); ++i)
                if (isSmallTail(a[i].unicode())) // drawn with its syllable, never split
                    QVERIFY(!spellingsOf(a[i - 1].unicode(), a[i].unicode()).empty());
            QVERIFY(typesCompletely(a, QByteArray::fromStdString(suggestedSpelling(a))));
            seen.insert(a);
        }
        // Five different texts from five seeds show that the seed is really used, which the
        // comparison of equal seeds cannot.
        QCOMPARE(seen.size(), 5);
    }

    void syllablesFollowTheirFrequencies()
    {
        int common = 0, rare = 0;
        // 300 drills of 100 cells give 30,000 cells to count. The listed weights stand at 60 to 1
        // and the test asks for more than 20 to 1, which leaves room for chance; with fixed seeds
        // the counts are the same on each run.
        for (std::uint32_t seed = 0; seed < 300; ++seed) {
            const QString a = makeSyllables(seed);
            common += a.count(u'い');
            rare += a.count(u'ぬ');
        }
        // い is listed at 600, ぬ at 10 (of about 10 000).
        QVERIFY2(common > 20 * rare, qPrintable(QStringLiteral("%1 %2").arg(common).arg(rare)));
        // Without this, drills that never drew ぬ would satisfy the comparison above.
        QVERIFY(rare > 0);
    }

    void wordListIsLargeUniqueAndTypeable()
    {
        const auto words = commonWords();
        QVERIFY(words.size() >= 500);
        QSet<QString> unique;
        for (std::u16string_view w : words) {
            // A string_view need not end in a zero, so its length has to be passed along.
            const QString s = QString::fromUtf16(w.data(), qsizetype(w.size()));
            QVERIFY2(!s.isEmpty() && allKnown(s), qPrintable(s));
            // Words may hold hiragana and the long mark ー, but no punctuation, although the engine
            // can type marks such as 「 and 、.
            for (QChar c : s)
                QVERIFY2((c.unicode() >= 0x3041 && c.unicode() <= 0x3096) || c == u'ー', qPrintable(s));
            QVERIFY2(typesCompletely(s, QByteArray::fromStdString(suggestedSpelling(s))), qPrintable(s));
            unique.insert(s);
        }
        // The set drops duplicates, so equal sizes prove that each word is listed once.
        QCOMPARE(unique.size(), qsizetype(words.size()));
    }

    void wordDrillsAreWholeWords()
    {
        QSet<QString> words;
        for (std::u16string_view w : commonWords())
            words.insert(QString::fromUtf16(w.data(), qsizetype(w.size())));
        for (std::uint32_t seed : {0u, 5u, 1734567890u}) {
            const QString a = makeWords(seed);
            QCOMPARE(a, makeWords(seed));
            QCOMPARE(a.size(), kDrillLength);
            QVERIFY(typesCompletely(a, QByteArray::fromStdString(suggestedSpelling(a))));
            // Splits into list words (some split must exist; search all of them).
            QList<bool> reach(a.size() + 1, false);
            // reach[i] says that the first i cells can be split into list words. The empty start
            // counts as split, and each reachable i marks i + n for every word of n cells, up to
            // 12, that begins there. Taking the longest match alone would not do, because it can
            // leave a remainder that is no word.
            reach[0] = true;
            for (int i = 0; i < a.size(); ++i)
                if (reach[i])
                    for (int n = 1; i + n <= a.size() && n <= 12; ++n)
                        if (words.contains(a.mid(i, n)))
                            reach[i + n] = true;
            QVERIFY(reach.back());
            // Asked for its word ends: the same text, each piece up to an end a list word.
            QList<int> ends;
            // Asking for the ends must not disturb the draws, so the text has to stay the same.
            // Each entry is the index of a word's last cell: a first word of two kana ends at 1,
            // and the last word at 99.
            QCOMPARE(makeWords(seed, nullptr, &ends), a);
            QVERIFY(!ends.isEmpty());
            QCOMPARE(ends.last(), kDrillLength - 1);
            int from = 0;
            for (int e : ends) {
                // Each piece has at least one cell, and the next one starts at e + 1, so the
                // pieces cover the text without gap or overlap.
                QVERIFY(e >= from);
                QVERIFY2(words.contains(a.mid(from, e - from + 1)), qPrintable(a.mid(from, e - from + 1)));
                from = e + 1;
            }
        }
        QVERIFY(makeWords(1) != makeWords(2));
    }

    void userTextIsParsed_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QString>("kana");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("refused");
        QTest::newRow("hiragana") << "ねこ\nいぬ\n"_ba << u"ねこいぬ"_s << 0 << false;
        QTest::newRow("crlf and blank") << "ねこ\r\n\r\nいぬ"_ba << u"ねこいぬ"_s << 0 << false;
        QTest::newRow("katakana") << "カタカナ ヴァイオリン"_ba << u"かたかなゔぁいおりん"_s << 0 << false;
        // In half-width text the voiced mark is a character of its own; it is merged with the kana
        // before it, so ｶﾞ becomes the single cell が. Spaces are dropped.
        QTest::newRow("half width") << "ｶﾞｯｺｳ ﾊﾟﾝ｡"_ba << u"がっこうぱん。"_s << 0 << false;
        // After a tab comes the reading of the line. It alone is kept, folded to hiragana, and the
        // line does not count as skipped.
        QTest::newRow("reading") << "漢字\tかんじ\n学校\tガッコウ"_ba << u"かんじがっこう"_s << 0 << false;
        // A line with kanji and no reading is left out whole, its kana included, since the
        // remaining pieces would make no sense.
        QTest::newRow("kanji line left out") << "私は学生です\nねこ"_ba << u"ねこ"_s << 1 << false;
        // Latin letters and digits are taken out of a line that has kana, and this is no skip. A
        // line with nothing else, as in the only ascii row, counts as one.
        QTest::newRow("ascii dropped") << "abc ねこ 123!"_ba << u"ねこ"_s << 0 << false;
        QTest::newRow("punctuation") << "ラーメン、たべたい！「はい」？"_ba << u"らーめん、たべたい！「はい」？"_s << 0
                                     << false;
        QTest::newRow("bom") << "\xEF\xBB\xBFねこ"_ba << u"ねこ"_s << 0 << false;
        QTest::newRow("empty") << ""_ba << QString() << 0 << true;
        QTest::newRow("only ascii") << "hello world\n"_ba << QString() << 1 << true;
        QTest::newRow("only kanji") << "漢字\n東京"_ba << QString() << 2 << true;
        QTest::newRow("kanji reading") << "東京\t東京"_ba << QString() << 1 << true;
        // Marks alone do not make a drill, and the long mark counts as one of them: the text is
        // refused, although no line is counted as skipped.
        QTest::newRow("only punctuation") << "。、ーー！"_ba << QString() << 0 << true;
        QTest::newRow("not utf-8") << "\x82\xA0\x82\xA2"_ba << QString() << 0 << true; // あい in Shift-JIS
    }
    void userTextIsParsed()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QString, kana);
        QFETCH(int, skipped);
        QFETCH(bool, refused);
        const UserText t = parseUserText(utf8);
        QCOMPARE(t.kana, kana);
        // A non-empty error text is the sign of refusal. kana is then empty, while skippedLines
        // can still tell how many lines were left out.
        QCOMPARE(!t.error.isEmpty(), refused);
        QCOMPARE(t.skippedLines, skipped);
        if (!refused)
            QVERIFY(typesCompletely(t.kana, QByteArray::fromStdString(suggestedSpelling(t.kana))));
    }

    void textWindowGoesOnAndWraps()
    {
        const QString shortText = u"あいう"_s;
        const QString w = textWindow(shortText, 2);
        QCOMPARE(w.size(), kDrillLength);
        // Offset 2 starts at う and wraps round, repeating the three kana until the window has its
        // 100 cells.
        QVERIFY(w.startsWith(u"うあいう"));
        QCOMPARE(nextTextOffset(shortText, 2, 100), 0); // (2 + 100) % 3
        QString longText;
        for (int i = 0; i < 250; ++i)
            longText.append(QChar(u'あ' + 2 * (i % 40)));
        QCOMPARE(textWindow(longText, 0), longText.left(100));
        QCOMPARE(nextTextOffset(longText, 0, 100), 100);
        QCOMPARE(textWindow(longText, 100), longText.mid(100, 100));
        // 200 + 73 = 273, and 273 % 250 = 23. The window at 200 takes the last 50 cells and then
        // the first 50.
        QCOMPARE(nextTextOffset(longText, 200, 73), 23);
        QCOMPARE(textWindow(longText, 200), longText.mid(200) + longText.left(50));
        // An empty text has no length to wrap by, and a modulo by zero would be undefined, so it
        // gives an empty window and offset 0.
        QCOMPARE(textWindow(QString(), 5), QString());
        QCOMPARE(nextTextOffset(QString(), 5, 5), 0);
    }

    void drillKeysAreClassedAndCounted_data()
    {
        QTest::addColumn<unsigned>("ch");
        QTest::addColumn<int>("kind");
        // Adding 0u turns the character into an unsigned int, the type of the ch column.
        QTest::newRow("letter") << 'k' + 0u << int(KeyClass::Judged);
        QTest::newRow("space") << ' ' + 0u << int(KeyClass::Judged);
        QTest::newRow("tilde") << '~' + 0u << int(KeyClass::Judged);
        // Keys of the Miss class count as wrong whatever the text expects, even byte 0, which
        // judge in the other drills passes over. Ignored keys leave the counts alone.
        QTest::newRow("Backspace") << 8u << int(KeyClass::Miss);
        QTest::newRow("Tab") << 9u << int(KeyClass::Miss);
        QTest::newRow("Ctrl+@") << 0u << int(KeyClass::Miss);
        QTest::newRow("DEL") << 127u << int(KeyClass::Miss);
        QTest::newRow("half-width kana") << 0xB1u << int(KeyClass::Miss);
        QTest::newRow("Enter") << 13u << int(KeyClass::Ignored);
        QTest::newRow("Esc") << 27u << int(KeyClass::Ignored);
    }
    void drillKeysAreClassedAndCounted()
    {
        QFETCH(unsigned, ch);
        QFETCH(int, kind);
        QCOMPARE(int(classifyKey(ch)), kind);
        RomajiDrill d;
        startDrill(d, QStringLiteral("かさ"));
        const KeyOutcome k = typeKey(d, ch);
        QCOMPARE(k.counted, kind != int(KeyClass::Ignored));
        const bool hit = ch == 'k';
        QCOMPARE(k.hit, hit);
        QCOMPARE(d.hits, hit ? 1 : 0);
        QCOMPARE(d.misses, k.counted && !hit ? 1 : 0);
        QCOMPARE(d.missed[0], k.counted && !hit);
        // The entry holds the cell, its kana, the byte typed and the key that was expected. The
        // outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        if (k.counted && !hit)
            QCOMPARE(d.missList, (QList<RomajiMiss>{{0, u'か', (unsigned char)ch, 'k'}}));
    }

    void finishedDrillTakesNoKey()
    {
        RomajiDrill d;
        startDrill(d, QStringLiteral("あい"), 7);
        QCOMPARE(d.textOffset, 7);
        QVERIFY(typeKey(d, 'a').hit);
        QCOMPARE(nextKey(d), (unsigned char)'i');
        QCOMPARE(typeKey(d, 'i').completed, 1);
        QVERIFY(d.done());
        // 0 stands for no key left. A key typed from now on is not counted, so extra typing after
        // the end does not change the score.
        QCOMPARE(nextKey(d), (unsigned char)0);
        QVERIFY(!typeKey(d, 'x').counted);
        QCOMPARE(d.misses, 0);
        QCOMPARE(d.cellsDone(), 2);
        // At most the 100 cells of a drill are taken.
        startDrill(d, QString(150, QChar(u'あ')));
        QCOMPARE(d.text.size(), 100);
    }

    void guideUnderEachCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rest");
        // The plain literals fit the QString columns because Qt Test converts a streamed const
        // char * to QString.
        QTest::newRow("a syllable under its first kana") << u"しゃしん"_s << QByteArray() << 0 << "" << "sha";
        QTest::newRow("nothing under its small kana") << u"しゃしん"_s << QByteArray() << 1 << "" << "";
        QTest::newRow("a later cell") << u"しゃしん"_s << QByteArray() << 2 << "" << "shi";
        QTest::newRow("ん") << u"しゃしん"_s << QByteArray() << 3 << "" << "nn";
        QTest::newRow("typed s") << u"しゃしん"_s << QByteArray("s") << 0 << "s" << "ha";
        QTest::newRow("typed sy") << u"しゃしん"_s << QByteArray("sy") << 0 << "sy" << "a";
        QTest::newRow("si: し is done, ゃ on its own") << u"しゃしん"_s << QByteArray("si") << 1 << "" << "xya";
        QTest::newRow("a done cell") << u"しゃしん"_s << QByteArray("si") << 0 << "" << "";
        // The keys already typed steer the guide: t leads on to "ti" and c to "chi", since "ci"
        // would be し.
        QTest::newRow("ち after t is ti") << u"ち"_s << QByteArray("t") << 0 << "t" << "i";
        QTest::newRow("ち after c is chi") << u"ち"_s << QByteArray("c") << 0 << "c" << "hi";
        QTest::newRow("っ doubles the next consonant") << u"きっと"_s << QByteArray() << 1 << "" << "t";
        QTest::newRow("っ with one t typed") << u"きっと"_s << QByteArray("kit") << 1 << "t" << "t";
        // The second t completes っ and already belongs to と, so it is shown as typed under cell 2,
        // whereas in the row above the only t still stands under っ.
        QTest::newRow("と after tt") << u"きっと"_s << QByteArray("kitt") << 2 << "t" << "o";
        QTest::newRow("ん at the end after n") << u"ほん"_s << QByteArray("hon") << 1 << "n" << "n";
        QTest::newRow("beyond the text") << u"ほん"_s << QByteArray() << 2 << "" << "";
    }
    void guideUnderEachCell()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, keys);
        QFETCH(int, cell);
        QFETCH(QString, typed);
        QFETCH(QString, rest);
        RomajiState st;
        QCOMPARE(firstMiss(text, keys, st), -1);
        const CellGuide g = cellGuide(st, text, cell);
        QCOMPARE(g.typed, typed);
        QCOMPARE(g.rest, rest);
    }

    void guideSpellsTheWholeDrill()
    {
        // Typing what the guide shows, cell by cell, completes a drawn drill.
        const QString text = makeSyllables(4242);
        RomajiState st;
        int keys = 0;
        while (!isDone(st, text) && keys < 1000) {
            // The guide for the cell in hand must always offer a key, or the typist would be stuck
            // without a hint. The limit of 1000 keys matters only if hits stopped moving the state
            // on; 100 cells need far fewer.
            const CellGuide g = cellGuide(st, text, st.cell);
            QVERIFY2(!g.rest.isEmpty(), qPrintable(text.mid(st.cell)));
            const RomajiStep r = step(st, text, char(g.rest.at(0).unicode()));
            QVERIFY(r.hit);
            st = r.next;
            ++keys;
        }
        QVERIFY(isDone(st, text));
    }
};

// Strings and states need no application object, so the main without one is enough.
QTEST_APPLESS_MAIN(TestRomaji)
#include "tst_romaji.moc"
