/*
 * Builds and applies IPS patches. The writer finds each changed region, widens it over short
 * unchanged gaps, and splits it into literal and repeat records that fit the format's 2-byte
 * sizes. Two limits shape the output: offsets have only three bytes, and one offset reads as the
 * end marker, so writeRecord is the gate that regions pass through on their way into the patch.
 * The applier edits a copy of the source record by record, growing it when a record reaches past
 * the end, and can only report checksums, since the format has none to compare.
 */
#include "app/patching/ips_patch.h"

#include "app/patching/byte_runs.h"
#include "rom/crc32.h"

#include <algorithm>
#include <cstdio>

namespace patching {
namespace {

// The largest value that three bytes hold.
constexpr std::size_t kLargestOffset = 0xFFFFFF;
// The largest value that two bytes hold; longer changes are split into several records.
constexpr std::size_t kLargestRecord = 0xFFFF;
// The offset whose three bytes spell "EOF".
constexpr std::size_t kEofOffset = 0x454F46;
// A record costs 5 bytes: fewer unchanged bytes between two changes go into one record.
constexpr std::size_t kRecordCost = 5;
// An RLE record costs 8 bytes: a shorter run of one byte is written out.
constexpr std::size_t kShortestRun = 9;

std::string hex(std::size_t offset)
{
    char text[20];
    std::snprintf(text, sizeof text, "0x%zX", offset);
    return text;
}

// Writes the lowest bytes of value, high byte first: 0x1234 in three bytes gives 00 12 34. Higher
// bits are dropped silently, so callers must check the range beforehand.
void append(Bytes& patch, std::size_t value, int bytes)
{
    for (int k = bytes - 1; k >= 0; --k) {
        patch.push_back(std::uint8_t(value >> (8 * k)));
    }
}

class IpsWriter {
public:
    IpsWriter(ByteView source, ByteView target) : m_source(source), m_target(target) {}

    Bytes write()
    {
        // A shorter result needs its size after "EOF" in three bytes, so it is refused here before
        // append would cut the size down.
        if (m_target.size() < m_source.size() && m_target.size() > kLargestOffset) {
            throw PatchError("IPS cannot shorten an image to " + std::to_string(m_target.size()) +
                             " bytes, past 16 MiB; make a UPS or BPS patch");
        }
        m_patch = {'P', 'A', 'T', 'C', 'H'};
        std::size_t position = 0;
        for (;;) {
            const std::size_t start = nextDifference(position);
            // With nothing left to change, nextDifference gives the target's size or more.
            if (start >= m_target.size()) {
                break;
            }
            const std::size_t end = regionEnd(start);
            writeRegion(start, end);
            position = end;
        }
        m_patch.insert(m_patch.end(), {'E', 'O', 'F'});
        if (m_target.size() < m_source.size()) {
            append(m_patch, m_target.size(), 3);
        }
        return std::move(m_patch);
    }

private:
    // Every byte past the source's end is written, whatever its value, so the image grows.
    bool differs(std::size_t i) const { return i >= m_source.size() || m_source[i] != m_target[i]; }

    std::size_t nextDifference(std::size_t from) const
    {
        const std::size_t common = std::min(m_source.size(), m_target.size());
        if (from >= common) {
            // Past the source's end each target byte counts as changed, so the search stops at
            // from itself; past a shorter target it ends the loop in write().
            return std::max(from, std::min(m_source.size(), m_target.size()));
        }
        // Without a difference this gives common: the first added byte when the target is longer,
        // otherwise the target's end.
        return NextDifference(m_source, m_target, from, common);
    }

    // The end of the changed bytes from start, taking in short unchanged gaps.
    std::size_t regionEnd(std::size_t start) const
    {
        std::size_t end = start + 1;
        while (end < m_target.size()) {
            if (differs(end)) {
                ++end;
                continue;
            }
            // Counts unchanged bytes, giving up at six. A gap of 5 is taken into the region, as a
            // new record's header would cost as much; a gap of 6 ends it, and so does one that
            // reaches the target's end.
            std::size_t gap = 1;
            while (gap <= kRecordCost && end + gap < m_target.size() && !differs(end + gap)) {
                ++gap;
            }
            if (gap > kRecordCost || end + gap >= m_target.size()) {
                break;
            }
            end += gap;
        }
        return end;
    }

    void writeRegion(std::size_t start, std::size_t end)
    {
        std::size_t p = start;
        while (p < end) {
            // The run is capped by the region and by the record size: 70000 equal bytes give one
            // record of 65535 and another of 4465.
            const std::size_t run = RunLength(m_target, p, std::min(end - p, kLargestRecord));
            if (run >= kShortestRun) {
                writeRecord(p, run, true);
                p += run;
                continue;
            }
            // The literal grows until a run worth its own record starts. Measuring at most
            // kShortestRun bytes at each step is enough to tell, and keeps the scan short.
            std::size_t q = p + run;
            while (q < end && q - p < kLargestRecord &&
                   RunLength(m_target, q, std::min(end - q, kShortestRun)) < kShortestRun) {
                ++q;
            }
            q = std::min(q, p + kLargestRecord);
            writeRecord(p, q - p, false);
            p = q;
        }
    }

    void writeRecord(std::size_t offset, std::size_t size, bool run)
    {
        // Must come before the offset is written, as append would drop its fourth byte.
        if (offset > kLargestOffset) {
            throw PatchError("IPS reaches only the first 16 MiB, and the images differ at " +
                             hex(offset) + "; make a UPS or BPS patch");
        }
        if (offset == kEofOffset) {
            // Its offset would read as the end of the patch: the byte before starts it instead.
            writeBytes(offset - 1, 2);
            // The two bytes written cover 0x454F45 and 0x454F46, and the rest goes on at 0x454F47.
            // A run of 100 becomes those two bytes and a run of 99. The extra byte before is taken
            // from the target, so it changes nothing in the result, and the call cannot recurse
            // again.
            if (size > 1) {
                writeRecord(offset + 1, size - 1, run);
            }
            return;
        }
        if (run) {
            append(m_patch, offset, 3);
            // A size of 0 marks a repeat record; the real count follows it.
            append(m_patch, 0, 2);
            append(m_patch, size, 2);
            m_patch.push_back(m_target[offset]);
            return;
        }
        writeBytes(offset, size);
    }

    // size must be at least 1 and fit two bytes, because a 0 would be read as a repeat record.
    void writeBytes(std::size_t offset, std::size_t size)
    {
        append(m_patch, offset, 3);
        append(m_patch, size, 2);
        m_patch.insert(m_patch.end(), m_target.begin() + std::ptrdiff_t(offset),
                       m_target.begin() + std::ptrdiff_t(offset + size));
    }

    ByteView m_source;
    ByteView m_target;
    Bytes m_patch;
};

[[noreturn]] void damaged(const std::string& reason)
{
    throw PatchError("damaged IPS patch: " + reason);
}

} // namespace

Bytes MakeIpsPatch(ByteView source, ByteView target)
{
    return IpsWriter(source, target).write();
}

AppliedPatch ApplyIpsPatch(ByteView patch, ByteView source)
{
    if (DetectFormat(patch) != PatchFormat::Ips) {
        damaged("it does not start with \"PATCH\"");
    }
    Bytes target(source.begin(), source.end());
    std::size_t p = 5;
    auto read = [&](std::size_t bytes) -> std::size_t {
        // p stays within the patch, so the subtraction cannot wrap.
        if (patch.size() - p < bytes) {
            damaged("it ends in the middle of a record, before its \"EOF\"");
        }
        std::size_t value = 0;
        for (std::size_t k = 0; k < bytes; ++k) {
            value = value << 8 | patch[p++];
        }
        return value;
    };
    for (;;) {
        // Looked for at each record boundary before an offset is read, which is why no record may
        // start at the offset with these bytes.
        if (patch.size() - p >= 3 && patch[p] == 'E' && patch[p + 1] == 'O' &&
            patch[p + 2] == 'F') {
            p += 3;
            break;
        }
        const std::size_t offset = read(3);
        std::size_t size = read(2);
        const bool run = size == 0;
        std::uint8_t value = 0;
        if (run) {
            size = read(2);
            value = std::uint8_t(read(1));
            if (size == 0) {
                damaged("an RLE record at " + hex(offset) + " repeats its byte no times");
            }
        } else if (patch.size() - p < size) {
            damaged("the record at " + hex(offset) + " ends past the patch's end");
        }
        // Bytes between the old end and the record are zeros until a later record sets them. With
        // 3-byte offsets and 2-byte sizes, a record can grow the image to 0xFFFFFF + 0xFFFF bytes
        // at most.
        if (offset + size > target.size()) {
            target.resize(offset + size, 0);
        }
        if (run) {
            std::fill_n(target.begin() + std::ptrdiff_t(offset), size, value);
        } else {
            std::copy_n(patch.begin() + std::ptrdiff_t(p), size,
                        target.begin() + std::ptrdiff_t(offset));
            p += size;
        }
    }
    // Exactly three bytes after "EOF" are a final size, which may shorten the image but not
    // lengthen it; any other remainder is refused.
    if (patch.size() - p == 3) {
        const std::size_t size = read(3);
        if (size > target.size()) {
            damaged("it truncates the image to " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(target.size()) + " it has");
        }
        target.resize(size);
    } else if (p != patch.size()) {
        damaged(std::to_string(patch.size() - p) + " bytes follow its \"EOF\"");
    }
    const std::uint32_t sourceCrc = rom::Crc32(source);
    // Both CRCs are worked out only to be reported, and this one must be taken before target is
    // moved into the result.
    const std::uint32_t targetCrc = rom::Crc32(target);
    return {PatchFormat::Ips, std::move(target), false, sourceCrc, targetCrc};
}

} // namespace patching
