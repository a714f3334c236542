/*
 * Chooses among the three formats: by name for a caller's request, by leading bytes for a patch to
 * apply. MakePatch and ApplyPatch then hand the images on to that format's own functions. Making a
 * patch checks both image sizes first, while applying one leaves the checks beyond the leading
 * bytes to the format's applier.
 */
#include "app/patching/patch_format.h"

#include "app/patching/bps_patch.h"
#include "app/patching/ips_patch.h"
#include "app/patching/ups_patch.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace patching {
namespace {

// The size test comes first, so a patch shorter than the magic is no match rather than a read past
// its end.
bool startsWith(ByteView bytes, std::string_view magic)
{
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char c, std::uint8_t b) { return std::uint8_t(c) == b; });
}

} // namespace

std::string_view FormatName(PatchFormat format)
{
    switch (format) {
    case PatchFormat::Ips:
        return "IPS";
    case PatchFormat::Ups:
        return "UPS";
    case PatchFormat::Bps:
        return "BPS";
    }
    // Reached only by a value that is none of the enumerators.
    return "BPS";
}

std::optional<PatchFormat> FormatNamed(std::string_view name)
{
    // Only one dot is removed: ".bps" names a format, "..bps" does not.
    if (name.starts_with('.')) {
        name.remove_prefix(1);
    }
    std::string lower(name);
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const PatchFormat format : {PatchFormat::Ips, PatchFormat::Ups, PatchFormat::Bps}) {
        std::string formatName(FormatName(format));
        std::transform(formatName.begin(), formatName.end(), formatName.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (lower == formatName) {
            return format;
        }
    }
    return std::nullopt;
}

// Looks at the leading bytes alone, so a damaged patch can still be given a format. No magic is
// the start of another, so the order of the tests does not matter.
std::optional<PatchFormat> DetectFormat(ByteView patch)
{
    if (startsWith(patch, "PATCH")) {
        return PatchFormat::Ips;
    }
    if (startsWith(patch, "UPS1")) {
        return PatchFormat::Ups;
    }
    if (startsWith(patch, "BPS1")) {
        return PatchFormat::Bps;
    }
    return std::nullopt;
}

Bytes MakePatch(PatchFormat format, ByteView source, ByteView target)
{
    if (source.size() > kMaxImageSize || target.size() > kMaxImageSize) {
        throw PatchError("an image larger than 64 MiB is no Game Boy Advance ROM");
    }
    switch (format) {
    case PatchFormat::Ips:
        return MakeIpsPatch(source, target);
    case PatchFormat::Ups:
        return MakeUpsPatch(source, target);
    case PatchFormat::Bps:
        return MakeBpsPatch(source, target);
    }
    return {};
}

AppliedPatch ApplyPatch(ByteView patch, ByteView source)
{
    const std::optional<PatchFormat> format = DetectFormat(patch);
    if (!format) {
        throw PatchError("not an IPS, UPS or BPS patch: it starts with none of \"PATCH\", "
                         "\"UPS1\", \"BPS1\"");
    }
    switch (*format) {
    case PatchFormat::Ips:
        return ApplyIpsPatch(patch, source);
    case PatchFormat::Ups:
        return ApplyUpsPatch(patch, source);
    case PatchFormat::Bps:
        return ApplyBpsPatch(patch, source);
    }
    return {};
}

std::string CrcText(std::uint32_t crc)
{
    // Two characters for "0x", eight digits and the terminating zero.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(crc));
    return text;
}

} // namespace patching
