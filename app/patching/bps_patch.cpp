/*
 * Builds and applies BPS patches. The writer walks the target once from front to back and holds
 * changed bytes back as a pending literal, which must be flushed before a SourceRead or a
 * TargetCopy so that actions stay in output order. The applier checks the patch's own checksum,
 * then the header and the source, and then runs the actions into a buffer of the promised size,
 * testing bounds before bytes are written. Writer and applier each keep a TargetCopy position that
 * carries over between actions, and the two must advance alike or later offsets decode wrongly.
 */
#include "app/patching/bps_patch.h"

#include "app/patching/beat_number.h"
#include "app/patching/byte_runs.h"
#include "rom/crc32.h"

#include <algorithm>

namespace patching {
namespace {

// These values are stored in the low two bits of each action number, so they belong to the format
// and cannot be renumbered.
enum Action : std::uint64_t { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

// Shorter unchanged stretches cost less as part of the bytes around them than as an action.
constexpr std::size_t kShortestSourceRead = 4;
// A run of one byte shorter than this costs less written out.
constexpr std::size_t kShortestRun = 6;

// The length is stored less one, so it must be at least 1: a length of 0 would wrap to a huge
// number. A SourceRead of 4 bytes becomes 3 << 2 | 0 = 12.
void appendAction(Bytes& patch, Action action, std::size_t length)
{
    AppendNumber(patch, (std::uint64_t(length - 1) << 2) | action);
}

// The sign goes into the lowest bit and the distance above it: +3 becomes 6 and -3 becomes 7.
void appendRelative(Bytes& patch, std::int64_t delta)
{
    const std::uint64_t magnitude = delta < 0 ? std::uint64_t(-delta) : std::uint64_t(delta);
    AppendNumber(patch, magnitude << 1 | (delta < 0 ? 1 : 0));
}

// Holds views of the two images, so both must outlive it. One object serves one write(), which
// moves the patch out.
class BpsWriter {
public:
    BpsWriter(ByteView source, ByteView target) : m_source(source), m_target(target) {}

    Bytes write()
    {
        m_patch = {'B', 'P', 'S', '1'};
        AppendNumber(m_patch, m_source.size());
        AppendNumber(m_patch, m_target.size());
        AppendNumber(m_patch, 0);
        // A SourceRead takes the byte at the same offset of the source, so it can be used only
        // below this bound.
        const std::size_t common = std::min(m_source.size(), m_target.size());
        std::size_t out = 0;
        while (out < m_target.size()) {
            // At or past common, NextDifference would return common and the subtraction could
            // wrap; a plain 0 sends those bytes to the run and literal cases instead.
            const std::size_t same =
                out < common ? NextDifference(m_source, m_target, out, common) - out : 0;
            // A short stretch is still taken at the very end of the target, as no changed bytes
            // follow that it could be merged with. Two unchanged bytes in the middle join the
            // literal; the target's last two become a SourceRead.
            if (same >= kShortestSourceRead || (same > 0 && out + same == m_target.size())) {
                flushLiteral(out);
                appendAction(m_patch, SourceRead, same);
                out += same;
                continue;
            }
            const std::size_t run = RunLength(m_target, out, m_target.size() - out);
            if (run >= kShortestRun) {
                // The run's first byte is written out; the rest copies the byte before it.
                if (m_literalStart == kNone) {
                    // With no literal pending, the run's first byte starts one of its own, because
                    // TargetCopy needs a byte already made.
                    m_literalStart = out;
                }
                flushLiteral(out + 1);
                appendAction(m_patch, TargetCopy, run - 1);
                // The offset counts from where the previous TargetCopy stopped reading. For a run
                // of 10 at offset 100, the literal ends with byte 100, the copy takes 9 bytes from
                // 100, and the position is left at 109, just as the applier leaves it.
                appendRelative(m_patch, std::int64_t(out) - std::int64_t(m_targetRelative));
                m_targetRelative = out + run - 1;
                out += run;
                continue;
            }
            if (m_literalStart == kNone) {
                m_literalStart = out;
            }
            ++out;
        }
        // Changed bytes at the end of the target are still pending when the loop ends.
        flushLiteral(out);
        // The order is fixed: the last CRC covers everything before it, the other two CRCs
        // included.
        AppendCrc(m_patch, rom::Crc32(m_source));
        AppendCrc(m_patch, rom::Crc32(m_target));
        AppendCrc(m_patch, rom::Crc32(m_patch));
        return std::move(m_patch);
    }

private:
    static constexpr std::size_t kNone = std::size_t(-1);

    // Writes the pending literal bytes up to end (exclusive) as one TargetRead.
    void flushLiteral(std::size_t end)
    {
        // With nothing pending, start equals end and the call writes nothing, so callers need not
        // test first.
        const std::size_t start = m_literalStart == kNone ? end : m_literalStart;
        m_literalStart = kNone;
        if (end <= start) {
            return;
        }
        appendAction(m_patch, TargetRead, end - start);
        m_patch.insert(m_patch.end(), m_target.begin() + std::ptrdiff_t(start),
                       m_target.begin() + std::ptrdiff_t(end));
    }

    ByteView m_source;
    ByteView m_target;
    Bytes m_patch;
    // Where the bytes not yet written to the patch begin, or kNone when none are waiting.
    std::size_t m_literalStart = kNone;
    // The target offset just past the last byte read by a TargetCopy; it starts at 0 as in the
    // applier.
    std::size_t m_targetRelative = 0;
};

} // namespace

Bytes MakeBpsPatch(ByteView source, ByteView target)
{
    return BpsWriter(source, target).write();
}

AppliedPatch ApplyBpsPatch(ByteView patch, ByteView source)
{
    PatchReader reader(patch, "BPS");
    // Four bytes of magic, at least one byte for each of the three sizes and 12 bytes of
    // checksums. The subtraction of 12 below relies on this minimum.
    if (patch.size() < 4 + 3 + 12) {
        reader.fail("it is too short to hold its sizes and checksums");
    }
    const std::size_t footer = patch.size() - 12;
    if (rom::Crc32(patch.first(patch.size() - 4)) != reader.crcAt(patch.size() - 4)) {
        reader.fail("its own CRC-32 does not match its bytes");
    }
    if (DetectFormat(patch) != PatchFormat::Bps) {
        reader.fail("it does not start with \"BPS1\"");
    }
    reader.take(4);
    const std::uint64_t sourceSize = reader.number();
    const std::uint64_t targetSize = reader.number();
    const std::uint64_t metadataSize = reader.number();
    // The std::min keeps the subtraction from wrapping when the size numbers themselves have
    // already run past the footer.
    if (metadataSize > footer - std::min(footer, reader.position())) {
        reader.fail("its metadata runs into its checksums");
    }
    reader.take(metadataSize);
    const std::uint32_t sourceCrc = reader.crcAt(footer);
    const std::uint32_t targetCrc = reader.crcAt(footer + 4);
    CheckSource("BPS", source, sourceSize, sourceCrc, targetSize, targetCrc);
    // The size comes from the patch, so it is capped before that much memory is asked for.
    if (targetSize > kMaxImageSize) {
        reader.fail("it makes an image of " + std::to_string(targetSize) +
                    " bytes, larger than 64 MiB");
    }

    Bytes target(targetSize);
    std::uint64_t out = 0;
    std::int64_t sourceRelative = 0;
    std::int64_t targetRelative = 0;
    // A relative offset moves a copy's start; it must stay where there is something to copy.
    auto move = [&](std::int64_t& relative, std::uint64_t limit, const char* what) {
        const std::uint64_t data = reader.number();
        const std::uint64_t magnitude = data >> 1;
        // Tested before the signed addition, so that a huge distance cannot overflow it.
        if (magnitude > limit) {
            reader.fail(std::string("a ") + what + " starts outside the image");
        }
        relative += (data & 1) ? -std::int64_t(magnitude) : std::int64_t(magnitude);
        // A start equal to limit passes here; the callers then test whether there are bytes to
        // read from it.
        if (relative < 0 || std::uint64_t(relative) > limit) {
            reader.fail(std::string("a ") + what + " starts outside the image");
        }
    };
    while (reader.position() < footer) {
        const std::uint64_t data = reader.number();
        // The stored length is one less, so an action makes at least one byte. A number of 11
        // gives length 3 and action 3, a TargetCopy.
        const std::uint64_t length = (data >> 2) + 1;
        // out stays at or below targetSize, so this subtraction cannot wrap, and the sums of out
        // and length below stay small.
        if (length > targetSize - out) {
            reader.fail("an action writes past the end of the image it makes");
        }
        std::uint8_t* write = target.data() + out;
        switch (data & 3) {
        case SourceRead:
            if (out + length > source.size()) {
                reader.fail("a SourceRead reads past the end of the source");
            }
            std::copy_n(source.begin() + std::ptrdiff_t(out), length, write);
            break;
        case TargetRead: {
            if (length > footer - std::min(footer, reader.position())) {
                reader.fail("a TargetRead runs into its checksums");
            }
            const ByteView bytes = reader.take(length);
            std::copy(bytes.begin(), bytes.end(), write);
            break;
        }
        case SourceCopy:
            move(sourceRelative, source.size(), "SourceCopy");
            if (std::uint64_t(sourceRelative) + length > source.size()) {
                reader.fail("a SourceCopy reads past the end of the source");
            }
            std::copy_n(source.begin() + sourceRelative, length, write);
            sourceRelative += std::int64_t(length);
            break;
        case TargetCopy:
            move(targetRelative, out, "TargetCopy");
            // It may read bytes it writes itself (a run), but none not yet written.
            if (std::uint64_t(targetRelative) >= out) {
                reader.fail("a TargetCopy reads bytes not yet made");
            }
            // The copy must go forward one byte at a time, since it may read what it has just
            // written: from position 2 with out at 3 and length 3, byte 2 is repeated into 3, 4
            // and 5. A block copy would not give that.
            for (std::uint64_t k = 0; k < length; ++k) {
                write[k] = target[std::size_t(targetRelative) + k];
            }
            targetRelative += std::int64_t(length);
            break;
        }
        out += length;
        // A number that starts before the footer may end inside it, which shows only after the
        // action was read.
        if (reader.position() > footer) {
            reader.fail("an action runs into its checksums");
        }
    }
    if (out != targetSize) {
        reader.fail("its actions make " + std::to_string(out) + " of the " +
                    std::to_string(targetSize) + " bytes it promises");
    }
    if (rom::Crc32(target) != targetCrc) {
        reader.fail("the result's CRC-32 " + CrcText(rom::Crc32(target)) + " is not the " +
                    CrcText(targetCrc) + " it promises");
    }
    return {PatchFormat::Bps, std::move(target), true, sourceCrc, targetCrc};
}

} // namespace patching
