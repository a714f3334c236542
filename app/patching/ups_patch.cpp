/*
 * Makes and applies UPS patches, which hold the XOR of two images as hunks with a skip before
 * each. Maker and applier must count alike: the zero that closes a hunk stands for one image byte,
 * so both step past it. The applier tests the patch's own CRC-32 before it reads the sizes, then
 * the source, and the result at the end.
 */
#include "app/patching/ups_patch.h"

#include "app/patching/beat_number.h"
#include "app/patching/byte_runs.h"
#include "rom/crc32.h"

#include <algorithm>

namespace patching {

Bytes MakeUpsPatch(ByteView source, ByteView target)
{
    Bytes patch = {'U', 'P', 'S', '1'};
    AppendNumber(patch, source.size());
    AppendNumber(patch, target.size());
    // Past its end an image reads as zeros.
    const std::size_t end = std::max(source.size(), target.size());
    auto at = [](ByteView bytes, std::size_t i) -> std::uint8_t {
        return i < bytes.size() ? bytes[i] : 0;
    };
    std::size_t position = 0;
    while (position < end) {
        const std::size_t changed = NextDifference(source, target, position, end);
        if (changed == end) {
            break;
        }
        // The skip counts from the byte after the last hunk's zero. Images that differ only at
        // bytes 5 and 7 give skip 5, one XOR byte and a zero for byte 6, then skip 0.
        AppendNumber(patch, changed - position);
        position = changed;
        // A hunk ends at the first byte that is the same in both, which its zero stands for.
        while (position < end && at(source, position) != at(target, position)) {
            patch.push_back(at(source, position) ^ at(target, position));
            ++position;
        }
        patch.push_back(0);
        // When the images differ up to their last byte, the zero stands for a byte past the end
        // and position becomes end + 1.
        ++position;
    }
    AppendCrc(patch, rom::Crc32(source));
    AppendCrc(patch, rom::Crc32(target));
    AppendCrc(patch, rom::Crc32(patch));
    return patch;
}

AppliedPatch ApplyUpsPatch(ByteView patch, ByteView source)
{
    PatchReader reader(patch, "UPS");
    // Magic, at least one byte for each of the two sizes, and three CRC-32s: the subtractions
    // below would wrap on a shorter patch.
    if (patch.size() < 4 + 2 + 12) {
        reader.fail("it is too short to hold its sizes and checksums");
    }
    const std::size_t footer = patch.size() - 12;
    if (rom::Crc32(patch.first(patch.size() - 4)) != reader.crcAt(patch.size() - 4)) {
        reader.fail("its own CRC-32 does not match its bytes");
    }
    if (DetectFormat(patch) != PatchFormat::Ups) {
        reader.fail("it does not start with \"UPS1\"");
    }
    reader.take(4);
    const std::uint64_t sourceSize = reader.number();
    const std::uint64_t targetSize = reader.number();
    const std::uint32_t sourceCrc = reader.crcAt(footer);
    const std::uint32_t targetCrc = reader.crcAt(footer + 4);
    CheckSource("UPS", source, sourceSize, sourceCrc, targetSize, targetCrc);
    if (targetSize > kMaxImageSize) {
        reader.fail("it makes an image of " + std::to_string(targetSize) +
                    " bytes, larger than 64 MiB");
    }
    Bytes target(targetSize, 0);
    std::copy_n(source.begin(), std::min<std::size_t>(source.size(), targetSize), target.begin());
    std::uint64_t position = 0;
    while (reader.position() < footer) {
        const std::uint64_t skip = reader.number();
        if (skip > targetSize + source.size()) {
            reader.fail("a hunk starts past the end of the image");
        }
        position += skip;
        for (;;) {
            if (reader.position() >= footer) {
                reader.fail("a hunk runs into its checksums");
            }
            const std::uint8_t x = reader.byte();
            // Where the source is the longer image, hunks can run on past the target's end; those
            // bytes are read to find the zero but change nothing.
            if (position < targetSize) {
                target[position] ^= x;
            }
            ++position;
            if (x == 0) {
                break;
            }
        }
    }
    if (rom::Crc32(target) != targetCrc) {
        reader.fail("the result's CRC-32 " + CrcText(rom::Crc32(target)) + " is not the " +
                    CrcText(targetCrc) + " it promises");
    }
    return {PatchFormat::Ups, std::move(target), true, sourceCrc, targetCrc};
}

} // namespace patching
