/*
 * Builds a whole PNG in memory and writes it to disk in one call. Pixels become rows of RGB bytes,
 * the rows become one zlib stream, and that stream goes into a single data chunk between the
 * header and end chunks. The helpers append to a growing byte vector, so the order of the calls is
 * the order of the bytes in the file.
 */
#include "button/render/tools/facet-contact-sheet/png_writer.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace button::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The register is inverted on entry and on exit, so passing an earlier result as `crc` continues
// that checksum over further bytes.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                // The polynomial is in bit-reversed form, which is why bits leave at the low end
                // here and in the loop below.
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

void putBigEndian(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The length counts the data alone, while the checksum covers the type and the data; hence the
// joined body. `type` must have at least four characters.
void putChunk(Bytes& out, const char* type, const Bytes& data)
{
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes storedZlib(const Bytes& raw)
{
    Bytes out{0x78, 0x01};
    constexpr std::size_t kBlock = 65535;
    std::size_t pos = 0;
    // The body runs once even for empty input, because the stream needs a final block. For 2109760
    // raw bytes it writes 32 full blocks and a last one of 12640.
    do {
        const std::size_t n = std::min(kBlock, raw.size() - pos);
        const bool last = pos + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        // Each block repeats its length with the bits flipped, low byte first: 12640 is 60 31,
        // then 9F CE.
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes. Reducing at each step keeps both sums below 65521, so
    // they fit the two 16-bit halves.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // Unlike the block lengths, this checksum goes high byte first.
    putBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

bool writePng(const platform::Surface& surface, const std::string& path)
{
    const int w = surface.width();
    const int h = surface.height();
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(h) * (1 + 3 * static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < w; ++x) {
            const platform::Color c = surface.pixel(x, y);
            raw.push_back(static_cast<std::uint8_t>(platform::redOf(c)));
            raw.push_back(static_cast<std::uint8_t>(platform::greenOf(c)));
            raw.push_back(static_cast<std::uint8_t>(platform::blueOf(c)));
        }
    }
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(w));
    putBigEndian(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", {});

    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open also ends here as false, since writing to a stream in a failed state does
    // nothing.
    return static_cast<bool>(file);
}

} // namespace button::tools
