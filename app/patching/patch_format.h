#pragma once

// The three patch formats and what every patch here shares: a patch is made from the bytes of an
// original and an edited image, and applied to an original to give the edited image again, whole
// or not at all.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace patching {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

enum class PatchFormat { Ips, Ups, Bps };

// "IPS", "UPS", "BPS".
std::string_view FormatName(PatchFormat format);
// The format a name gives ("ips", "UPS", any case) or a file's extension (".bps").
std::optional<PatchFormat> FormatNamed(std::string_view name);
// The format a patch's first bytes announce; nullopt for none of the three.
std::optional<PatchFormat> DetectFormat(ByteView patch);

// A patch that cannot be made or applied; what() says why. Nothing is written when one is thrown.
class PatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest image a patch here makes or yields, twice the largest cartridge: a size read from a
// damaged patch is refused before anything that large is held.
inline constexpr std::uint64_t kMaxImageSize = std::uint64_t(64) << 20;

// What applying a patch checked and gave.
struct AppliedPatch {
    PatchFormat format = PatchFormat::Bps;
    Bytes target;
    // UPS and BPS carry the CRC-32s of their source and target, both checked; IPS carries none.
    bool checksumsChecked = false;
    std::uint32_t sourceCrc = 0;
    std::uint32_t targetCrc = 0;
};

// The patch that turns source into target. Throws PatchError when the format cannot express it
// (IPS reaches only the first 16 MiB).
Bytes MakePatch(PatchFormat format, ByteView source, ByteView target);

// Applies a patch of any of the three formats to source. Throws PatchError for a patch that is
// damaged or was made for another source, before any result is given.
AppliedPatch ApplyPatch(ByteView patch, ByteView source);

// "0x1A2B3C4D".
std::string CrcText(std::uint32_t crc);

} // namespace patching
