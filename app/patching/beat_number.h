#pragma once

// The variable-length numbers of UPS and BPS patches: seven bits a byte, lowest first, the last
// byte marked by its top bit, and each continuation counting one more (so every number has
// exactly one encoding). Also the little-endian CRC-32 fields both formats end with.

#include "app/patching/patch_format.h"

#include <cstdint>
#include <string_view>

namespace patching {

void AppendNumber(Bytes& out, std::uint64_t value);
void AppendCrc(Bytes& out, std::uint32_t crc);

// Throws PatchError unless source has the size and CRC-32 the patch was made from, saying
// whether it is another ROM or already the patch's result.
void CheckSource(std::string_view format, ByteView source, std::uint64_t sourceSize,
                 std::uint32_t sourceCrc, std::uint64_t targetSize, std::uint32_t targetCrc);

// Reads a patch front to back; every read past the end, or a number too large for 64 bits,
// throws PatchError naming the format.
class PatchReader {
public:
    PatchReader(ByteView bytes, std::string_view format) : m_bytes(bytes), m_format(format) {}

    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_bytes.size() - m_position; }
    std::uint8_t byte();
    std::uint64_t number();
    ByteView take(std::size_t size);
    std::uint32_t crcAt(std::size_t offset) const;

    // Throws PatchError: "damaged <format> patch: <reason>".
    [[noreturn]] void fail(const std::string& reason) const;

private:
    ByteView m_bytes;
    std::string_view m_format;
    std::size_t m_position = 0;
};

} // namespace patching
