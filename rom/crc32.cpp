#include "rom/crc32.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#define QUILLANE_CRC_FOLDING 1
#endif

namespace rom {
namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

// tables[k][b]: the CRC of byte b followed by k zero bytes.
constexpr Tables makeTables()
{
    Tables tables{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t crc = b;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        tables[0][b] = crc;
    }
    for (std::size_t k = 1; k < 8; ++k) {
        for (std::uint32_t b = 0; b < 256; ++b) {
            const std::uint32_t previous = tables[k - 1][b];
            tables[k][b] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    }
    return tables;
}

constexpr Tables kTables = makeTables();

// a * b modulo the polynomial, both bit-reflected as the register is (x^0 the top bit).
std::uint32_t multiplied(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t product = 0;
    for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1) {
        if ((a & bit) != 0) {
            product ^= b;
        }
        b = (b >> 1) ^ (0xEDB88320u & (0u - (b & 1u)));
    }
    return product;
}

// x^(8 n) modulo the polynomial: what n zero bytes after a byte do to its part of the register.
std::uint32_t afterZeroBytes(std::uint64_t n)
{
    std::uint32_t power = 1u << 31;
    // x^8, then x^16, x^32, ...: squared at each bit of n.
    std::uint32_t square = 1u << 23;
    for (; n != 0; n >>= 1) {
        if ((n & 1) != 0) {
            power = multiplied(power, square);
        }
        square = multiplied(square, square);
    }
    return power;
}

// The register (the CRC before its final inversion) after the bytes, eight bytes at a step.
std::uint32_t sliced(std::uint32_t crc, const std::uint8_t* p, std::size_t size)
{
    while (size >= 8) {
        const std::uint32_t low = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                         std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^
              kTables[5][(low >> 16) & 0xFF] ^ kTables[4][low >> 24] ^ kTables[3][p[4]] ^
              kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
        p += 8;
        size -= 8;
    }
    while (size-- > 0) {
        crc = (crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xFF];
    }
    return crc;
}

#ifdef QUILLANE_CRC_FOLDING

// The least whole-ROM work goes through carry-less multiplication: 16 bytes are folded forward by
// multiplying them with x^d mod P for the distance d they move, four streams at a time. The
// constants are the bit-reflected x^d mod P (and, last, the Barrett reduction's quotient) for
// the polynomial of zip.
[[gnu::target("pclmul")]] inline __m128i fold(__m128i x, __m128i constants, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, constants, 0x00),
                                       _mm_clmulepi64_si128(x, constants, 0x11)),
                         next);
}

[[gnu::target("pclmul")]] inline __m128i load(const std::uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The register after the bytes; size is at least 64 and a multiple of 16.
[[gnu::target("pclmul")]] std::uint32_t folded(std::uint32_t crc, const std::uint8_t* p,
                                               std::size_t size)
{
    const __m128i by64 = _mm_set_epi64x(0x1C6E41596, 0x154442BD4);
    const __m128i by16 = _mm_set_epi64x(0x0CCAA009E, 0x1751997D0);
    const __m128i by4 = _mm_set_epi64x(0, 0x163CD6124);
    const __m128i barrett = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = load(p + 16);
    __m128i x3 = load(p + 32);
    __m128i x4 = load(p + 48);
    std::size_t at = 64;
    for (; at + 64 <= size; at += 64) {
        x1 = fold(x1, by64, load(p + at));
        x2 = fold(x2, by64, load(p + at + 16));
        x3 = fold(x3, by64, load(p + at + 32));
        x4 = fold(x4, by64, load(p + at + 48));
    }
    x1 = fold(x1, by16, x2);
    x1 = fold(x1, by16, x3);
    x1 = fold(x1, by16, x4);
    for (; at < size; at += 16) {
        x1 = fold(x1, by16, load(p + at));
    }
    // 128 bits to 64, then to 32 and 32 zero bits, then Barrett's reduction to the register.
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, by16, 0x10), _mm_srli_si128(x1, 8));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), by4, 0x00),
                       _mm_srli_si128(x1, 4));
    __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), barrett, 0x00);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(_mm_xor_si128(x1, quotient), 4)));
}

bool canFold()
{
    static const bool can = __builtin_cpu_supports("pclmul");
    return can;
}

#endif

} // namespace

std::uint32_t Crc32WithChange(std::uint32_t crc, std::uint64_t size, std::uint64_t offset,
                              std::uint8_t difference)
{
    // The CRCs of two runs of one length differ by the CRC, from a zero register, of their XOR:
    // here one byte, followed by the bytes after it.
    return crc ^ multiplied(kTables[0][difference], afterZeroBytes(size - offset - 1));
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc)
{
    crc = ~crc;
    const std::uint8_t* p = bytes.data();
    std::size_t size = bytes.size();
#ifdef QUILLANE_CRC_FOLDING
    if (size >= 64 && canFold()) {
        const std::size_t blocks = size & ~std::size_t(15);
        crc = folded(crc, p, blocks);
        p += blocks;
        size -= blocks;
    }
#endif
    return ~sliced(crc, p, size);
}

} // namespace rom
