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


} // namespace pelko
