// Tests that the checksum is the CRC-32 of zip whatever the length and alignment of the bytes,
// and however they are cut into parts: long runs take a different way through it than the
// shortest ones and the last few bytes of a run.

#include "rom/crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace rom {
namespace {

// The CRC one bit at a time, as the polynomial defines it.
std::uint32_t bitByBit(std::span<const std::uint8_t> bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::vector<std::uint8_t> noise(std::size_t size)
{
    std::mt19937 random(32);
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& byte : bytes) {
        byte = std::uint8_t(random());
    }
    return bytes;
}

TEST(Crc32Test, IsTheCrcOfEveryLengthAtEveryAlignment)
{
    const std::vector<std::uint8_t> bytes = noise(700);
    for (std::size_t start = 0; start < 16; ++start) {
        for (std::size_t length = 0; start + length <= 600; ++length) {
            const std::span<const std::uint8_t> run(bytes.data() + start, length);
            ASSERT_EQ(Crc32(run), bitByBit(run)) << length << " bytes from " << start;
        }
    }
}

TEST(Crc32Test, ContinuedOverPartsIsTheCrcOfTheWhole)
{
    const std::vector<std::uint8_t> bytes = noise(300);
    const std::uint32_t whole = bitByBit(bytes);
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        const std::span<const std::uint8_t> all(bytes);
        ASSERT_EQ(Crc32(all.subspan(cut), Crc32(all.first(cut))), whole) << "cut at " << cut;
    }
}

TEST(Crc32Test, IsTheCrcOfAMegabyteOfNoiseAndOfFreeSpace)
{
    // Thousands of rounds of the long runs' loop, on noise and on the runs of one value that
    // most of a ROM's free space holds.
    for (std::vector<std::uint8_t> bytes :
         {noise((1 << 20) + 13), std::vector<std::uint8_t>(1 << 20, 0x00),
          std::vector<std::uint8_t>(1 << 20, 0xFF)}) {
        EXPECT_EQ(Crc32(bytes), bitByBit(bytes)) << int(bytes[0]);
    }
}

TEST(Crc32Test, AChangedByteGivesTheCrcOfTheChangedBytes)
{
    // The first and the last byte, and bytes between, of runs short and long.
    for (const std::size_t size : {std::size_t(1), std::size_t(2), std::size_t(63), std::size_t(64),
                                   std::size_t(1000), std::size_t(1 << 20) + 5}) {
        std::vector<std::uint8_t> bytes = noise(size);
        std::uint32_t crc = Crc32(bytes);
        for (const std::size_t offset : {std::size_t(0), size - 1, size / 2, size / 3}) {
            for (const std::uint8_t difference : {0x01, 0x80, 0xFF, 0x5A}) {
                crc = Crc32WithChange(crc, size, offset, difference);
                bytes[offset] ^= difference;
                ASSERT_EQ(crc, Crc32(bytes)) << size << " bytes, the one at " << offset;
            }
        }
    }
}

} // namespace
} // namespace rom
