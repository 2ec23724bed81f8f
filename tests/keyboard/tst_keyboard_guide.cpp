// The guide window: boards read back from grabbed pixels, lighting and restoring
// keys, the board switch, the keys it swallows or passes on, and its position.
#include "platform/profile_store.h"
#include "keyboard/CKeyBoardDlg.h"
#include "platform/colorref.h"
#include "platform/commands.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "platform/sjis.h"

#include <QAction>
#include <cmath>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace pelko::keyboard;

namespace {

// Picks which Light and Restore pair of the guide a lightAndRestore row calls. Space takes no
// character, so its rows carry 0 as a filler.
enum class Op { Alpha, Kana, Suuji, Space };

// Rendering through grab() needs no visible, uncovered window. The fixed RGB32 format matters
// because QImage's == is false for images of different formats. The coordinates used in the tests
// match the image's pixels at a device pixel ratio of 1.
QImage grabGuide(const CKeyBoardDlg &dlg)
{
    return dlg.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The board's colours are COLORREFs, 0x00BBGGRR, while QRgb holds red in the high byte. So
// 0xFF0000 in the tables below is blue and 0x0000FF is red.
QRgb rgb(std::uint32_t colorRef) { return pelko::fromColorRef(colorRef); }

// Pixels that differ between two images of the same size, as their bounding box.
QRect changedArea(const QImage &a, const QImage &b)
{
    // Starts null, and uniting a null QRect with another gives the other, so the first hit sets
    // the box. Differences at (3,4) and (6,9) give a box from (3,4), 4 wide and 6 high. Identical
    // images leave it null, which callers test with isEmpty(). The loops take their bounds from
    // `a`, so `b` must be at least as large.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The limits leave room for antialiasing yet exclude the caps: a light cap such as 0xFF80FF has a
// channel at 128, the outline C8C8C8 stays at 200. Inside a coloured key only the legend can pass.
bool isWhite(QRgb c) { return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230; }
// Looks at the strongest channel rather than brightness, so the pad's pure blue (255) and the
// space bar's green (0x7E, 126) do not count as dark although they look it. Only a black legend
// passes on those keys.
bool isDark(QRgb c) { return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 64; }

// Bounding box of the pixels of `area` that pass `test`.
template <typename Test>
QRect pixelsWhere(const QImage &img, const QRect &area, Test test)
{
    // Null when no pixel passes, so isEmpty() answers whether the colour occurs at all. The tests
    // use it mostly that way. `area` has to lie within the image, as pixel() is called without a
    // bounds check.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(img.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// What a key should look like, drawn here from the board's figures: the fill one
// pixel inside the key, the text's cell top-left at `textAt` in a "MS Gothic" font of
// the given cell height and width.
QImage referenceKey(const QRect &key, std::uint32_t fill, const QString &text, const QPoint &textAt,
                    int height, int width, std::uint32_t ink)
{
    // Leaves out the one-pixel outline, so a 30x30 key is compared as a 28x28 image. The caller
    // must cut the grabbed image with the same adjustment or the sizes differ.
    const QRect inside = key.adjusted(1, 1, -1, -1);
    QImage img(inside.size(), QImage::Format_RGB32);
    img.fill(pelko::colorRef(fill));
    QPainter p(&img);
    const QFont f = pelko::gdiFont(QStringLiteral("MS Gothic"), height, width);
    p.setFont(f);
    p.setPen(pelko::colorRef(ink));
    // drawText takes the baseline, not the top of the cell, hence the ascent. textAt is in board
    // coordinates and is moved to the image's own: for the A key, (57,66) less (56,61) draws the
    // cell at (1,5).
    p.drawText(textAt - inside.topLeft() + QPoint(0, QFontMetrics(f).ascent()), text);
    return img;
}

// The main frame as far as the guide sees it: a window with the start action.
struct Owner
{
    QWidget window;
    // Declared after `window` because it is built with that window as its parent, and members are
    // initialised in order of declaration.
    QAction *start = new QAction(&window);
    int started = 0;
    Owner()
    {
        // The action is marked by its command id, and `started` counts its triggers. Together they
        // let a test see from outside that the guide reached its owner's start command.
        start->setProperty(pelko::kCommandIdProperty, pelko::cmd::Start);
        window.addAction(start);
        QObject::connect(start, &QAction::triggered, [this] { ++started; });
        window.resize(200, 100);
        window.show();
    }
};

} // namespace

// Needed for Op to travel through addColumn and QFETCH. It must stand at global scope, outside the
// unnamed namespace, and ahead of the functions that use Op as a column.
Q_DECLARE_METATYPE(Op)

class TestKeyboardGuide : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so a key
    // lit or a layout chosen in one row cannot reach the next through the dialog object.
    void init();
    void cleanup();

    void windowIsACaptionedCompanionWithCloseBox();
    void boardPixels_data();
    void boardPixels();
    void everyCapFilledInsideItsOutline_data();
    void everyCapFilledInsideItsOutline();
    void legendPlacementExact_data();
    void legendPlacementExact();
    void lightAndRestore_data();
    void lightAndRestore();
    void wakanaWritesItsOwnLegend();
    void oneKeyLitAtATimeAndKeptOverRepaints();
    // Qt Test finds a test's rows by the `_data` name, so sharing the three board rows takes a
    // slot of its own that forwards to the other one.
    void everyLabelStandsOutFromItsKey_data() { everyCapFilledInsideItsOutline_data(); }
    void everyLabelStandsOutFromItsKey();
    void litKeyDroppedWithTheBoardOrTheWindow();
    void newKeysLitBesideTheOneKey();
    void setLayoutRange_data();
    void setLayoutRange();
    void drawKeyBoardResizesForTheBoard();
    void drawKeyBoardRefusesAnUnknownBoard();
    void spaceStartsADrillOnTheOwner();
    void enterEscF1AreSwallowed_data();
    void enterEscF1AreSwallowed();
    void createOnlyOnce();
    void positionSavedWhenTheWindowGoes();
    void positionSavedWithTheOwner();
    void savedPositionClamped_data();
    void savedPositionClamped();

private:
    std::unique_ptr<Owner> m_Owner;
    // Declared after m_Owner so that it would also be destroyed first, the same order cleanup()
    // uses.
    std::unique_ptr<CKeyBoardDlg> m_Dlg;
    void showBoard(int layout)
    {
        // SetLayout only stores the board; DrawKeyBoard is what resizes the window to it. Both
        // calls are needed before grabbing. A refused layout fails the test and returns from here
        // before drawing.
        QVERIFY(m_Dlg->SetLayout(layout));
        m_Dlg->DrawKeyBoard();
    }
};

void TestKeyboardGuide::init()
{
    // The owner has to exist first, since its window becomes the guide's parent. If Create fails,
    // the QVERIFY fails init() and Qt Test skips the test function for that row.
    m_Owner = std::make_unique<Owner>();
    m_Dlg = std::make_unique<CKeyBoardDlg>();
    QVERIFY(m_Dlg->Create(&m_Owner->window));
    m_Dlg->ShowWindow();
}

void TestKeyboardGuide::cleanup()
{
    // Takes the guide down while its parent window is still alive. A test that has already reset
    // m_Owner is fine too, as resetting an empty unique_ptr does nothing.
    m_Dlg.reset();
    m_Owner.reset();
}

void TestKeyboardGuide::windowIsACaptionedCompanionWithCloseBox()
{
    QWidget *w = m_Dlg->window();
    QVERIFY(w && w->isWindow() && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("キーボード"));
    QCOMPARE(w->parentWidget(), &m_Owner->window);
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint); // it closes as the menu item does
    QVERIFY(w->windowFlags() & Qt::WindowTitleHint);
    QVERIFY(!w->isModal());
    // No DrawKeyBoard has run yet, so this is the size the window gets from being created and
    // shown alone: the same 450 by 150 as the letter and kana boards.
    QCOMPARE(w->size(), QSize(450, 150));
}

void TestKeyboardGuide::boardPixels_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<uint>("color");
    // Both boards share their geometry and colours, so one set of points serves for the two and
    // only the row name differs.
    for (int l : {kAlphaBoard, kKanaBoard}) {
        const char *n = l == kAlphaBoard ? "letters" : "kana";
        QTest::addRow("%s outline left of row 1 k1", n) << l << QPoint(30, 15) << 0xC8C8C8u;
        // Neighbouring keys do not share an outline. The key at x 30 to 59 ends in its own grey
        // column 59 and the next begins with grey column 60, so the line between them is two
        // pixels wide.
        QTest::addRow("%s outline between k1 and k2", n) << l << QPoint(59, 15) << 0xC8C8C8u;
        QTest::addRow("%s outline next key", n) << l << QPoint(60, 15) << 0xC8C8C8u;
        QTest::addRow("%s row 1 k1 fill", n) << l << QPoint(31, 1) << 0xFF80FFu;
        // The A key covers 55 to 84 across and 60 to 89 down. Its fill therefore runs from (56,61)
        // to (83,88), and (84,89) is already the outline. The three rows pin both ends, catching a
        // key that is one pixel too large or too small.
        QTest::addRow("%s A key top-left fill", n) << l << QPoint(56, 61) << 0xFF80FFu;
        QTest::addRow("%s A key bottom-right fill", n) << l << QPoint(83, 88) << 0xFF80FFu;
        QTest::addRow("%s A key outline corner", n) << l << QPoint(84, 89) << 0xC8C8C8u;
        QTest::addRow("%s P key", n) << l << QPoint(343, 58) << 0xFFFF80u;
        QTest::addRow("%s row 1 k3", n) << l << QPoint(91, 28) << 0x0000FFu;
        QTest::addRow("%s row 4 k8", n) << l << QPoint(281, 91) << 0xFF0000u;
        QTest::addRow("%s row 2 k9", n) << l << QPoint(286, 31) << 0xFF8080u;
        QTest::addRow("%s blank key face", n) << l << QPoint(10, 3) << 0xFFFFFFu;
        QTest::addRow("%s blank key outline", n) << l << QPoint(0, 0) << 0xC8C8C8u;
        QTest::addRow("%s right blank row 1", n) << l << QPoint(435, 15) << 0xFFFFFFu;
        QTest::addRow("%s right blank row 1 outline", n) << l << QPoint(449, 15) << 0xC8C8C8u;
        QTest::addRow("%s right blank row 4", n) << l << QPoint(425, 105) << 0xFFFFFFu;
        QTest::addRow("%s enter upper", n) << l << QPoint(406, 31) << 0xFFFFFFu;
        QTest::addRow("%s enter lower corner", n) << l << QPoint(448, 88) << 0xFFFFFFu;
        // Enter is not a rectangle: its upper part starts further left than its lower part. This
        // point sits near the joint, where an outline drawn around two separate boxes would leave
        // a grey line.
        QTest::addRow("%s enter inner corner", n) << l << QPoint(416, 59) << 0xFFFFFFu;
        QTest::addRow("%s row 3 last key outline", n) << l << QPoint(414, 75) << 0xC8C8C8u;
        QTest::addRow("%s space bar top-left", n) << l << QPoint(141, 121) << 0x007E00u;
        QTest::addRow("%s space bar bottom-right", n) << l << QPoint(268, 148) << 0x007E00u;
    }
    QTest::addRow("pad background corner") << kSuujiBoard << QPoint(0, 0) << 0x7E7E7Eu;
    // Pad keys have a 30 pixel pitch but fill only pixels 1 to 28 of it. Columns 29 and 30 stay
    // background grey, and the next fill starts at 31.
    QTest::addRow("pad 7 fill") << kSuujiBoard << QPoint(1, 1) << 0xFF0000u;
    QTest::addRow("pad 7 fill end") << kSuujiBoard << QPoint(28, 28) << 0xFF0000u;
    QTest::addRow("pad gap") << kSuujiBoard << QPoint(29, 15) << 0x7E7E7Eu;
    QTest::addRow("pad gap 2") << kSuujiBoard << QPoint(30, 15) << 0x7E7E7Eu;
    QTest::addRow("pad 8 fill") << kSuujiBoard << QPoint(31, 1) << 0xFF0000u;
    QTest::addRow("pad 3 fill end") << kSuujiBoard << QPoint(88, 88) << 0xFF0000u;
    QTest::addRow("pad 0 fill left") << kSuujiBoard << QPoint(1, 91) << 0xFF0000u;
    // The 0 key is two cells wide, so x 30, a gap column in the rows above, must be filled here.
    // Its fill ends at 58 and the background resumes at 59.
    QTest::addRow("pad 0 no gap mid") << kSuujiBoard << QPoint(30, 118) << 0xFF0000u;
    QTest::addRow("pad 0 fill right") << kSuujiBoard << QPoint(58, 118) << 0xFF0000u;
    QTest::addRow("pad right of 0") << kSuujiBoard << QPoint(59, 100) << 0x7E7E7Eu;
    QTest::addRow("pad bottom-right corner") << kSuujiBoard << QPoint(89, 119) << 0x7E7E7Eu;
}

void TestKeyboardGuide::boardPixels()
{
    QFETCH(int, layout);
    QFETCH(QPoint, at);
    QFETCH(uint, color);
    showBoard(layout);
    const QImage img = grabGuide(*m_Dlg);
    // Wrapping both sides in QColor makes a mismatch print as colours instead of bare integers.
    QCOMPARE(QColor(img.pixel(at)), QColor(rgb(color)));
}

void TestKeyboardGuide::everyCapFilledInsideItsOutline_data()
{
    QTest::addColumn<int>("layout");
    QTest::addRow("letters") << kAlphaBoard;
    QTest::addRow("kana") << kKanaBoard;
    QTest::addRow("pad") << kSuujiBoard;
}

// WCAG relative luminance and contrast ratio of two colours.
static double relativeLuminance(QRgb c)
{
    // Undoes the sRGB curve for one channel: 0 to 255 becomes 0 to 1, linear near black and a
    // power of 2.4 above. The weights below then add up to 1, so white has luminance 1 and black
    // 0.
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}
static double contrast(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter and the
    // result is at least 1. White on black gives 1.05 / 0.05 = 21; white on the pad's blue,
    // luminance 0.0722, gives 1.05 / 0.1222, about 8.6.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void TestKeyboardGuide::everyLabelStandsOutFromItsKey()
{
    // Every key's label, unlit and lit, reaches 4.5:1 against its key somewhere
    // (the text is antialiased: its strongest pixel counts).
    QFETCH(int, layout);
    showBoard(layout);
    const QImage unlit = grabGuide(*m_Dlg);
    for (const KeyCap &cap : board(layout)->caps) {
        // The outline is left out of the search, so that its contrast against the face cannot
        // stand in for that of the label.
        const QRect in = cap.rect.adjusted(1, 1, -1, -1);
        const QRgb face = rgb(cap.color);
        // 1 is the ratio of a colour to itself, the lowest there is. A key with no legend drawn
        // would stay at 1 and fail.
        double best = 1;
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x)
                best = std::max(best, contrast(unlit.pixel(x, y), face));
        // The legend is reported as hex because its raw bytes need not be printable: a half-width
        // kana is a single byte above 0xA0.
        QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("key %1: %2").arg(QString::fromLatin1(cap.legend.toHex())).arg(best)));
    }
}

void TestKeyboardGuide::everyCapFilledInsideItsOutline()
{
    QFETCH(int, layout);
    showBoard(layout);
    const QImage img = grabGuide(*m_Dlg);
    // Letter and kana keys are framed by a drawn outline, while pad keys simply leave the
    // background visible around the fill. The same border checks work for both once the expected
    // colour is chosen here.
    const QRgb edge = rgb(layout == kSuujiBoard ? kPadBackColor : kOutlineColor);
    for (const KeyCap &cap : board(layout)->caps) {
        const QRect in = cap.rect.adjusted(1, 1, -1, -1);
        const QString where = QStringLiteral("key %1").arg(QString::fromLatin1(cap.legend.toHex()));
        // The four corners of the fill lie outside the legend's cell.
        for (const QPoint &p : {in.topLeft(), in.topRight(), in.bottomLeft(), in.bottomRight()})
            QVERIFY2(img.pixel(p) == rgb(cap.color), qPrintable(where));
        // The key's own outline (or the pad's grey) shows one pixel outside the fill.
        const int midY = cap.rect.center().y();
        // Sampled half way along each side, away from the corners. QRect's right() is the last
        // column inside the key, so this reads the key's own border and not its neighbour's.
        QVERIFY2(img.pixel(cap.rect.left(), midY) == edge, qPrintable(where));
        QVERIFY2(img.pixel(cap.rect.right(), midY) == edge, qPrintable(where));
        QVERIFY2(img.pixel(cap.rect.center().x(), cap.rect.top()) == edge, qPrintable(where));
    }
}

void TestKeyboardGuide::legendPlacementExact_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("lit");
    QTest::addColumn<QRect>("key");
    QTest::addColumn<uint>("fill");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("textAt");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::addColumn<uint>("label");
    // Black labels on light keys, white on the dark blue pad keys and the green
    // space bar; lit, the other one.
    for (bool lit : {false, true}) {
        // The rows run twice with the same geometry and fill. Only the label colour swaps, which
        // is the whole difference expected between a lit and an unlit key.
        const char *n = lit ? "lit" : "normal";
        const uint onLight = lit ? 0xFFFFFF : 0x000000;
        const uint onDark = lit ? 0x000000 : 0xFFFFFF;
        // winRect's right and bottom edges are exclusive, as in a Windows RECT: 55 to 85 means
        // columns 55 to 84. The label cell starts 2 pixels right of and 6 below the key's corner
        // for the single-character keys.
        QTest::addRow("%s A", n) << kAlphaBoard << lit << winRect(55, 60, 85, 90) << 0xFF80FFu
                                 << QStringLiteral("A") << QPoint(57, 66) << 20 << 15 << onLight;
        QTest::addRow("%s ﾑ", n) << kKanaBoard << lit << winRect(385, 60, 415, 90) << 0xFFFF80u
                                 << QStringLiteral("ﾑ") << QPoint(387, 66) << 20 << 15 << onLight;
        QTest::addRow("%s pad 0", n) << kSuujiBoard << lit << winRect(0, 90, 60, 120) << 0xFF0000u
                                     << QStringLiteral("0") << QPoint(2, 96) << 20 << 15 << onDark;
        // The two space bar labels have their own cell sizes and starting points, so each is
        // spelled out: 23 by 15 from x 161 for the letters, 20 by 10 from x 181 for the kana.
        QTest::addRow("%s Space", n) << kAlphaBoard << lit << winRect(140, 120, 270, 150) << 0x007E00u
                                     << QStringLiteral("Space") << QPoint(161, 126) << 23 << 15 << onDark;
        QTest::addRow("%s 空白", n) << kKanaBoard << lit << winRect(140, 120, 270, 150) << 0x007E00u
                                   << QStringLiteral("空白") << QPoint(181, 126) << 20 << 10 << onDark;
    }
}

void TestKeyboardGuide::legendPlacementExact()
{
    QFETCH(int, layout);
    QFETCH(bool, lit);
    QFETCH(QRect, key);
    QFETCH(uint, fill);
    QFETCH(QString, text);
    QFETCH(QPoint, textAt);
    QFETCH(int, height);
    QFETCH(int, width);
    QFETCH(uint, label);
    showBoard(layout);
    if (lit) {
        // The Light calls take a character code, and in Shift JIS a half-width kana is one byte: ﾑ
        // becomes 0xD1. The cast to unsigned char below keeps such a byte from turning negative
        // where char is signed.
        const QByteArray one = pelko::toSjis(text);
        if (text.size() > 1)
            m_Dlg->LightSpaceKey();
        else if (layout == kAlphaBoard)
            m_Dlg->LightAlphaKey(static_cast<unsigned char>(one.at(0)));
        else if (layout == kKanaBoard)
            m_Dlg->LightKanaKey(static_cast<unsigned char>(one.at(0)));
        else
            m_Dlg->LightSuujiKey(static_cast<unsigned char>(one.at(0)));
    }
    // The comparison is exact, pixel by pixel and antialiasing included. It works because the
    // reference is drawn with the same gdiFont in the same process, so it does not depend on which
    // font stands behind the name.
    const QImage got = grabGuide(*m_Dlg).copy(key.adjusted(1, 1, -1, -1));
    QCOMPARE(got, referenceKey(key, fill, text, textAt, height, width, label));
}

void TestKeyboardGuide::lightAndRestore_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("ch");
    QTest::addColumn<QRect>("key"); // empty: nothing lights
    QTest::addColumn<uint>("fill");
    QTest::addRow("A") << kAlphaBoard << Op::Alpha << int('A') << winRect(55, 60, 85, 90) << 0xFF80FFu;
    QTest::addRow("P") << kAlphaBoard << Op::Alpha << int('P') << winRect(315, 30, 345, 60) << 0xFFFF80u;
    // Only capitals name keys here: 'a' lights nothing. LightNewKeys differs, as
    // newKeysLitBesideTheOneKey passes it "as" and expects both keys lit.
    QTest::addRow("a") << kAlphaBoard << Op::Alpha << int('a') << QRect() << 0u;
    QTest::addRow("space char") << kAlphaBoard << Op::Alpha << int(' ') << QRect() << 0u;
    QTest::addRow("digit on letters") << kAlphaBoard << Op::Alpha << int('1') << QRect() << 0u;
    QTest::addRow("ｱ") << kKanaBoard << Op::Kana << 0xB1 << winRect(90, 0, 120, 30) << 0x0000FFu;
    QTest::addRow("ﾑ") << kKanaBoard << Op::Kana << 0xD1 << winRect(385, 60, 415, 90) << 0xFFFF80u;
    // The small-numbered kana code 0xA6 lies apart from 0xB1 to 0xDD, so it gets a row of its own.
    // The sound marks 0xDE and 0xDF and the long vowel 0xB0 are valid kana bytes too, but must
    // light nothing.
    QTest::addRow("ｦ") << kKanaBoard << Op::Kana << 0xA6 << winRect(300, 0, 330, 30) << 0xFFFF80u;
    QTest::addRow("dakuten") << kKanaBoard << Op::Kana << 0xDE << QRect() << 0u;
    QTest::addRow("handakuten") << kKanaBoard << Op::Kana << 0xDF << QRect() << 0u;
    QTest::addRow("long vowel") << kKanaBoard << Op::Kana << 0xB0 << QRect() << 0u;
    QTest::addRow("bar") << kKanaBoard << Op::Kana << int('|') << QRect() << 0u;
    // LightAlphaKey also works while the kana board is shown and lights the key in the letter's
    // place, at the same rectangle as on the letter board.
    QTest::addRow("A on kana board") << kKanaBoard << Op::Alpha << int('A') << winRect(55, 60, 85, 90)
                                     << 0xFF80FFu;
    QTest::addRow("0") << kSuujiBoard << Op::Suuji << int('0') << winRect(0, 90, 60, 120) << 0xFF0000u;
    QTest::addRow("9") << kSuujiBoard << Op::Suuji << int('9') << winRect(60, 0, 90, 30) << 0xFF0000u;
    QTest::addRow("NUL") << kSuujiBoard << Op::Suuji << 0 << QRect() << 0u;
    QTest::addRow("space letters") << kAlphaBoard << Op::Space << 0 << winRect(140, 120, 270, 150)
                                   << 0x007E00u;
    QTest::addRow("space kana") << kKanaBoard << Op::Space << 0 << winRect(140, 120, 270, 150)
                                << 0x007E00u;
    // On the pad the space bar lies outside the window: nothing is seen.
    QTest::addRow("space pad") << kSuujiBoard << Op::Space << 0 << QRect() << 0u;
}

void TestKeyboardGuide::lightAndRestore()
{
    QFETCH(int, layout);
    QFETCH(Op, op);
    QFETCH(int, ch);
    QFETCH(QRect, key);
    QFETCH(uint, fill);
    showBoard(layout);
    // Taken before anything is lit. It serves twice: to find what lighting changed, and at the end
    // as the image that restoring must reproduce exactly.
    const QImage fresh = grabGuide(*m_Dlg);
    const auto c = static_cast<unsigned char>(ch);
    switch (op) {
    case Op::Alpha: m_Dlg->LightAlphaKey(c); break;
    case Op::Kana: m_Dlg->LightKanaKey(c); break;
    case Op::Suuji: m_Dlg->LightSuujiKey(c); break;
    case Op::Space: m_Dlg->LightSpaceKey(); break;
    }
    const QImage lit = grabGuide(*m_Dlg);
    const QRect changed = changedArea(fresh, lit);
    if (key.isNull()) {
        QVERIFY(changed.isEmpty());
    } else {
        const QRect inside = key.adjusted(1, 1, -1, -1);
        QVERIFY(!changed.isEmpty());
        // Containment is the point: lighting may touch neither the key's outline nor any other
        // key.
        QVERIFY(inside.contains(changed));
        // The key keeps its colour; its legend turns from black to white, or on a
        // dark key (white legend) from white to black.
        QCOMPARE(lit.pixel(inside.topLeft()), rgb(fill));
        QCOMPARE(lit.pixel(inside.bottomRight()), rgb(fill));
        // Tells the two kinds of key apart from the unlit image. For A it is false, so the lit key
        // must contain white and no dark pixel. For the pad's 0 it is true, so the lit key must
        // contain dark pixels and no white.
        const bool whiteBefore = !pixelsWhere(fresh, inside, isWhite).isEmpty();
        QCOMPARE(pixelsWhere(lit, inside, isWhite).isEmpty(), whiteBefore);
        QCOMPARE(pixelsWhere(lit, inside, isDark).isEmpty(), !whiteBefore);
    }
    // Runs for the rows that lit nothing as well, so restoring a character without a key must also
    // leave the board unchanged.
    switch (op) {
    case Op::Alpha: m_Dlg->RestoreAlphaKey(c); break;
    case Op::Kana: m_Dlg->RestoreKanaKey(c); break;
    case Op::Suuji: m_Dlg->RestoreSuujiKey(c); break;
    case Op::Space: m_Dlg->RestoreSpaceKey(); break;
    }
    // Restoring gives exactly the freshly painted board.
    QCOMPARE(grabGuide(*m_Dlg), fresh);
}

void TestKeyboardGuide::wakanaWritesItsOwnLegend()
{
    showBoard(kKanaBoard);
    // The fill of the key at 300 to 330 in the top row, the one lightAndRestore_data expects for
    // 0xA6.
    const QRect inside = winRect(301, 1, 329, 29);
    m_Dlg->LightKanaKey(0xDC); // ﾜ
    const QImage wa = grabGuide(*m_Dlg).copy(inside);
    m_Dlg->RestoreKanaKey(0xDC);
    m_Dlg->LightKanaKey(0xA6); // ｦ on the same key
    const QImage wo = grabGuide(*m_Dlg).copy(inside);
    // Two codes share one rectangle, so the legend drawn must follow the code passed in, not only
    // the key that was found.
    QVERIFY(wa != wo);
    // Restoring ｦ clears the light of the key it shares with ﾜ.
    m_Dlg->RestoreKanaKey(0xDC);
    QVERIFY(pixelsWhere(grabGuide(*m_Dlg), inside, isWhite).isEmpty());
}

void TestKeyboardGuide::oneKeyLitAtATimeAndKeptOverRepaints()
{
    showBoard(kAlphaBoard);
    // These rectangles are the fills, already one pixel inside the keys, so the outline is never
    // searched.
    const QRect a = winRect(56, 61, 84, 89);
    const QRect s = winRect(86, 61, 114, 89);
    const QRect bar = winRect(141, 121, 269, 149);
    m_Dlg->LightAlphaKey('A');
    // Any repaint (covering and uncovering the window) shows the lit key again.
    m_Dlg->window()->repaint();
    QVERIFY(!pixelsWhere(grabGuide(*m_Dlg), a, isWhite).isEmpty());
    // A is not restored first: lighting S has to put A back by itself, as the guide holds one lit
    // key at a time.
    m_Dlg->LightAlphaKey('S');
    QImage img = grabGuide(*m_Dlg);
    QVERIFY(pixelsWhere(img, a, isWhite).isEmpty());
    QVERIFY(!pixelsWhere(img, s, isWhite).isEmpty());
    // Restoring a key that is not lit leaves the lit one alone.
    m_Dlg->RestoreAlphaKey('A');
    m_Dlg->RestoreSpaceKey();
    QVERIFY(!pixelsWhere(grabGuide(*m_Dlg), s, isWhite).isEmpty());
    m_Dlg->LightSpaceKey();
    img = grabGuide(*m_Dlg);
    QVERIFY(pixelsWhere(img, s, isWhite).isEmpty());
    QVERIFY(!pixelsWhere(img, bar, isDark).isEmpty()); // the dark bar's label turns black when lit
    // S stopped being the lit key when the bar was lit, so this late restore must not put out the
    // bar.
    m_Dlg->RestoreAlphaKey('S');
    QVERIFY(!pixelsWhere(grabGuide(*m_Dlg), bar, isDark).isEmpty());
    // Whatever is lit can be put back without naming it.
    const QImage spaceLit = grabGuide(*m_Dlg);
    // The unlit board is grabbed only now, and the inequality below shows that the bar really had
    // been lit before it serves as the reference.
    m_Dlg->RestoreSpaceKey();
    const QImage fresh = grabGuide(*m_Dlg);
    QVERIFY(fresh != spaceLit);
    m_Dlg->LightAlphaKey('A');
    m_Dlg->RestoreLitKey();
    QCOMPARE(grabGuide(*m_Dlg), fresh);
}

void TestKeyboardGuide::newKeysLitBesideTheOneKey()
{
    showBoard(kAlphaBoard);
    const QRect a = winRect(56, 61, 84, 89);
    const QRect s = winRect(86, 61, 114, 89);
    const QImage fresh = grabGuide(*m_Dlg);
    QVERIFY(pixelsWhere(fresh, a, isWhite).isEmpty());
    m_Dlg->LightNewKeys("as");
    QImage img = grabGuide(*m_Dlg);
    QVERIFY(!pixelsWhere(img, a, isWhite).isEmpty());
    QVERIFY(!pixelsWhere(img, s, isWhite).isEmpty());
    // The one lit key comes and goes; the new keys stay.
    m_Dlg->LightAlphaKey('A');
    m_Dlg->RestoreAlphaKey('A');
    // A was among the new keys when it was lit and restored. It must fall back to its new-key
    // look, not to the plain unlit one.
    QCOMPARE(grabGuide(*m_Dlg), img);
    // Another board has no letters to light; back on the letters they show again.
    QVERIFY(m_Dlg->SetLayout(kKanaBoard));
    // The count covers keys lit on the current board. The letters themselves are kept across the
    // switch, since returning to the letter board gives 2 again without a second LightNewKeys
    // call.
    QCOMPARE(m_Dlg->newKeyCount(), 0);
    QVERIFY(m_Dlg->SetLayout(kAlphaBoard));
    QCOMPARE(m_Dlg->newKeyCount(), 2);
    // An empty list clears the new keys, and the board equals the one grabbed before they were
    // set.
    m_Dlg->LightNewKeys(QByteArray());
    QCOMPARE(grabGuide(*m_Dlg), fresh);
}

void TestKeyboardGuide::litKeyDroppedWithTheBoardOrTheWindow()
{
    showBoard(kAlphaBoard);
    const QRect a = winRect(56, 61, 84, 89);
    m_Dlg->LightAlphaKey('A');
    QVERIFY(m_Dlg->SetLayout(kAlphaBoard)); // same board: still lit
    m_Dlg->DrawKeyBoard();
    QVERIFY(!pixelsWhere(grabGuide(*m_Dlg), a, isWhite).isEmpty());
    showBoard(kKanaBoard);
    QVERIFY(pixelsWhere(grabGuide(*m_Dlg), a, isWhite).isEmpty());

    // On the JIS layout ﾁ shares the A key, so the same rectangle `a` can show after the window is
    // made again whether its light survived.
    m_Dlg->LightKanaKey(0xC1); // ﾁ
    m_Dlg->DestroyWindow();
    QVERIFY(!m_Dlg->IsWindow());
    m_Dlg->LightKanaKey(0xC1); // no window: nothing to draw on, no crash
    QVERIFY(m_Dlg->Create(&m_Owner->window));
    m_Dlg->ShowWindow();
    m_Dlg->DrawKeyBoard();
    QVERIFY(pixelsWhere(grabGuide(*m_Dlg), a, isWhite).isEmpty());
}

void TestKeyboardGuide::setLayoutRange_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("stored");
    // A refused value reports 1 because the test stores 1 beforehand: SetLayout must leave the old
    // layout in place, not store or clamp the new one.
    QTest::addRow("-1") << -1 << false << 1;
    QTest::addRow("0") << 0 << true << 0;
    QTest::addRow("1") << 1 << true << 1;
    QTest::addRow("2") << 2 << true << 2;
    QTest::addRow("3") << 3 << false << 1;
    QTest::addRow("1074") << 1074 << false << 1;
}

void TestKeyboardGuide::setLayoutRange()
{
    QFETCH(int, value);
    QFETCH(bool, accepted);
    QFETCH(int, stored);
    CKeyBoardDlg windowless; // the layout belongs to the object, not to a window
    QVERIFY(windowless.SetLayout(1));
    QCOMPARE(windowless.SetLayout(value), accepted);
    QCOMPARE(windowless.m_LayoutFlug, stored);
}

void TestKeyboardGuide::drawKeyBoardResizesForTheBoard()
{
    QWidget *w = m_Dlg->window();
    // Goes without showBoard to look between the two calls: after SetLayout the window still has
    // the old board's size, and DrawKeyBoard then changes it.
    m_Dlg->SetLayout(kSuujiBoard);
    QCOMPARE(w->size(), QSize(450, 150)); // SetLayout draws nothing
    m_Dlg->DrawKeyBoard();
    QCOMPARE(w->size(), QSize(90, 120));
    // (89,119) is the last pixel of a 90 by 120 window, so it confirms that the painting reaches
    // the new corner.
    QCOMPARE(grabGuide(*m_Dlg).pixel(89, 119), rgb(kPadBackColor));
    showBoard(kAlphaBoard);
    QCOMPARE(w->size(), QSize(450, 150));
    QCOMPARE(grabGuide(*m_Dlg).pixel(56, 61), rgb(0xFF80FF));
}

void TestKeyboardGuide::drawKeyBoardRefusesAnUnknownBoard()
{
    // Created before the bad draw so that the message lands in it.
    pelko::MessageRecorder rec;
    // Written straight into the field because SetLayout would refuse 3.
    m_Dlg->m_LayoutFlug = 3;
    m_Dlg->DrawKeyBoard();
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.messages[0].text, QStringLiteral("予期せぬエラーです！"));
    QCOMPARE(rec.messages[0].caption, QStringLiteral("”指走り！”"));
    QCOMPARE(m_Dlg->window()->size(), QSize(450, 150));
    m_Dlg->window()->repaint(); // painting an unknown board draws nothing and asks nothing
    QCOMPARE(rec.messages.size(), 1);
}

void TestKeyboardGuide::spaceStartsADrillOnTheOwner()
{
    QWidget *w = m_Dlg->window();
    // The guide is made active first, so that the owner being active later shows that the focus
    // was handed over by the space key.
    w->activateWindow();
    QTest::keyClick(w, Qt::Key_Space);
    QCOMPARE(m_Owner->started, 1);
    // Activation comes through the window system's events and may arrive late, so this waits and
    // retries instead of checking once.
    QTRY_VERIFY(m_Owner->window.isActiveWindow());
    QTest::keyClick(w, Qt::Key_A);
    QTest::keyClick(w, Qt::Key_S, Qt::ShiftModifier);
    // Still 1: the letter keys, with or without Shift, do not trigger the start action.
    QCOMPARE(m_Owner->started, 1);
}

void TestKeyboardGuide::enterEscF1AreSwallowed_data()
{
    QTest::addColumn<int>("key");
    QTest::addRow("Return") << int(Qt::Key_Return);
    QTest::addRow("Enter") << int(Qt::Key_Enter);
    QTest::addRow("Escape") << int(Qt::Key_Escape);
    QTest::addRow("F1") << int(Qt::Key_F1);
}

void TestKeyboardGuide::enterEscF1AreSwallowed()
{
    QFETCH(int, key);
    QWidget *w = m_Dlg->window();
    QTest::keyClick(w, Qt::Key(key));
    // Escape would close an ordinary QDialog, so a window that is still visible and a start count
    // of 0 show that the key had neither a default effect nor one on the owner.
    QVERIFY(w->isVisible());
    QVERIFY(m_Dlg->IsWindow());
    QCOMPARE(m_Owner->started, 0);
}

void TestKeyboardGuide::createOnlyOnce()
{
    QWidget *w = m_Dlg->window();
    // A second Create while a window exists returns false and keeps the first window, as the
    // pointer compared below shows. Once DestroyWindow has run, Create succeeds again.
    QVERIFY(!m_Dlg->Create(&m_Owner->window));
    QCOMPARE(m_Dlg->window(), w);
    m_Dlg->DestroyWindow();
    QVERIFY(!m_Dlg->IsWindow());
    QVERIFY(!m_Dlg->window());
    m_Dlg->DestroyWindow(); // no window: nothing happens
    QVERIFY(m_Dlg->Create(&m_Owner->window));
    QVERIFY(m_Dlg->IsWindow());
}

void TestKeyboardGuide::positionSavedWhenTheWindowGoes()
{
    m_Dlg->window()->move(123, 45);
    // Destroying the window is what stores its position; the test makes no save call of its own
    // for the guide.
    m_Dlg->DestroyWindow();
    QCOMPARE(pelko::profile::loadCompanionPos(pelko::Companion::KeyBoard, 5000, 5000), QPoint(123, 45));
    // The panel's position is a different value.
    pelko::profile::saveCompanionPos(pelko::Companion::SetDlg, QPoint(7, 8));
    QCOMPARE(pelko::profile::loadCompanionPos(pelko::Companion::KeyBoard, 5000, 5000), QPoint(123, 45));

    // Reopened, it goes back where it was closed.
    QVERIFY(m_Dlg->Create(&m_Owner->window));
    m_Dlg->ShowWindow();
    // Create and ShowWindow alone are not relied on to restore the place; the move is a separate
    // step after them.
    m_Dlg->MoveToSavedPosition();
    QCOMPARE(m_Dlg->window()->frameGeometry().topLeft(), QPoint(123, 45));
}

void TestKeyboardGuide::positionSavedWithTheOwner()
{
    m_Dlg->window()->move(77, 66);
    // Deleting the owner's window deletes the guide's window as its child. The CKeyBoardDlg object
    // outlives it, must notice that the window is gone, and must have stored the position on the
    // way.
    m_Owner.reset(); // the main frame takes its companions with it
    QVERIFY(!m_Dlg->IsWindow());
    QCOMPARE(pelko::profile::loadCompanionPos(pelko::Companion::KeyBoard, 5000, 5000), QPoint(77, 66));
}

void TestKeyboardGuide::savedPositionClamped_data()
{
    const QSize sz = QGuiApplication::primaryScreen()->geometry().size();
    const int sw = sz.width(), sh = sz.height();
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<QPoint>("shown");
    QTest::addRow("inside") << QPoint(40, 30) << QPoint(40, 30);
    QTest::addRow("left -5") << QPoint(-5, 30) << QPoint(0, 30);
    QTest::addRow("top -1") << QPoint(40, -1) << QPoint(40, 0);
    // Kept at the screen's edge the window would lie off it: moved back onto the
    // work area, against its edge (-1 below: the far edge).
    QTest::addRow("left = width") << QPoint(sw, 30) << QPoint(-1, 30);
    QTest::addRow("left = width + 1") << QPoint(sw + 1, 30) << QPoint(0, 30);
    QTest::addRow("top = height") << QPoint(40, sh) << QPoint(40, -1);
    QTest::addRow("top = height + 1") << QPoint(40, sh + 1) << QPoint(40, 0);
}

void TestKeyboardGuide::savedPositionClamped()
{
    QFETCH(QPoint, saved);
    QFETCH(QPoint, shown);
    // Has to come before the save below: destroying the window writes its current position and
    // would overwrite the value under test.
    m_Dlg->DestroyWindow();
    pelko::profile::saveCompanionPos(pelko::Companion::KeyBoard, saved);
    QVERIFY(m_Dlg->Create(&m_Owner->window));
    m_Dlg->ShowWindow();
    m_Dlg->MoveToSavedPosition();
    const QRect frame = m_Dlg->window()->frameGeometry();
    const QRect work = m_Dlg->window()->screen()->availableGeometry();
    // A negative expected value selects the far edges: the frame's last column must then meet the
    // work area's last column, whatever the window's width. Otherwise the near edge is compared
    // with the given number.
    QCOMPARE(shown.x() < 0 ? frame.right() : frame.left(), shown.x() < 0 ? work.right() : shown.x());
    QCOMPARE(shown.y() < 0 ? frame.bottom() : frame.top(), shown.y() < 0 ? work.bottom() : shown.y());
}

// Provides main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestKeyboardGuide)
#include "tst_keyboard_guide.moc"
