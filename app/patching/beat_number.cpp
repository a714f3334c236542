/*
 * Writes and reads the numbers and checksums of the patch formats and checks that a ROM is the one
 * a patch was made for. The reader moves one position forward through the patch, and its failures
 * all go through fail(), which names the format.
 */
#include "app/patching/beat_number.h"

#include "rom/crc32.h"

namespace patching {

void AppendNumber(Bytes& out, std::uint64_t value)
{
    for (;;) {
        const std::uint8_t low = value & 0x7F;
        value >>= 7;
        if (value == 0) {
            out.push_back(0x80 | low);
            return;
        }
        out.push_back(low);
        // The continuation itself counts one, which number() adds back. 300 gives low 0x2C and
        // leaves 2, lowered to 1, so the bytes are 2C 81.
        --value;
    }
}

void AppendCrc(Bytes& out, std::uint32_t crc)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(std::uint8_t(crc >> shift));
    }
}

void CheckSource(std::string_view format, ByteView source, std::uint64_t sourceSize,
                 std::uint32_t sourceCrc, std::uint64_t targetSize, std::uint32_t targetCrc)
{
    const std::uint32_t crc = rom::Crc32(source);
    if (source.size() == sourceSize && crc == sourceCrc) {
        return;
    }
    const std::string has = std::to_string(source.size()) + " bytes with CRC-32 " + CrcText(crc);
    // Tested only after the source has failed to match, so a patch that changes nothing still
    // accepts its ROM.
    if (source.size() == targetSize && crc == targetCrc) {
        throw PatchError("the ROM already is what this " + std::string(format) + " patch makes (" +
                         has + ")");
    }
    throw PatchError("this " + std::string(format) + " patch was made for another ROM: it wants " +
                     std::to_string(sourceSize) + " bytes with CRC-32 " + CrcText(sourceCrc) +
                     ", the ROM has " + has);
}

std::uint8_t PatchReader::byte()
{
    if (m_position >= m_bytes.size()) {
        fail("it ends in the middle of its data");
    }
    return m_bytes[m_position++];
}

std::uint64_t PatchReader::number()
{
    std::uint64_t value = 0;
    std::uint64_t shift = 1;
    for (;;) {
        const std::uint8_t b = byte();
        const std::uint64_t part = (b & 0x7F) * shift;
        // The shift is at most 2^56 here, so seven bits times it fit in 64 bits; the sum can still
        // wrap, which shows as a smaller value.
        if (shift > (std::uint64_t(1) << 56) || value + part < value) {
            fail("a number in it is too large");
        }
        value += part;
        if (b & 0x80) {
            return value;
        }
        shift <<= 7;
        if (value + shift < value) {
            fail("a number in it is too large");
        }
        // For 2C 81: 44, plus 128 here, plus 1 * 128 from the next byte makes 300.
        value += shift;
    }
}

ByteView PatchReader::take(std::size_t size)
{
    // Compared with what remains, because adding size to the position could wrap.
    if (size > remaining()) {
        fail("it ends in the middle of its data");
    }
    const ByteView part = m_bytes.subspan(m_position, size);
    m_position += size;
    return part;
}

// Reads without moving the position. The caller must make sure that four bytes exist at offset.
std::uint32_t PatchReader::crcAt(std::size_t offset) const
{
    std::uint32_t crc = 0;
    for (int k = 3; k >= 0; --k) {
        crc = crc << 8 | m_bytes[offset + std::size_t(k)];
    }
    return crc;
}

void PatchReader::fail(const std::string& reason) const
{
    throw PatchError("damaged " + std::string(m_format) + " patch: " + reason);
}

} // namespace patching
