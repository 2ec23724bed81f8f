#include "drill/character_drill.h"
#include "drill/drill_sources.h"
#include "drill/romaji_course.h"
#include "drill/romaji_running.h"
#include "platform/kana_tables.h"

#include <QtTest>

using namespace pelko;

namespace {

PelkoState settings(int type, int mode = 0)
{
    PelkoState s;
    s.m_TypeFlug = type;
    s.m_ModeFlug = mode;
    return s;
}

std::unique_ptr<RunningDrill> made(const PelkoState &s, BuildResult &result, WeakStats stats = {})
{
    return chooseSource(s, std::move(stats))->make(42, 60, result);
}

} // namespace

class TestRunningDrill : public QObject
{
    Q_OBJECT

private slots:
    // The character drill of each type: the current cell's look, a right and a
    // wrong key, ignored keys, the guide's key and what the log and the history get.
    // The kana drill asks for the key that carries each kana; a keyboard in the
    // kana layout types the kana itself (0xA1..0xDF once read), and that is the same key.
    void kanaDrillTakesTheKanaOfItsKeys()
    {
        BuildResult r = BuildResult::Error;
        std::unique_ptr<RunningDrill> d = made(settings(3, 0), r);
        QVERIFY(d && r == BuildResult::Ok);
        const DrillKeys &k = dynamic_cast<const CharacterDrill &>(*d).keys();
        const unsigned char kana0 = k.m_Display[0], key0 = k.m_Question[0];
        QCOMPARE(kana::keyOfKana(kana0), key0);
        const TakeOutcome hit = d->take(kana0);
        QCOMPARE(hit.result, TakeResult::Hit);
        QCOMPARE(hit.key.typed, hit.key.asked); // kept as the key, as the records keep keys
        // Another drill kana, on another key: a miss, kept as its key.
        unsigned char other = 0;
        for (char c : kana::drillKana())
            if (kana::keyOfKana((unsigned char)c) != k.m_Question[1]) {
                other = (unsigned char)c;
                break;
            }
        const TakeOutcome miss = d->take(other);
        QCOMPARE(miss.result, TakeResult::Miss);
        QCOMPARE(miss.key.typed, QChar(char16_t(kana::keyOfKana(other))));
        // The key itself still counts, as before.
        QCOMPARE(d->take(k.m_Question[2]).result, TakeResult::Hit);
        // A kana on no drill key (the voiced mark) is a miss as typed.
        QCOMPARE(d->take(0xDE).result, TakeResult::Miss);
        QCOMPARE(int(d->log().typed[3]), 0xDE);
    }

    void characterDrillTakesEveryKey_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("guide"); // GuideClass of a non-space key
        QTest::newRow("letters") << 1 << 0 << int(GuideClass::Alpha);
        QTest::newRow("letters, blind master") << 1 << 1 << int(GuideClass::Alpha);
        QTest::newRow("word processor") << 2 << 0 << int(GuideClass::Alpha);
        QTest::newRow("kana, blind master") << 3 << 1 << int(GuideClass::Kana);
        QTest::newRow("digits") << 4 << 0 << int(GuideClass::Suuji);
    }
    void characterDrillTakesEveryKey()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(int, guide);
        BuildResult r = BuildResult::Error;
        std::unique_ptr<RunningDrill> d = made(settings(type, mode), r);
        QVERIFY(d && r == BuildResult::Ok);
        const DrillKeys &k = dynamic_cast<const CharacterDrill &>(*d).keys();
        QCOMPARE(d->type(), type);
        QCOMPARE(d->cellCount(), kDrillLength);

        for (int i = 0; i < 3; ++i) {
            const DrillCell c = d->cell(i);
            QCOMPARE(c.tinted, mode == 1);
            QCOMPARE(c.mark, CellMark::None);
            const bool space = (type == 1 || type == 2) && k.m_Question[i] == ' ';
            if (i == 0) {
                QCOMPARE(c.spaceNext, space);
                if (!space)
                    QCOMPARE(c.ink, mode == 1 && type != 4 ? CellInk::White : CellInk::Blue);
            } else {
                QCOMPARE(c.ink, CellInk::Black);
                QVERIFY(!c.spaceNext);
            }
        }
        const GuideKey g = d->nextKey();
        QCOMPARE(g.key, k.m_Display[0]);
        QCOMPARE(int(g.cls), k.m_Question[0] == ' ' && type <= 2 ? int(GuideClass::Space) : guide);

        QCOMPARE(d->take(13).result, TakeResult::Ignored);
        QCOMPARE(d->take(27).result, TakeResult::Ignored);
        QCOMPARE(d->currentCell(), 0);

        const TakeOutcome hit = d->take(k.m_Question[0]);
        QCOMPARE(hit.result, TakeResult::Hit);
        QCOMPARE(hit.keys, 1);
        QCOMPARE(hit.key.cell, 0);
        QCOMPARE(hit.key.asked, keyCharOf(k.m_Question[0]));
        QCOMPARE(hit.key.shown, keyCharOf(k.m_Display[0]));
        QCOMPARE(d->cell(0).mark, CellMark::Circle);
        QVERIFY(!d->cell(0).spaceNext);

        const unsigned char wrong = k.m_Question[1] == '#' ? '%' : '#';
        const TakeOutcome miss = d->take(wrong);
        QCOMPARE(miss.result, TakeResult::Miss);
        QCOMPARE(miss.key.typed, QChar(char16_t(wrong)));
        QCOMPARE(d->cell(1).mark, CellMark::Cross);
        QCOMPARE(d->currentCell(), 2);
        // Backspace is a typed key like any other.
        QCOMPARE(d->take(8).result, k.m_Question[2] == 8 ? TakeResult::Hit : TakeResult::Miss);

        const DrillCounts n = d->counts();
        QCOMPARE(n.hits, 1);
        QCOMPARE(n.misses, 2);
        QCOMPARE(n.unit, CountUnit::Characters);

        const DrillLog log = d->log();
        QCOMPARE(log.type, type);
        QVERIFY(log.asked == k.m_Question && log.shown == k.m_Display && log.typed == k.m_Input);
        QCOMPARE(int(log.typed[1]), int(wrong));
        QVERIFY(!log.missedKeys);

        for (int i = 3; i < kDrillLength; ++i)
            QCOMPARE(d->take(k.m_Question[i]).finished, i == kDrillLength - 1);
        QVERIFY(d->finished());
        QCOMPARE(d->take('a').result, TakeResult::Ignored);
        QCOMPARE(d->nextKey().key, (unsigned char)0);
        QCOMPARE(d->counts().hits, 98);
    }

    // The romaji drill: spellings, a miss that keeps the key, the typed letters
    // under the current cell, and the record of the misses.
    void romajiDrillJudgesKeystrokes()
    {
        RomajiRunningDrill d(QStringLiteral("かきゃん"), 0);
        QCOMPARE(d.cellCount(), 4);
        QVERIFY(d.showsTyping());
        QCOMPARE(d.spellings(), QStringList({"ka", "kya", "", "nn"}));
        QCOMPARE(d.nextKey(), (GuideKey{GuideClass::Alpha, 'K'}));
        QCOMPARE(d.cell(0), (DrillCell{u'か', CellMark::None, CellInk::Blue, false, false}));
        QCOMPARE(d.cell(1).ink, CellInk::Black);

        QCOMPARE(d.take('k').result, TakeResult::Hit);
        QCOMPARE(d.typedSoFar(), QStringLiteral("k"));
        QCOMPARE(d.spellings().first(), QStringLiteral("a"));
        const TakeOutcome miss = d.take('x');
        QCOMPARE(miss.result, TakeResult::Miss);
        QCOMPARE(miss.key.cell, 0);
        QCOMPARE(miss.key.asked, QChar(u'a'));
        QCOMPARE(miss.key.shown, QChar(u'か'));
        QCOMPARE(miss.key.typed, QChar(u'x'));
        QCOMPARE(miss.keys, 2);
        // The miss takes nothing: the same key is still asked, the cell shows the cross.
        QCOMPARE(d.typedSoFar(), QStringLiteral("k"));
        QCOMPARE(d.nextKey().key, (unsigned char)'A');
        QCOMPARE(d.cell(0).mark, CellMark::Cross);
        QCOMPARE(d.take(13).result, TakeResult::Ignored);

        for (char c : std::string("akya"))
            QCOMPARE(d.take((unsigned char)c).result, TakeResult::Hit);
        QCOMPARE(d.currentCell(), 3);
        QCOMPARE(d.cell(0).mark, CellMark::Cross);
        QCOMPARE(d.cell(1).mark, CellMark::Circle);
        QCOMPARE(d.cell(2).mark, CellMark::Circle);
        QCOMPARE(d.spellings(), QStringList({"", "", "", "nn"}));
        QVERIFY(!d.take('n').finished);
        QVERIFY(d.take('n').finished);
        QVERIFY(d.finished());
        QCOMPARE(d.take('a').result, TakeResult::Ignored);

        const DrillCounts n = d.counts();
        QCOMPARE(n.hits, 7);
        QCOMPARE(n.misses, 1);
        QCOMPARE(n.unit, CountUnit::Keystrokes);
        const DrillLog log = d.log();
        QCOMPARE(log.type, kRomajiType);
        QVERIFY(log.missedKeys);
        QCOMPARE(*log.missedKeys, (QList<romaji::RomajiMiss>{{0, u'か', 'x', 'a'}}));
    }

    void clockReachesItsLimit()
    {
        RomajiRunningDrill timed(QStringLiteral("あ"), 2);
        QVERIFY(!timed.tick());
        QVERIFY(timed.tick());
        QCOMPARE(timed.elapsed(), 2);
        QCOMPARE(timed.limit(), 2);
        RomajiRunningDrill open(QStringLiteral("あ"), 0);
        for (int i = 0; i < 100; ++i)
            QVERIFY(!open.tick());
    }

    // Which source the settings name, and what each one does.
    void sourcesFollowTheSettings()
    {
        int reads = 0;
        const WeakStats stats = [&reads] {
            ++reads;
            return std::vector<KeyStat>{{'a', 100, 90, 900.0}};
        };
        BuildResult r = BuildResult::Ok;

        // The character generator: the drill buildDrill makes from the seed.
        std::unique_ptr<RunningDrill> d = made(settings(2), r, stats);
        DrillBytes q{}, shown{};
        QCOMPARE(buildDrill(2, 0, 42, q, shown), BuildResult::Ok);
        QVERIFY(dynamic_cast<const CharacterDrill &>(*d).keys().m_Question == q);
        QCOMPARE(d->limit(), 60);
        QCOMPARE(reads, 0);

        // Blind master has no pattern for digits, nor for kana in romaji.
        QVERIFY(!made(settings(4, 1), r));
        QCOMPARE(r, BuildResult::NoPattern);
        QVERIFY(!made(settings(kRomajiType, 1), r));
        QCOMPARE(r, BuildResult::NoPattern);

        // The weak-key draw reads the figures once per drill; ブラインドマスター turns it off.
        PelkoState weak = settings(1);
        weak.m_WeakKeysFlug = 1;
        std::unique_ptr<DrillSource> source = chooseSource(weak, stats);
        QVERIFY(source->weakKeys());
        QVERIFY(source->make(42, 0, r));
        QCOMPARE(reads, 1);
        weak.m_TypeFlug = kRomajiType;
        source = chooseSource(weak, stats);
        QVERIFY(source->weakKeys());
        QVERIFY(dynamic_cast<RomajiRunningDrill *>(source->make(42, 0, r).get()));
        QCOMPARE(reads, 2);
        weak.m_ModeFlug = 1;
        weak.m_TypeFlug = 1;
        QVERIFY(!chooseSource(weak, stats)->weakKeys());

        // The user's text, drilled as it stands even in the weak-key mode, goes
        // on after the cells completed.
        PelkoState text = settings(kRomajiType);
        text.m_WeakKeysFlug = 1;
        text.m_TextKana = QStringLiteral("あいうえお").repeated(30);
        text.m_TextOffset = 3;
        source = chooseSource(text, stats);
        QVERIFY(!source->weakKeys());
        std::unique_ptr<RunningDrill> t = source->make(1, 0, r);
        QCOMPARE(dynamic_cast<RomajiRunningDrill &>(*t).drill().text.left(3), QStringLiteral("えおあ"));
        for (char c : std::string("eoa"))
            t->take((unsigned char)c);
        source->finished(*t, text);
        QCOMPARE(text.m_TextOffset, 6);
        QCOMPARE(reads, 2);
    }

    void courseStageIsASource()
    {
        BuildResult r = BuildResult::Error;
        PelkoState s = settings(kRomajiType);
        s.m_CourseStage = 2;
        s.m_TextKana = QStringLiteral("あいうえお"); // a chosen stage comes before the user's text
        s.m_WeakKeysFlug = 1;
        std::unique_ptr<DrillSource> source = chooseSource(s, {});
        QCOMPARE(source->courseStage(), 2);
        QVERIFY(!source->weakKeys());
        std::unique_ptr<RunningDrill> d = source->make(7, 40, r);
        QCOMPARE(r, BuildResult::Ok);
        QCOMPARE(d->type(), kRomajiType);
        QCOMPARE(d->limit(), 40);
        QCOMPARE(dynamic_cast<RomajiRunningDrill &>(*d).drill().text, course::makeStageDrill(2, 7));
        // The guide under the cells: the whole first spelling, then what is left of it.
        const romaji::CellGuide first = d->guideUnder(0);
        QCOMPARE(first.typed, QString());
        QVERIFY(!first.rest.isEmpty());
        d->take((unsigned char)first.rest.at(0).toLatin1());
        const romaji::CellGuide after = d->guideUnder(d->currentCell());
        QVERIFY(d->currentCell() == 1 || after.typed == first.rest.left(1));
        // Outside the course, or in another type, the course takes no part.
        QCOMPARE(chooseSource(settings(kRomajiType), {})->courseStage(), 0);
        s.m_TypeFlug = 1;
        QCOMPARE(chooseSource(s, {})->courseStage(), 0);
        s.m_TypeFlug = kRomajiType;
        s.m_ModeFlug = 1; // ブラインドマスター refuses the romaji drill, course or not
        QVERIFY(!chooseSource(s, {})->make(1, 0, r));
        QCOMPARE(r, BuildResult::NoPattern);
        // A character drill has no romaji guide.
        QCOMPARE(made(settings(1), r)->guideUnder(0), romaji::CellGuide());
    }
};

QTEST_APPLESS_MAIN(TestRunningDrill)
#include "tst_running_drill.moc"
