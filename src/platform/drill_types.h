#pragma once
// The value types a drill and its record files share: the 100 key, display and
// typed bytes of a drill, and a list of past records.
#include <QByteArray>
#include <QList>
#include <array>

namespace pelko {

constexpr int kDrillLength = 100;
// Drill types 1..5: ノーマル, ワープロ, かな, 数字, ローマ字.
constexpr int kDrillTypes = 5;
constexpr int kRomajiType = 5;
using DrillBytes = std::array<unsigned char, kDrillLength>;
using RecordList = QList<QByteArray>; // "%lf" texts of hits per second, oldest first

// One keystroke of a drill, kept for the history. Types 1..4: the drill position,
// its asked and shown bytes and the typed byte. Romaji drill: the kana cell, the
// key the guide suggested, the cell's kana and the typed key.
struct KeyEvent
{
    int pos = 0;
    unsigned char asked = 0;
    unsigned char display = 0; // types 1..4 (0 in the romaji drill)
    char16_t kana = 0;         // romaji drill (0 for types 1..4)
    unsigned char typed = 0;
    int ms = 0;                // since the drill started
};

} // namespace pelko
