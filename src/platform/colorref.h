#pragma once
// Colours are written as COLORREF 0x00BBGGRR; QColor reads 0xAARRGGBB.
#include <QColor>
#include <cstdint>

namespace pelko {

constexpr QRgb fromColorRef(std::uint32_t bgr)
{
    return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
inline QColor colorRef(std::uint32_t bgr) { return QColor(fromColorRef(bgr)); }

} // namespace pelko
