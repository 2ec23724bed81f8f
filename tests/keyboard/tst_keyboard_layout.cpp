// The guide's boards and key tables as data: rectangles, zone colours, legends and
// which key each character lights.
#include "platform/kana_tables.h"
#include "keyboard/keyboard_layout.h"
#include "platform/sjis.h"

#include <QSet>
#include <QTest>

#include <cctype>

using namespace pelko::keyboard;

// QTest keeps the cells of a data table by meta type, so the enum must be known to that system
// before keyFor_data can have a column of it and keyFor can fetch it.
Q_DECLARE_METATYPE(KeyKind)

class TestKeyboardLayout : public QObject
{
    Q_OBJECT

private slots:
    void zoneColours_data();
    void zoneColours();
    void legendKeyRects_data();
    void legendKeyRects();
    void letterBoardsShareGeometry();
    void keysStayInsideTheirOutlines();
    void enterAndSpaceBar();
    void numericPad();
    void rowLegends();
    void keyFor_data();
    void keyFor();
    void keyTablesCoverExactlyTheDrillCharacters();
    void kanaKeysMatchTheKanaKeyTable();
};

void TestKeyboardLayout::zoneColours_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<uint>("color");
    // Entry k - 1 belongs to key k of a row, counted from 1. Neighbouring keys can share a colour:
    // k = 4 and 5 are both 0x0080FF, 6 and 7 both 0x00FF00, and 10 to 13 all 0xFFFF80.
    const uint expected[] = {0xFF80FF, 0x8080FF, 0x0000FF, 0x0080FF, 0x0080FF, 0x00FF00, 0x00FF00,
                             0xFF0000, 0xFF8080, 0xFFFF80, 0xFFFF80, 0xFFFF80, 0xFFFF80};
    for (int k = 1; k <= 13; ++k)
        QTest::addRow("k%d", k) << k << expected[k - 1];
    // Positions just outside 1 to 13 must give 0 and not the colour of the nearest key.
    QTest::addRow("k0") << 0 << 0u;
    QTest::addRow("k14") << 14 << 0u;
}

void TestKeyboardLayout::zoneColours()
{
    QFETCH(int, k);
    QFETCH(uint, color);
    // QCOMPARE wants both sides to be of one type, so the result is brought to the type of the
    // column.
    QCOMPARE(uint(zoneColor(k)), color);
}

void TestKeyboardLayout::legendKeyRects_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("k");
    QTest::addColumn<QRect>("rect");
    // Keys are 30 pixels apart and row r has its top at (r - 1) * 30. The rows begin at x = 30,
    // 45, 55 and 70, so key 13 of row 1 starts at 30 + 12 * 30 = 390. winRect takes left, top,
    // right and bottom, the last two lying just outside the key.
    QTest::addRow("row1 first") << 1 << 1 << winRect(30, 0, 60, 30);
    QTest::addRow("row1 last") << 1 << 13 << winRect(390, 0, 420, 30);
    QTest::addRow("row2 last") << 2 << 12 << winRect(375, 30, 405, 60);
    QTest::addRow("row3 first") << 3 << 1 << winRect(55, 60, 85, 90);
    QTest::addRow("row3 last") << 3 << 12 << winRect(385, 60, 415, 90);
    QTest::addRow("row4 last") << 4 << 11 << winRect(370, 90, 400, 120);
    // The rows hold 13, 12, 12 and 11 keys. One key too many, or a row outside 1 to 4, gives a
    // null rectangle.
    QTest::addRow("row1 k14") << 1 << 14 << QRect();
    QTest::addRow("row4 k12") << 4 << 12 << QRect();
    QTest::addRow("row0") << 0 << 1 << QRect();
    QTest::addRow("row5") << 5 << 1 << QRect();
}

void TestKeyboardLayout::legendKeyRects()
{
    QFETCH(int, row);
    QFETCH(int, k);
    QFETCH(QRect, rect);
    QCOMPARE(legendKeyRect(row, k), rect);
}

void TestKeyboardLayout::letterBoardsShareGeometry()
{
    const Board *alpha = board(kAlphaBoard);
    const Board *kana = board(kKanaBoard);
    // A failed QVERIFY leaves the method, so the pointers are not followed below when a board is
    // missing.
    QVERIFY(alpha && kana);
    QVERIFY(!board(-1) && !board(3));
    QCOMPARE(alpha->client, QSize(450, 150));
    QCOMPARE(kana->client, QSize(450, 150));
    QVERIFY(!alpha->background && !kana->background);
    QCOMPARE(alpha->outlined, kana->outlined);
    QCOMPARE(alpha->enter, kana->enter);
    // Rows 1 to 4 add up to 48 caps.
    QCOMPARE(alpha->caps.size(), 13 + 12 + 12 + 11);
    QCOMPARE(kana->caps.size(), alpha->caps.size());
    // Legends that differ are counted and compared with the number of caps afterwards: one legend
    // common to both boards at the same place would make the count 47 and fail.
    int differing = 0;
    for (int i = 0; i < alpha->caps.size(); ++i) {
        // The caps are paired by index, so both boards must list their keys in the same order, not
        // merely hold the same ones.
        QCOMPARE(kana->caps[i].rect, alpha->caps[i].rect);
        QCOMPARE(kana->caps[i].color, alpha->caps[i].color);
        QCOMPARE(alpha->caps[i].legend.size(), 1);
        QCOMPARE(kana->caps[i].legend.size(), 1);
        differing += kana->caps[i].legend != alpha->caps[i].legend;
    }
    QCOMPARE(differing, alpha->caps.size());
    // Six blank keys (the left end of every row, the right ends of rows 1 and 4) and
    // one outline per legend key.
    QCOMPARE(alpha->outlined.size(), 6 + alpha->caps.size());
    // Each left blank ends where the first legend key of its row starts: 30, 45, 55 and 70. Rows 2
    // and 3 have no blank on the right because the Enter key takes that space.
    QVERIFY(alpha->outlined.contains(winRect(0, 0, 30, 30)));
    QVERIFY(alpha->outlined.contains(winRect(420, 0, 450, 30)));
    QVERIFY(alpha->outlined.contains(winRect(0, 30, 45, 60)));
    QVERIFY(alpha->outlined.contains(winRect(0, 60, 55, 90)));
    QVERIFY(alpha->outlined.contains(winRect(0, 90, 70, 120)));
    QVERIFY(alpha->outlined.contains(winRect(400, 90, 450, 120)));
}

void TestKeyboardLayout::keysStayInsideTheirOutlines()
{
    const Board *b = board(kAlphaBoard);
    // The client area is 450 by 150 from the origin. QRect::contains lets a key touch the border,
    // as the blank that ends at x = 450 does.
    const QRect client(QPoint(0, 0), b->client);
    for (int i = 0; i < b->outlined.size(); ++i) {
        QVERIFY(client.contains(b->outlined[i]));
        // Starting at i + 1 tests each pair once and never an outline against itself. Keys that
        // merely touch do not intersect, since the right and bottom edges of winRect are outside
        // the rectangle.
        for (int j = i + 1; j < b->outlined.size(); ++j)
            QVERIFY2(!b->outlined[i].intersects(b->outlined[j]),
                     qPrintable(QStringLiteral("outlines %1 and %2 overlap").arg(i).arg(j)));
    }
    for (const KeyCap &cap : b->caps) {
        // This is a search of the list for an equal rectangle, not a test for lying inside one:
        // the cap and its outline must match to the pixel.
        QVERIFY(b->outlined.contains(cap.rect));
        QCOMPARE(cap.rect.size(), QSize(30, 30));
    }
    // The two Enter rectangles are tested against the outlines but not against each other, as
    // together they form one key. The last key of row 2 ends at x = 405 and the upper part of
    // Enter starts at 406.
    for (const QRect &e : b->enter)
        for (const QRect &o : b->outlined)
            QVERIFY(!e.intersects(o));
}

void TestKeyboardLayout::enterAndSpaceBar()
{
    const Board *alpha = board(kAlphaBoard);
    // The upper part is 43 wide, the lower one 33, and they meet at y = 59 with a common right
    // edge. The parentheses around the list keep the macro from splitting it at its commas.
    QCOMPARE(alpha->enter, (QList<QRect>{winRect(406, 31, 449, 59), winRect(416, 59, 449, 89)}));
    QVERIFY(alpha->space);
    QCOMPARE(alpha->space->face, winRect(141, 121, 269, 149));
    QCOMPARE(alpha->space->label, QByteArray("Space"));
    QCOMPARE(alpha->space->labelPos, QPoint(161, 126));
    QCOMPARE(alpha->space->font.height, 23);
    QCOMPARE(alpha->space->font.width, 15);

    const Board *kana = board(kKanaBoard);
    QVERIFY(kana->space);
    QCOMPARE(kana->space->face, alpha->space->face);
    // The label holds the encoded bytes, four for two characters, while text holds the same word
    // as Unicode; both have to be kept in step.
    QCOMPARE(kana->space->label, QByteArray("\x8B\xF3\x94\x92")); // 空白 in Shift-JIS
    QCOMPARE(kana->space->text, QStringLiteral("空白"));
    QCOMPARE(kana->space->labelPos, QPoint(181, 126));
    QCOMPARE(kana->space->font.height, 20);
    QCOMPARE(kana->space->font.width, 10);

    // The space operations choose their label from the layout: "Space" for 0 only.
    QCOMPARE(spaceBar(kAlphaBoard).label, QByteArray("Space"));
    QCOMPARE(spaceBar(kKanaBoard).text, QStringLiteral("空白"));
    // Asked by number, the pad's layout still yields a bar with the Japanese label, although its
    // board has no space key of its own.
    QCOMPARE(spaceBar(kSuujiBoard).text, QStringLiteral("空白"));
    QCOMPARE(spaceBar(kSuujiBoard).labelPos, QPoint(181, 126));
}

void TestKeyboardLayout::numericPad()
{
    const Board *pad = board(kSuujiBoard);
    QVERIFY(pad);
    QCOMPARE(pad->client, QSize(90, 120));
    // The letter boards leave the background unset; here it must be set, and the optional on the
    // right makes the comparison cover both that and the value.
    QCOMPARE(pad->background, std::optional<std::uint32_t>(0x7E7E7E));
    QVERIFY(pad->outlined.isEmpty());
    QVERIFY(pad->enter.isEmpty());
    QVERIFY(!pad->space);
    // The order counts, as the lists are compared entry by entry: rows from the top, with 0 last.
    // The 0 key is two cells wide, and the cell to its right holds no key.
    const QList<KeyCap> expected{
        {winRect(0, 0, 30, 30), "7", 0xFF0000},    {winRect(30, 0, 60, 30), "8", 0xFF0000},
        {winRect(60, 0, 90, 30), "9", 0xFF0000},   {winRect(0, 30, 30, 60), "4", 0xFF0000},
        {winRect(30, 30, 60, 60), "5", 0xFF0000},  {winRect(60, 30, 90, 60), "6", 0xFF0000},
        {winRect(0, 60, 30, 90), "1", 0xFF0000},   {winRect(30, 60, 60, 90), "2", 0xFF0000},
        {winRect(60, 60, 90, 90), "3", 0xFF0000},  {winRect(0, 90, 60, 120), "0", 0xFF0000},
    };
    QCOMPARE(pad->caps, expected);
}

void TestKeyboardLayout::rowLegends()
{
    // The leading :: is needed because the test slot of the same name hides the function inside
    // this class. Byte i of a row is the legend of key i + 1, so the string's length is also the
    // number of keys in the row.
    QCOMPARE(::rowLegends(kAlphaBoard, 1), QByteArray("1234567890-^\x5C"));
    QCOMPARE(::rowLegends(kAlphaBoard, 2), QByteArray("QWERTYUIOP@["));
    QCOMPARE(::rowLegends(kAlphaBoard, 3), QByteArray("ASDFGHJKL;:]"));
    QCOMPARE(::rowLegends(kAlphaBoard, 4), QByteArray("ZXCVBNM,./\x5C"));
    // Half-width katakana are single bytes; the kana board keeps three ASCII legends.
    QCOMPARE(::rowLegends(kKanaBoard, 1),
             QByteArray("\xC7\xCC\xB1\xB3\xB4\xB5\xD4\xD5\xD6\xDC\xCE\xCD\x7C"));
    QCOMPARE(::rowLegends(kKanaBoard, 2),
             QByteArray("\xC0\xC3\xB2\xBD\xB6\xDD\xC5\xC6\xD7\xBE\x60\x7B"));
    QCOMPARE(::rowLegends(kKanaBoard, 3),
             QByteArray("\xC1\xC4\xBC\xCA\xB7\xB8\xCF\xC9\xD8\xDA\xB9\xD1"));
    QCOMPARE(::rowLegends(kKanaBoard, 4), QByteArray("\xC2\xBB\xBF\xCB\xBA\xD0\xD3\xC8\xD9\xD2\xDB"));
    // The pad has no rows of legends, and a row past the fourth is empty too.
    QVERIFY(::rowLegends(kSuujiBoard, 1).isEmpty());
    QVERIFY(::rowLegends(kAlphaBoard, 5).isEmpty());
}

void TestKeyboardLayout::keyFor_data()
{
    QTest::addColumn<KeyKind>("kind");
    // Held as int so that codes above 0x7F, such as 0xB1, do not turn negative on the way through
    // a signed char.
    QTest::addColumn<int>("ch");
    QTest::addColumn<QRect>("rect"); // empty: no key
    QTest::addColumn<uint>("color");
    // The rectangle and colour follow from row and position. A is key 1 of row 3, so x = 55 with
    // the first zone's colour; P is key 10 of row 2, so x = 45 + 9 * 30 = 315 with the colour of k
    // = 10.
    QTest::addRow("A") << KeyKind::Alpha << int('A') << winRect(55, 60, 85, 90) << 0xFF80FFu;
    QTest::addRow("P") << KeyKind::Alpha << int('P') << winRect(315, 30, 345, 60) << 0xFFFF80u;
    QTest::addRow("Q") << KeyKind::Alpha << int('Q') << winRect(45, 30, 75, 60) << 0xFF80FFu;
    QTest::addRow("M") << KeyKind::Alpha << int('M') << winRect(250, 90, 280, 120) << 0x00FF00u;
    // No key for lower case, nor for signs and digits, even where the board shows them as a
    // legend.
    QTest::addRow("a") << KeyKind::Alpha << int('a') << QRect() << 0u;
    QTest::addRow("space") << KeyKind::Alpha << int(' ') << QRect() << 0u;
    QTest::addRow("@") << KeyKind::Alpha << int('@') << QRect() << 0u;
    QTest::addRow(";") << KeyKind::Alpha << int(';') << QRect() << 0u;
    QTest::addRow("backslash") << KeyKind::Alpha << int('\\') << QRect() << 0u;
    QTest::addRow("alpha 1") << KeyKind::Alpha << int('1') << QRect() << 0u;
    QTest::addRow("NUL") << KeyKind::Alpha << 0 << QRect() << 0u;
    QTest::addRow("ｱ") << KeyKind::Kana << 0xB1 << winRect(90, 0, 120, 30) << 0x0000FFu;
    QTest::addRow("ﾑ") << KeyKind::Kana << 0xD1 << winRect(385, 60, 415, 90) << 0xFFFF80u;
    QTest::addRow("ﾜ") << KeyKind::Kana << 0xDC << winRect(300, 0, 330, 30) << 0xFFFF80u;
    // ｦ is not among the legends of the kana board. It is found on the key of ﾜ, key 10 of row 1,
    // at 30 + 9 * 30 = 300.
    QTest::addRow("ｦ") << KeyKind::Kana << 0xA6 << winRect(300, 0, 330, 30) << 0xFFFF80u;
    QTest::addRow("ﾛ") << KeyKind::Kana << 0xDB << winRect(370, 90, 400, 120) << 0xFFFF80u;
    QTest::addRow("ﾝ") << KeyKind::Kana << 0xDD << winRect(195, 30, 225, 60) << 0x00FF00u;
    QTest::addRow("dakuten") << KeyKind::Kana << 0xDE << QRect() << 0u;
    QTest::addRow("handakuten") << KeyKind::Kana << 0xDF << QRect() << 0u;
    QTest::addRow("long vowel") << KeyKind::Kana << 0xB0 << QRect() << 0u;
    QTest::addRow("small a") << KeyKind::Kana << 0xA7 << QRect() << 0u;
    // These three are legends on the kana board but not kana, so they light nothing.
    QTest::addRow("bar") << KeyKind::Kana << int('|') << QRect() << 0u;
    QTest::addRow("grave") << KeyKind::Kana << int('`') << QRect() << 0u;
    QTest::addRow("brace") << KeyKind::Kana << int('{') << QRect() << 0u;
    QTest::addRow("kana A") << KeyKind::Kana << int('A') << QRect() << 0u;
    QTest::addRow("0") << KeyKind::Suuji << int('0') << winRect(0, 90, 60, 120) << 0xFF0000u;
    QTest::addRow("7") << KeyKind::Suuji << int('7') << winRect(0, 0, 30, 30) << 0xFF0000u;
    QTest::addRow("5") << KeyKind::Suuji << int('5') << winRect(30, 30, 60, 60) << 0xFF0000u;
    QTest::addRow("3") << KeyKind::Suuji << int('3') << winRect(60, 60, 90, 90) << 0xFF0000u;
    QTest::addRow("suuji A") << KeyKind::Suuji << int('A') << QRect() << 0u;
    // The codes of / and : lie directly before 0 and after 9, so they catch a range check that is
    // off by one.
    QTest::addRow("suuji /") << KeyKind::Suuji << int('/') << QRect() << 0u;
    QTest::addRow("suuji :") << KeyKind::Suuji << int(':') << QRect() << 0u;
}

void TestKeyboardLayout::keyFor()
{
    QFETCH(KeyKind, kind);
    QFETCH(int, ch);
    QFETCH(QRect, rect);
    QFETCH(uint, color);
    const auto cap = ::keyFor(kind, static_cast<unsigned char>(ch));
    // A null rectangle in the table stands for "no key". The test must return here, as there is no
    // cap to look into.
    if (rect.isNull()) {
        QVERIFY(!cap);
        return;
    }
    QVERIFY(cap);
    QCOMPARE(cap->rect, rect);
    QCOMPARE(uint(cap->color), color);
    // The legend written is the character given, also for ｦ on the key of ﾜ.
    QCOMPARE(cap->legend, QByteArray(1, char(ch)));
}

void TestKeyboardLayout::keyTablesCoverExactlyTheDrillCharacters()
{
    QSet<int> alpha, kana, suuji;
    QSet<int> kanaKeys; // by top-left corner
    // Going through every byte value also finds keys lit by a character that should have none,
    // which the picked rows of keyFor_data could miss.
    for (int c = 0; c < 256; ++c) {
        if (::keyFor(KeyKind::Alpha, c))
            alpha.insert(c);
        if (const auto cap = ::keyFor(KeyKind::Kana, c)) {
            kana.insert(c);
            // Packs the corner into one number, (300, 0) giving 300000. It stays unique because y
            // is far below 1000 on a board 150 high.
            kanaKeys.insert(cap->rect.x() * 1000 + cap->rect.y());
        }
        if (::keyFor(KeyKind::Suuji, c))
            suuji.insert(c);
    }
    QSet<int> letters, digits, drillKana;
    for (int c = 'A'; c <= 'Z'; ++c)
        letters.insert(c);
    for (int c = '0'; c <= '9'; ++c)
        digits.insert(c);
    for (char c : pelko::kana::drillKana())
        drillKana.insert(static_cast<unsigned char>(c));
    QCOMPARE(alpha, letters);
    QCOMPARE(suuji, digits);
    QCOMPARE(drillKana.size(), 46);
    QCOMPARE(kana, drillKana);
    QCOMPARE(kanaKeys.size(), 45); // ﾜ and ｦ share one key
}

void TestKeyboardLayout::kanaKeysMatchTheKanaKeyTable()
{
    // Each kana lights the physical key the kana drill expects it to be typed on:
    // the letters board shows that key's (upper-cased) ASCII legend at the same place.
    // The backslash legend appears twice on the letters board; the kana key is the
    // one of row 4.
    for (char ch : pelko::kana::drillKana()) {
        const unsigned char kana = static_cast<unsigned char>(ch);
        // The table gives the key as typed, the board shows capitals, hence the upper-casing
        // before the search.
        const unsigned char key = static_cast<unsigned char>(std::toupper(pelko::kana::keyOfKana(kana)));
        QRect expected;
        for (int row = 1; row <= 4; ++row) {
            // indexOf gives -1 for a row without the legend, which makes k zero; otherwise k
            // counts from 1 as legendKeyRect expects.
            const int k = ::rowLegends(kAlphaBoard, row).indexOf(char(key)) + 1;
            // The loop goes on after a hit, so the last row wins. For the backslash, key 13 of row
            // 1 is replaced by key 11 of row 4, at x = 70 + 10 * 30 = 370. A legend found nowhere
            // leaves the rectangle null and the comparison below fails.
            if (k > 0)
                expected = legendKeyRect(row, k);
        }
        const auto cap = ::keyFor(KeyKind::Kana, kana);
        QVERIFY2(cap, qPrintable(QString::number(kana, 16)));
        QVERIFY2(cap->rect == expected,
                 qPrintable(QStringLiteral("kana %1 on key %2").arg(kana, 0, 16).arg(QChar(key))));
    }
}

// No application object is made: the tests handle rectangles, bytes and strings and open no
// window.
QTEST_APPLESS_MAIN(TestKeyboardLayout)
#include "tst_keyboard_layout.moc"
