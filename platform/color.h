#pragma once

#include <cstdint>

// Colours in the system format 0x00BBGGRR: red in the low byte. Conversion to
// Qt's 0xAARRGGBB happens only in qt/.

namespace platform {

using Color = std::uint32_t;

constexpr Color rgb(int r, int g, int b)
{
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(Color c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(Color c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(Color c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

// One pixel of a 24-bit read-back buffer.
struct Rgb24 {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb24&, const Rgb24&) = default;
};

} // namespace platform
