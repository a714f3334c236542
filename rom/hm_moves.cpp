#include "rom/hm_moves.h"

#include "rom/rom_error.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>
#include <string_view>

namespace rom {

bool HasHmMoveList(std::string_view gameCode)
{
    return gameCode.starts_with("BPR") || gameCode.starts_with("BPG");
}

std::vector<std::uint8_t> EncodeHmMoveList(std::span<const std::uint16_t> hmMoves)
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t move : hmMoves) {
        bytes.push_back(std::uint8_t(move));
        bytes.push_back(std::uint8_t(move >> 8));
    }
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    return bytes;
}

std::optional<std::vector<std::uint16_t>> DecodeHmMoveList(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint16_t> moves;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const std::uint16_t move = std::uint16_t(bytes[i] | bytes[i + 1] << 8);
        if (move == kHmMoveListEnd) {
            return moves;
        }
        moves.push_back(move);
    }
    return std::nullopt;
}

std::optional<std::int64_t> FindHmMoveList(std::span<const std::uint8_t> image,
                                           std::span<const std::uint16_t> hmMoves,
                                           std::optional<std::int64_t> tmHmList)
{
    // The TM/HM list's own HM entries are not the HM move list; -1 stands for no place.
    const std::int64_t ownEntries = tmHmList ? *tmHmList + 2 * kTmMachines : -1;
    const std::vector<std::uint8_t> list = EncodeHmMoveList(hmMoves);
    std::optional<std::int64_t> found;
    auto at = image.begin();
    while ((at = std::search(at, image.end(), list.begin(), list.end())) != image.end()) {
        const std::int64_t offset = at - image.begin();
        if (offset % 2 == 0 && offset != ownEntries) {
            if (found) {
                return std::nullopt;
            }
            found = offset;
        }
        ++at;
    }
    return found;
}

std::vector<ByteChange> HmMoveListChanges(std::span<const std::uint8_t> bytes,
                                          std::span<const std::uint16_t> wanted)
{
    if (bytes.size() != std::size_t(kHmMoveListBytes) ||
        wanted.size() != std::size_t(kHmMachines)) {
        throw RomError("an HM move list is eight moves and its end mark");
    }
    const std::vector<std::uint8_t> after = EncodeHmMoveList(wanted);
    std::vector<ByteChange> changes;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (bytes[i] != after[i]) {
            changes.push_back({std::int64_t(i), bytes[i], after[i]});
        }
    }
    return changes;
}

} // namespace rom
