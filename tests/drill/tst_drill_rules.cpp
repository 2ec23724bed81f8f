/*
 * Checks the drill rules through their plain functions, without a window: how a key event becomes
 * one byte, how seeded draws become the 100 bytes of a question, how typed bytes are judged, and
 * how rates, records, grid and captions come out. The class has no data members, so no test
 * depends on another. Table-driven tests come in pairs: a slot ending in _data fills the rows, and
 * Qt Test runs the slot of the same name once for each row. Expected draws are fixed numbers, so a
 * change to the generator, the order of draws or a letter set shows up here.
 */
#include "drill/PelkoState.h"
#include "drill/drill_rules.h"
#include "drill/grid_geometry.h"
#include "platform/kana_tables.h"
#include "drill/key_input.h"
#include "platform/clock.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace pelko;

namespace {
QByteArray bytes(const DrillBytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), kDrillLength); }
}

class TestDrillRules : public QObject
{
    Q_OBJECT
private slots:
    void keysCarryWhatTheCharacterMessageWould_data()
    {
        // Qt Test checks the type of each streamed value against its column, so key codes and
        // characters are cast to int; a bare Qt::Key_A or 'a' would not match.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("byte");
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                  alt = Qt::AltModifier;
        QTest::newRow("letter") << int(Qt::Key_A) << none << QStringLiteral("a") << int('a');
        // Alt suppresses the character even when the event carries text, with or without Ctrl: the
        // text of the ctrl+alt+a row, character 1, would otherwise come out as byte 1.
        QTest::newRow("alt+letter") << int(Qt::Key_A) << alt << QStringLiteral("a") << kNoCharacter;
        QTest::newRow("alt+space") << int(Qt::Key_Space) << alt << QStringLiteral(" ") << kNoCharacter;
        QTest::newRow("ctrl+alt+a") << int(Qt::Key_A) << (ctrl | alt) << QString(QChar(1)) << kNoCharacter;
        // Delete arrives with text and still yields no character, while Shift+Tab has no text and
        // yields 9, so the text cannot simply be passed on.
        QTest::newRow("delete") << int(Qt::Key_Delete) << none << QString(QChar(0x7F)) << kNoCharacter;
        QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << shift << QString() << 9;
        QTest::newRow("tab") << int(Qt::Key_Tab) << none << QStringLiteral("\t") << 9;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << QStringLiteral("\b") << 8;
        QTest::newRow("return") << int(Qt::Key_Return) << none << QStringLiteral("\r") << 13;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QStringLiteral("\r") << 13;
        QTest::newRow("escape") << int(Qt::Key_Escape) << none << QString(QChar(27)) << 27;
        // Zero is a real result here, the byte of Ctrl+@. Where the text is missing, the expected
        // byte equals the low five bits of the key code: '@' 0x40 gives 0, 'A' 0x41 gives 1, '['
        // 0x5B gives 27.
        QTest::newRow("ctrl+@ without text") << int(Qt::Key_At) << ctrl << QString() << 0;
        QTest::newRow("ctrl+space") << int(Qt::Key_Space) << ctrl << QString(QChar(0)) << 0;
        QTest::newRow("ctrl+a without text") << int(Qt::Key_A) << ctrl << QString() << 1;
        QTest::newRow("ctrl+z") << int(Qt::Key_Z) << ctrl << QString(QChar(26)) << 26;
        QTest::newRow("ctrl+[") << int(Qt::Key_BracketLeft) << ctrl << QString() << 27;
        QTest::newRow("f1") << int(Qt::Key_F1) << none << QString() << kNoCharacter;
        QTest::newRow("left") << int(Qt::Key_Left) << none << QString() << kNoCharacter;
        QTest::newRow("shift alone") << int(Qt::Key_Shift) << shift << QString() << kNoCharacter;
        QTest::newRow("half-width ta") << int(Qt::Key_unknown) << none << QStringLiteral("ﾀ") << 0xC0;
        QTest::newRow("full-width a") << 0x30A2 << none << QStringLiteral("ア") << 0xB1;
        QTest::newRow("small a") << 0x30A1 << shift << QStringLiteral("ァ") << 0xA7;
        QTest::newRow("tsu") << 0x30C4 << none << QStringLiteral("ツ") << 0xC2;
        QTest::newRow("small tsu") << 0x30C3 << shift << QStringLiteral("ッ") << 0xAF;
        QTest::newRow("wo") << 0x30F2 << shift << QStringLiteral("ヲ") << 0xA6;
        QTest::newRow("n") << 0x30F3 << none << QStringLiteral("ン") << 0xDD;
        QTest::newRow("prolonged") << 0x30FC << none << QStringLiteral("ー") << 0xB0;
        QTest::newRow("full stop") << 0x3002 << shift << QStringLiteral("。") << 0xA1;
        QTest::newRow("opening bracket") << 0x300C << shift << QStringLiteral("「") << 0xA2;
        QTest::newRow("closing bracket") << 0x300D << shift << QStringLiteral("」") << 0xA3;
        QTest::newRow("comma") << 0x3001 << shift << QStringLiteral("、") << 0xA4;
        QTest::newRow("middle dot") << 0x30FB << shift << QStringLiteral("・") << 0xA5;
        QTest::newRow("voiced mark") << 0x309B << none << QStringLiteral("゛") << 0xDE;
        QTest::newRow("semi-voiced mark") << 0x309C << none << QStringLiteral("゜") << 0xDF;
        // In half-width form ガ takes two bytes, ｶ and the voiced mark, but one key event yields
        // one byte, so the composed character falls back to '?'.
        QTest::newRow("voiced ga: two keys, not one") << 0x30AC << none << QStringLiteral("ガ") << int('?');
        // An input method in hiragana direct input hands over hiragana for the same keys.
        QTest::newRow("hiragana a") << int(Qt::Key_unknown) << none << QStringLiteral("あ") << 0xB1;
        // Hiragana lies 0x60 below katakana in Unicode, っ U+3063 against ッ U+30C3, and both have
        // to end at the same byte.
        QTest::newRow("hiragana small tsu") << int(Qt::Key_unknown) << shift << QStringLiteral("っ") << 0xAF;
        QTest::newRow("hiragana wo") << int(Qt::Key_unknown) << shift << QStringLiteral("を") << 0xA6;
        QTest::newRow("hiragana n") << int(Qt::Key_unknown) << none << QStringLiteral("ん") << 0xDD;
        QTest::newRow("voiced hiragana ga: two keys, not one") << int(Qt::Key_unknown) << none << QStringLiteral("が") << int('?');
    }
    void keysCarryWhatTheCharacterMessageWould()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, byte);
        QCOMPARE(keyToByte(key, Qt::KeyboardModifiers(modifiers), text), byte);
    }

    void everyHalfWidthKanaHasOneFullWidthKey()
    {
        // NFKC folds each half-width byte to its full-width form; the key table must invert it.
        for (int b = 0xA1; b <= 0xDF; ++b) {
            // U+FF61 to U+FF9F stand in the same order as the bytes 0xA1 to 0xDF, so 0xB1 becomes
            // U+FF71, which folds to ア. For 0xDE the fold gives the combining mark U+3099, not the
            // U+309B of the voiced mark row, so fullWidthKanaByte has to accept the combining
            // form.
            const QString full = QString(QChar(char16_t(0xFF61 + b - 0xA1))).normalized(QString::NormalizationForm_KC);
            QCOMPARE(full.size(), 1);
            QCOMPARE(int(fullWidthKanaByte(full.at(0).unicode())), b);
        }
    }

    void normalDrillsFollowTheSequence()
    {
        // Seed 1 gives r = 41, 18467, 6334, ...: letters 0, 15, 5 -> " oe".
        DrillBytes b{};
        // An index is r * n / 32768 in integer arithmetic. With the 27 entries of the letter set,
        // 18467 * 27 / 32768 = 15, which is 'o' because the space holds index 0.
        QVERIFY(makeQuestion(1, 1, b));
        QCOMPARE(bytes(b).left(3), QByteArray(" oe"));
        QVERIFY(makeQuestion(4, 1, b));
        QCOMPARE(bytes(b).left(3), QByteArray("051")); // 41*10/32768=0, 5.6, 1.9
        // Same second, same drill.
        DrillBytes a{}, c{};
        makeQuestion(3, 777, a);
        makeQuestion(3, 777, c);
        QCOMPARE(bytes(a), bytes(c));
    }

    void everyTypeDrawsFromItsSet()
    {
        for (std::uint32_t seed : {0u, 1u, 99u, 1734567890u}) {
            DrillBytes b{};
            QVERIFY(makeQuestion(1, seed, b));
            // strchr also finds the terminating zero of the set, so the character itself must be
            // non-zero for the match to count.
            for (unsigned char c : b)
                QVERIFY(std::strchr(kLetters, c) && c);
            QVERIFY(makeQuestion(2, seed, b));
            for (int i = 0; i < kDrillLength; ++i)
                QVERIFY(i % 2 ? std::strchr(kVowels, b[i]) != nullptr : std::strchr(kConsonants, b[i]) != nullptr);
            QVERIFY(b[0] != 0);
            QVERIFY(makeQuestion(3, seed, b));
            for (unsigned char c : b)
                QVERIFY(kana::drillKana().contains(char(c)));
            QVERIFY(makeQuestion(4, seed, b));
            for (unsigned char c : b)
                QVERIFY(c >= '0' && c <= '9');
        }
        // Types outside 1 to 4 are refused through the return value, so a caller has to test it
        // before using the array.
        DrillBytes b{};
        QVERIFY(!makeQuestion(5, 1, b));
        QVERIFY(!makeQuestion(0, 1, b));
    }

    void wordProDrawsEvenPositionsFirst()
    {
        // Even positions take the first 50 draws: position 0 is consonants[41*22/32768 = 0].
        DrillBytes b{};
        makeQuestion(2, 1, b);
        QCOMPARE(char(b[0]), ' ');
        QCOMPARE(char(b[2]), kConsonants[18467 * 22 / 32768]);
        // A second generator with the same seed skips the 50 draws of the even positions, so its
        // 51st value must be the one that picked the vowel at position 1. An extra draw inside
        // makeQuestion would shift this.
        CRand r(1);
        for (int i = 0; i < 50; ++i)
            r.rand();
        QCOMPARE(char(b[1]), kVowels[r.index(5)]);
    }

    void blindMasterColumns()
    {
        DrillBytes b{};
        QVERIFY(makeBlindQuestion(1, 42, b));
        for (int i = 0; i < kDrillLength; ++i) {
            // The column, i % 10, fixes which keys may appear. Columns 3 and 4 share one group of
            // six, columns 5 and 6 another, and column 9 has just 'p', which is why positions 9
            // and 99 can be checked exactly.
            const char *groups[10] = {"qaz", "wsx", "edc", "rfvtgb", "rfvtgb", "yhnujm", "yhnujm", "ik", "ol", "p"};
            QVERIFY2(std::strchr(groups[i % 10], b[i]), qPrintable(QString::number(i)));
        }
        QCOMPARE(char(b[9]), 'p');
        QCOMPARE(char(b[99]), 'p');
        QVERIFY(makeBlindQuestion(3, 42, b));
        const QByteArray little = QByteArray("\xDC\xBE\xDA\xD2\xCE\xB9\xDB\xCD\xD1");
        QVERIFY(little.contains(char(b[9])));
        QVERIFY(!makeBlindQuestion(2, 1, b));
        QVERIFY(!makeBlindQuestion(4, 1, b));
    }

    void buildCombinesArrays()
    {
        DrillBytes q{}, d{};
        // q receives the keys to press and d the matching characters. For type 1, d is q in
        // capitals; for type 4 both are equal; for type 3, q holds the key of each kana in d.
        QCOMPARE(buildDrill(1, 0, 5, q, d), BuildResult::Ok);
        for (int i = 0; i < kDrillLength; ++i)
            QCOMPARE(d[i], q[i] == ' ' ? (unsigned char)' ' : (unsigned char)std::toupper(q[i]));
        QCOMPARE(buildDrill(3, 0, 5, q, d), BuildResult::Ok);
        for (int i = 0; i < kDrillLength; ++i)
            QCOMPARE(q[i], kana::keyOfKana(d[i]));
        QCOMPARE(buildDrill(4, 0, 5, q, d), BuildResult::Ok);
        QCOMPARE(bytes(q), bytes(d));
        // The second argument selects the pattern: 1 has nothing for types 2 and 4, the same ones
        // makeBlindQuestion refuses, while an unknown value such as 2 is an Error.
        QCOMPARE(buildDrill(2, 1, 5, q, d), BuildResult::NoPattern);
        QCOMPARE(buildDrill(4, 1, 5, q, d), BuildResult::NoPattern);
        QCOMPARE(buildDrill(1, 2, 5, q, d), BuildResult::Error);
        QCOMPARE(buildRefusalText(BuildResult::NoPattern), QStringLiteral("このパターンはありません！"));
    }

    void kanaKeyTable_data()
    {
        QTest::addColumn<int>("kana");
        QTest::addColumn<int>("key");
        QTest::newRow("ｱ") << 0xB1 << int('3');
        QTest::newRow("ｹ") << 0xB9 << int(':');
        QTest::newRow("ﾍ") << 0xCD << int('^');
        QTest::newRow("ﾛ") << 0xDB << int('\\');
        QTest::newRow("ﾜ") << 0xDC << int('0');
        QTest::newRow("ｦ") << 0xA6 << int('0');
        QTest::newRow("ﾝ") << 0xDD << int('y');
        QTest::newRow("dakuten") << 0xDE << 0;
    }
    void kanaKeyTable()
    {
        QFETCH(int, kana);
        QFETCH(int, key);
        QCOMPARE(int(kana::keyOfKana(kana)), key);
        // The way back is skipped for a kana without a key, and for ｦ 0xA6: it shares '0' with ﾜ
        // 0xDC, and kanaOfKey('0') answers ﾜ. The shared key is also why 46 drill kana need just
        // 45 keys.
        if (key && kana != 0xA6)
            QCOMPARE(int(kana::kanaOfKey(key)), kana);
    }

    void kanaTablesAreComplete()
    {
        QCOMPARE(kana::drillKana().size(), 46);
        int keys = 0;
        for (int k = 0; k < 256; ++k)
            keys += kana::kanaOfKey(k) != 0;
        QCOMPARE(keys, 45);
        QCOMPARE(int(kana::kanaOfKey('0')), 0xDC); // never ｦ
        QCOMPARE(int(kana::kanaOfKey('A')), 0);
    }

    void melodyUsesTheScale()
    {
        std::array<int, kDrillLength> m{};
        drawMelody(1, m);
        // r: 41 -> 0, 18467 -> 7, 6334 -> 2 (refused), 26500 -> 10 (refused), 19169 -> 7
        QCOMPARE(m[0], 0);
        QCOMPARE(m[1], 7);
        // A draw covers 0 to 12, for example 18467 * 13 / 32768 = 7, but 1, 3, 6, 8 and 10 must
        // not reach the array.
        for (int v : m)
            QVERIFY(v == 0 || v == 2 || v == 4 || v == 5 || v == 7 || v == 9 || v == 11 || v == 12);
    }

    void judging()
    {
        DrillBytes q{}, in{};
        for (int i = 0; i < kDrillLength; ++i)
            q[i] = 'a';
        for (int i = 0; i < 30; ++i)
            in[i] = i < 25 ? 'a' : 'b';
        // A position is a hit when the typed byte equals the question byte, and a miss when it
        // differs and is not zero. Zeroing position 3 below takes away a hit without adding a
        // miss, so hits plus misses can be less than the number typed.
        Judgement j = judge(q, in, 30);
        QCOMPARE(j.hits, 25);
        QCOMPARE(j.misses, 5);
        in[3] = 0; // Ctrl+Space: neither hit nor miss
        j = judge(q, in, 30);
        QCOMPARE(j.hits, 24);
        QCOMPARE(j.misses, 5);
    }

    void rates()
    {
        QCOMPARE(hitRate(100, 20), 5.0);
        QCOMPARE(hitRate(100, 0), 100.0); // before the first tick: one second
        QCOMPARE(formatLf(2.5), QByteArray("2.500000"));
        // formatLf keeps six decimals, format15g up to 15 significant digits without trailing
        // zeros: 100 / 27 rounds to 3.70370370370370 and loses its last zero.
        QCOMPARE(formatLf(100.0 / 27), QByteArray("3.703704"));
        QCOMPARE(format15g(37.0 / 20), QStringLiteral("1.85"));
        QCOMPARE(format15g(100.0 / 27), QStringLiteral("3.7037037037037"));
        QCOMPARE(format15g(50.0 / 60), QStringLiteral("0.833333333333333"));
        QCOMPARE(format15g(5.0), QStringLiteral("5"));
        QCOMPARE(parseRate("2.500000"), 2.5);
        // Leading blanks and trailing letters are ignored, and a text without a number gives 0.0,
        // so the result alone cannot tell an unreadable record from a rate of zero.
        QCOMPARE(parseRate("  3.25abc"), 3.25);
        QCOMPARE(parseRate("abc"), 0.0);
        QCOMPARE(parseRate("0.0"), 0.0);
        // Out of a double's range: what atof gives (HUGE_VAL, or 0 for an underflow).
        for (const char *t : {"1e400", "123456789e999999999999", "99999" "e308", "1.5E+309"})
            QCOMPARE(parseRate(t), std::atof(t));
        QCOMPARE(parseRate("1e400"), HUGE_VAL);
        QCOMPARE(parseRate("-1e400"), -HUGE_VAL);
        QCOMPARE(parseRate("1e-400"), std::atof("1e-400"));
        QCOMPARE(parseRate("0.000001e-330"), 0.0);
    }

    void pastRecordsKeepTheirLimit()
    {
        RecordList l;
        appendPastRecord(l, "1", 0);
        QVERIFY(l.isEmpty());
        // With a limit of 20, the 25 records 0 to 24 lose the oldest five from the front. A limit
        // of 0, as above, stores nothing.
        for (int i = 0; i < 25; ++i)
            appendPastRecord(l, QByteArray::number(i), 20);
        QCOMPARE(l.size(), 20);
        QCOMPARE(l.first(), QByteArray("5"));
        QCOMPARE(l.last(), QByteArray("24"));
        appendPastRecord(l, "x", 5); // longer than the limit: keeps its length
        QCOMPARE(l.size(), 20);
    }

    void gridGeometry_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("cw");
        QTest::addColumn<int>("ch");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("rows");
        // The cell sizes fit w / 10 and (h - 30) / 10 in integer division: 400 gives 370 / 10 =
        // 37. One pixel can cost a column: widths 101 and 100 both have cells 10 wide, but give
        // ten and nine columns. The rows here fit a count of left edges x with x + 10 < w: at
        // width 50, x = 0 to 35 in steps of 5, so 8.
        QTest::newRow("392x400") << 392 << 400 << 39 << 37 << 10 << 10;
        QTest::newRow("101x131") << 101 << 131 << 10 << 10 << 10 << 10;
        QTest::newRow("width 100") << 100 << 400 << 10 << 37 << 9 << 10;
        QTest::newRow("width 50") << 50 << 400 << 5 << 37 << 8 << 10;
        QTest::newRow("height 130") << 392 << 130 << 39 << 10 << 10 << 9;
        QTest::newRow("too small") << 10 << 40 << 1 << 1 << 0 << 0;
        QTest::newRow("1920x1060") << 1920 << 1060 << 192 << 103 << 10 << 10;
    }
    void gridGeometry()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        // The qualifier is needed because the test slot of the same name hides the free function
        // inside the class.
        const GridGeometry g = pelko::gridGeometry(w, h);
        QFETCH(int, cw);
        QFETCH(int, ch);
        QFETCH(int, cols);
        QFETCH(int, rows);
        QCOMPARE(g.cellW, cw);
        QCOMPARE(g.cellH, ch);
        QCOMPARE(g.cols, cols);
        QCOMPARE(g.rows, rows);
    }

    void gridFontAndCells()
    {
        const GridGeometry g = pelko::gridGeometry(392, 400);
        QCOMPARE(g.fontHeight, 16);
        QCOMPARE(g.fontWidth, 17);
        QCOMPARE(g.textOffset, 7);
        QCOMPARE(g.cell(0), QRect(0, 0, 39, 37));
        QCOMPARE(g.cell(11), QRect(39, 37, 39, 37));
        QCOMPARE(g.cell(99), QRect(351, 333, 39, 37));
        QVERIFY(!g.cell(100).isValid());
        // With 9 columns the drill goes on on the next row.
        const GridGeometry n = pelko::gridGeometry(100, 400);
        QCOMPARE(n.cell(9), QRect(0, 37, 10, 37));
    }

    void stateCaptionsAndReset()
    {
        PelkoState s;
        s.m_TypeFlug = 3;
        s.m_TimeFlug = 4;
        s.m_UserNameStr = QStringLiteral("user1");
        // Time choice 4 gives the limit 0, which the title shows as 無制限, unlimited, so a limit of
        // 0 must not be read as no time left.
        deriveCaptions(s);
        QCOMPARE(s.m_TimeLimit, 0);
        QCOMPARE(documentTitle(s), QStringLiteral("指走り！２---user1---かな　タイプ---無制限"));
        s.m_Melody[0] = 7;
        s.m_HitCount = 7;
        s.m_ElapsedTime = 5;
        s.m_PlayFlug = 1;
        s.m_RndLog << "1.0";
        // A reset clears the count, the elapsed time and the play flag, but has to keep the
        // melody, the log and the chosen type.
        resetDrill(s);
        QCOMPARE(s.m_HitCount, 0);
        QCOMPARE(s.m_ElapsedTime, 0);
        QCOMPARE(s.m_PlayFlug, 0);
        QCOMPARE(s.m_Melody[0], 7);
        QCOMPARE(s.m_RndLog.size(), 1);
        QCOMPARE(s.m_TypeFlug, 3);
    }
};

// Makes a main without an application object. The .moc include after it is needed because the
// class with Q_OBJECT is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestDrillRules)
#include "tst_drill_rules.moc"
