/*
 * Lays out the three boards as plain data and finds the key a character belongs to; nothing is
 * drawn here. The letters and kana boards and keyFor read the same row tables, so a cap returned
 * by keyFor falls exactly on the cap of the board. The numeric pad goes the other way and is
 * assembled from keyFor's answers. board() builds all three on its first call and from then on
 * hands out pointers to those same objects.
 */
#include "keyboard/keyboard_layout.h"

#include "platform/sjis.h"

#include <QCoreApplication>
#include <array>
#include <cmath>

namespace pelko::keyboard {

namespace {
// The relative luminance of a 0x00BBGGRR colour (sRGB, 0 black .. 1 white).
double luminance(std::uint32_t c)
{
    const auto linear = [](std::uint32_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // Red is the low byte of the colour, so it takes the 0.2126 weight and the high byte, blue,
    // takes 0.0722.
    return 0.2126 * linear(c & 0xFF) + 0.7152 * linear((c >> 8) & 0xFF) + 0.0722 * linear((c >> 16) & 0xFF);
}
} // namespace

std::uint32_t legendColorOn(std::uint32_t keyColor, bool lit)
{
    // Contrast ratios (L1 + 0.05) / (L2 + 0.05) against white and black.
    const double l = luminance(keyColor);
    // For 0xFF0000 (blue) l is 0.0722: white gives 1.05 / 0.1222 = 8.6 and black 0.1222 / 0.05 =
    // 2.4, so the key counts as dark. For 0x0000FF (red) it is 4.0 against 5.3, so that key counts
    // as light.
    const bool dark = 1.05 / (l + 0.05) > (l + 0.05) / 0.05;
    return dark != lit ? kLitLegendColor : kLegendColor;
}

namespace {

constexpr int kKeySize = 30;

// Left edge of legend key 1 and width of the blank key at the left, per row 1..4.
constexpr std::array<int, 4> kRowStart{30, 45, 55, 70};
// Must equal the lengths of the legend strings of both boards: a longer string would let keyFor
// find a key for which legendKeyRect has only an empty rect.
constexpr std::array<int, 4> kRowKeys{13, 12, 12, 11};

struct Legends
{
    std::array<QByteArray, 4> alpha;
    std::array<QByteArray, 4> kana;
    Legends()
    {
        alpha = {QByteArray("1234567890-^\\"), QByteArray("QWERTYUIOP@["),
                 QByteArray("ASDFGHJKL;:]"), QByteArray("ZXCVBNM,./\\")};
        // Half-width kana take one byte each in Shift-JIS, so a byte's position in the row is also
        // its key's position.
        kana = {sjis("ﾇﾌｱｳｴｵﾔﾕﾖﾜﾎﾍ|"), sjis("ﾀﾃｲｽｶﾝﾅﾆﾗｾ`{"),
                sjis("ﾁﾄｼﾊｷｸﾏﾉﾘﾚｹﾑ"), sjis("ﾂｻｿﾋｺﾐﾓﾈﾙﾒﾛ")};
    }
};

const Legends &legends()
{
    static const Legends l;
    return l;
}

Board makeLetterBoard(int layout)
{
    Board b;
    b.client = QSize(450, 150);
    // Blank keys at the row ends and the outlines of the legend keys.
    b.outlined.append(winRect(0, 0, 30, 30));
    // Fourteen cells: the 13 legend keys and a blank one from 420 to 450.
    for (int x = 30; x <= 420; x += kKeySize)
        b.outlined.append(winRect(x, 0, x + kKeySize, 30));
    b.outlined.append(winRect(0, 30, 45, 60));
    for (int x = 45; x <= 375; x += kKeySize)
        b.outlined.append(winRect(x, 30, x + kKeySize, 60));
    b.outlined.append(winRect(0, 60, 55, 90));
    for (int x = 55; x <= 385; x += kKeySize)
        b.outlined.append(winRect(x, 60, x + kKeySize, 90));
    b.outlined.append(winRect(0, 90, 70, 120));
    for (int x = 70; x <= 370; x += kKeySize)
        b.outlined.append(winRect(x, 90, x + kKeySize, 120));
    b.outlined.append(winRect(400, 90, 450, 120));

    for (int row = 1; row <= 4; ++row) {
        const QByteArray legend = rowLegends(layout, row);
        // The k-th byte of the row becomes the legend of key k, counted from 1.
        for (int k = 1; k <= legendKeyCount(row); ++k)
            b.caps.append(KeyCap{legendKeyRect(row, k), legend.mid(k - 1, 1), zoneColor(k)});
    }
    // The L-shaped Enter key, one pixel inside its neighbours.
    b.enter = {winRect(406, 31, 449, 59), winRect(416, 59, 449, 89)};
    b.space = spaceBar(layout);
    return b;
}

Board makeSuujiBoard()
{
    Board b;
    b.client = QSize(90, 120);
    b.background = kPadBackColor;
    // Going through keyFor gives the board the same rectangles and colour that a lit digit gets.
    for (char d : QByteArray("7894561230"))
        b.caps.append(*keyFor(KeyKind::Suuji, static_cast<unsigned char>(d)));
    return b;
}

QRect padKeyRect(unsigned char digit)
{
    if (digit == '0')
        return winRect(0, 90, 60, 120); // twice as wide
    // 7 8 9 / 4 5 6 / 1 2 3 from the top.
    const int n = digit - '1';
    // For '8' n is 7, so the column is 1 and the row 2 - 2 = 0: the middle key of the top row.
    const int col = n % 3;
    const int row = 2 - n / 3;
    return winRect(col * kKeySize, row * kKeySize, (col + 1) * kKeySize, (row + 1) * kKeySize);
}

} // namespace

std::uint32_t zoneColor(int k)
{
    static constexpr std::array<std::uint32_t, 13> kZones{
        0xFF80FF, 0x8080FF, 0x0000FF, 0x0080FF, 0x0080FF, 0x00FF00, 0x00FF00,
        0xFF0000, 0xFF8080, 0xFFFF80, 0xFFFF80, 0xFFFF80, 0xFFFF80};
    if (k < 1 || k > int(kZones.size()))
        return 0;
    return kZones[k - 1];
}

int legendKeyCount(int row)
{
    if (row < 1 || row > 4)
        return 0;
    return kRowKeys[row - 1];
}

QRect legendKeyRect(int row, int k)
{
    // The count is 0 for a row outside 1..4, so this test also guards the kRowStart index below.
    if (k < 1 || k > legendKeyCount(row))
        return QRect();
    // Row 2, key 3 (E) starts at 45 + 60 = 105 and covers x 105..135, y 30..60, right and bottom
    // exclusive.
    const int x = kRowStart[row - 1] + kKeySize * (k - 1);
    const int y = kKeySize * (row - 1);
    return winRect(x, y, x + kKeySize, y + kKeySize);
}

QByteArray rowLegends(int layout, int row)
{
    if (row < 1 || row > 4)
        return QByteArray();
    if (layout == kAlphaBoard)
        return legends().alpha[row - 1];
    if (layout == kKanaBoard)
        return legends().kana[row - 1];
    return QByteArray();
}

SpaceBar spaceBar(int layout)
{
    const QRect face = winRect(141, 121, 269, 149);
    if (layout == kAlphaBoard)
        return SpaceBar{face, QByteArray("Space"), QStringLiteral("Space"),
                        face.topLeft() + QPoint(20, 5), kSpaceFont};
    // "空白" in Shift-JIS, written out so that building the boards needs no code-page table.
    return SpaceBar{face, QByteArray("\x8B\xF3\x94\x92"), QCoreApplication::translate("keyboard", "空白"), face.topLeft() + QPoint(40, 5),
                    kBlankFont};
}

const Board *board(int layout)
{
    // The order must follow the layout constants, which index the array. The translated space bar
    // text is fixed here at the first call.
    static const std::array<Board, 3> boards{makeLetterBoard(kAlphaBoard),
                                             makeLetterBoard(kKanaBoard), makeSuujiBoard()};
    if (!isValidLayout(layout))
        return nullptr;
    return &boards[layout];
}

std::optional<KeyCap> keyFor(KeyKind kind, unsigned char c)
{
    const QByteArray legend(1, char(c));
    switch (kind) {
    case KeyKind::Suuji:
        if (c < '0' || c > '9')
            return std::nullopt;
        return KeyCap{padKeyRect(c), legend, kPadKeyColor};
    case KeyKind::Alpha:
        if (c < 'A' || c > 'Z')
            return std::nullopt;
        break;
    case KeyKind::Kana:
        // This range also keeps out '|', '`' and '{', which stand in the kana rows as legends but
        // are not kana. Kana inside the range that no row holds fall through to the nullopt at the
        // end.
        if (c < 0xA1 || c > 0xDF)
            return std::nullopt;
        break;
    }
    const int layout = kind == KeyKind::Alpha ? kAlphaBoard : kKanaBoard;
    // ｦ shares the key of ﾜ.
    const char wanted = (kind == KeyKind::Kana && c == 0xA6) ? char(0xDC) : char(c);
    for (int row = 1; row <= 4; ++row) {
        // indexOf gives -1 for a missing byte, so k is 0 when the key is not in this row and
        // otherwise its number from 1. The cap keeps the legend made from c, so ｦ is shown as
        // itself on key 10 of row 1.
        const int k = rowLegends(layout, row).indexOf(wanted) + 1;
        if (k > 0)
            return KeyCap{legendKeyRect(row, k), legend, zoneColor(k)};
    }
    return std::nullopt;
}

} // namespace pelko::keyboard
