#pragma once
// The keyboard guide's three boards as plain data: every key rectangle, finger-zone
// colour and legend (Shift-JIS bytes), the L-shaped Enter, the space bar and the
// numeric pad, and the tables that tell which key a character lights.
// Rectangles are built from Windows-style (left, top, right, bottom) corners with
// right and bottom exclusive. Colours are COLORREF values 0x00BBGGRR.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace pelko::keyboard {

// The boards, as stored in CKeyBoardDlg::m_LayoutFlug.
constexpr int kAlphaBoard = 0;
constexpr int kKanaBoard = 1;
constexpr int kSuujiBoard = 2;
constexpr bool isValidLayout(int layout) { return layout >= kAlphaBoard && layout <= kSuujiBoard; }

// RECT(left, top, right, bottom) -> QRect.
constexpr QRect winRect(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

constexpr std::uint32_t kOutlineColor = 0xC8C8C8;
constexpr std::uint32_t kFaceColor = 0xFFFFFF;     // blank keys and Enter
constexpr std::uint32_t kSpaceBarColor = 0x007E00;
constexpr std::uint32_t kPadBackColor = 0x7E7E7E;
constexpr std::uint32_t kPadKeyColor = 0xFF0000;
constexpr std::uint32_t kLegendColor = 0x000000;
constexpr std::uint32_t kLitLegendColor = 0xFFFFFF;

// The colour of a key's label: black on a light key and white on a dark one
// (whichever stands out more from the key's colour); a lit key's label is the
// other of the two.
std::uint32_t legendColorOn(std::uint32_t keyColor, bool lit);

// A GDI-style font of the "MS Gothic" face: cell height and average width in pixels.
struct FontSize
{
    int height;
    int width;
};
constexpr FontSize kLegendFont{20, 15};
constexpr FontSize kSpaceFont{23, 15}; // "Space" on the letters board
constexpr FontSize kBlankFont{20, 10}; // "空白" on the kana board

// Where a legend is written relative to the key's outer corner (one pixel inside
// for the inset cap, then 1 right and 5 down).
constexpr QPoint kLegendOffset{2, 6};

// Fill colour of the legend key number k (1..13, counted from the left of its row);
// 0 outside that range.
std::uint32_t zoneColor(int k);

// Outer rectangle of the legend key k of row 1..4 (an empty rect when there is none).
QRect legendKeyRect(int row, int k);
// Number of legend keys in a row (13, 12, 12, 11; 0 outside 1..4).
int legendKeyCount(int row);

// One key cap: drawn filled one pixel inside `rect` with `color`, the legend at
// rect.topLeft() + kLegendOffset on an opaque cell of the same colour.
struct KeyCap
{
    QRect rect;         // outer key rectangle
    QByteArray legend;  // Shift-JIS bytes
    std::uint32_t color = 0;
    friend bool operator==(const KeyCap &, const KeyCap &) = default;
};

struct SpaceBar
{
    QRect face;        // filled with kSpaceBarColor, no outline
    QByteArray label;  // Shift-JIS bytes
    QString text;      // the label as shown
    QPoint labelPos;   // top-left of the label's character cell
    FontSize font;
};

struct Board
{
    QSize client;                           // client area the board needs
    std::optional<std::uint32_t> background; // fill of the whole client first (numeric pad)
    QList<QRect> outlined;                  // grey 1-pixel outline, white face
    QList<KeyCap> caps;                     // legend keys, normal look
    QList<QRect> enter;                     // union filled white, no outline
    std::optional<SpaceBar> space;
};

// The board of a layout, or nullptr outside 0..2.
const Board *board(int layout);

// The space bar for a layout: "Space" for the letters board, "空白" for any other.
SpaceBar spaceBar(int layout);

// Legends of row 1..4 of the letters or kana board (empty otherwise).
QByteArray rowLegends(int layout, int row);

enum class KeyKind { Alpha, Kana, Suuji };

// The key a character lights: letters A..Z on the letters board, the 46 drill
// kana on the kana board (ｦ on the key of ﾜ), digits on the numeric pad. The
// legend is the character itself. Nothing for any other byte (case-sensitive).
std::optional<KeyCap> keyFor(KeyKind kind, unsigned char c);

} // namespace pelko::keyboard
