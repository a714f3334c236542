// The patch formats on arbitrary bytes. An even first byte splits the rest into an original and
// an edited image: every format's patch of them must apply to the original and give the edited
// image again. An odd first byte makes the rest a patch, applied to a fixed image: with its
// checksums made to fit for UPS and BPS, so that their actions are read, it must either give an
// image or be refused with a PatchError, never read or write outside its bytes.

#include "app/patching/patch_format.h"
#include "fuzz/check.h"
#include "rom/crc32.h"

#include <array>

namespace {

void putCrc(patching::Bytes& bytes, std::size_t at, std::uint32_t crc)
{
    for (int k = 0; k < 4; ++k) {
        bytes[at + std::size_t(k)] = std::uint8_t(crc >> (8 * k));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const patching::ByteView rest(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        const std::size_t half = rest.size() / 2;
        const patching::ByteView source = rest.first(half);
        const patching::ByteView target = rest.subspan(half);
        for (const patching::PatchFormat format :
             {patching::PatchFormat::Ips, patching::PatchFormat::Ups, patching::PatchFormat::Bps}) {
            const patching::Bytes patch = patching::MakePatch(format, source, target);
            const patching::AppliedPatch applied = patching::ApplyPatch(patch, source);
            FUZZ_CHECK(std::equal(applied.target.begin(), applied.target.end(), target.begin(),
                                  target.end()),
                       "a patch made here does not give the edited image again");
        }
        return 0;
    }
    static const std::array<std::uint8_t, 64> source = [] {
        std::array<std::uint8_t, 64> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = std::uint8_t(i * 7);
        }
        return bytes;
    }();
    patching::Bytes patch(rest.begin(), rest.end());
    const std::optional<patching::PatchFormat> format = patching::DetectFormat(patch);
    if (format && *format != patching::PatchFormat::Ips && patch.size() >= 12) {
        putCrc(patch, patch.size() - 12, rom::Crc32(source));
        putCrc(patch, patch.size() - 4,
               rom::Crc32(patching::ByteView(patch).first(patch.size() - 4)));
    }
    try {
        const patching::AppliedPatch applied = patching::ApplyPatch(patch, source);
        FUZZ_CHECK(applied.target.size() <= patching::kMaxImageSize, "an image past the limit");
    } catch (const patching::PatchError&) {
    }
    return 0;
}
