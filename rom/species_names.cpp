/*
 * Gives the species-name table's rules (its shape, where a profile or the header says it lies, a
 * cheap look at the first record, a full check) and turns its bytes into names a user can look up.
 * The full check passes the decoder of the ROM's language to CheckSpeciesNameBytes, which stops at
 * the first record that is no name. DecodeSpeciesNames makes a list indexed by species number, and
 * FindSpecies relies on that index. Failures in a check come back as text, while a wrong size in
 * decoding or a failed look-up throws RomError.
 */
#include "rom/species_names.h"

#include "platform/ascii.h"
#include "rom/game_text.h"
#include "rom/rom_error.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace rom {
namespace {

// The length is tested first because a remainder by zero is undefined. Empty input passes, as 0
// bytes are 0 whole records, and decodes to an empty list.
void requireWholeRecords(std::span<const std::uint8_t> bytes, std::int32_t recordBytes)
{
    if (recordBytes <= 0 || bytes.size() % std::size_t(recordBytes) != 0) {
        throw RomError("a species-name table of " + std::to_string(bytes.size()) +
                       " bytes is not whole records of " + std::to_string(recordBytes));
    }
}

constexpr std::uint8_t kQuestionMark = 0xAC;
constexpr std::uint8_t kEnd = 0xFF;

class Rules final : public TableRules {
public:
    TableKind kind() const override { return TableKind::SpeciesNames; }
    std::string_view name() const override { return "the species-name table"; }

    // Length and count are settled separately: a profile that gives only one of them still gets
    // the other from the game. A Western game counted at 412 species and no profile values gives
    // 412 records of 11 bytes.
    TableShape shape(const TableContext& context) const override
    {
        const ProfileValues& values = context.profile;
        return {values.speciesLength ? std::int32_t(values.speciesLength->value)
                                     : std::int32_t(context.japanese() ? kJapaneseSpeciesNameBytes
                                                                       : kSpeciesNameBytes),
                values.speciesCount ? std::int32_t(values.speciesCount->value)
                                    : std::int32_t(context.counts.species),
                1};
    }
    ProfilePlace profilePlace(const ProfileValues& values, const TableShape&) const override
    {
        // The problem text travels with the missing offset, so the reason a profile's place was
        // dropped is not lost; PassOverPlacesOfOtherCounts leaves such a text.
        if (!values.speciesOffset) {
            return {std::nullopt, 0, values.speciesOffsetProblem};
        }
        return {values.speciesOffset->value, values.speciesOffset->line, {}};
    }
    std::optional<PointerWay> pointer(const TableContext& context) const override
    {
        // Without a header block there is no pointer slot to read, so this way of finding the
        // table is not offered.
        if (!context.game || !context.game->hasHeaderBlock()) {
            return std::nullopt;
        }
        return PointerWay{kSpeciesNamesPointerAt, PlaceSource::HeaderPointer};
    }
    // Species 0 is "??????????" in every game.
    bool quickLook(const TableContext&, const TableShape& shape,
                   std::span<const std::uint8_t> bytes, std::int64_t) const override
    {
        // Needs at least one whole record in bytes. With 11-byte records, bytes 0 to 9 must be
        // 0xAC and byte 10 must be 0xFF; with 6-byte records, five and one.
        const std::size_t last = std::size_t(shape.recordBytes - 1);
        return std::all_of(bytes.begin(), bytes.begin() + std::ptrdiff_t(last),
                           [](std::uint8_t b) { return b == kQuestionMark; }) &&
               bytes[last] == kEnd;
    }
    CheckResult check(const TableContext& context, const TableShape& shape,
                      std::span<const std::uint8_t> bytes, bool) const override
    {
        // A value here is the failure in words; nullopt means that the bytes passed.
        if (const std::optional<std::string> failure = CheckSpeciesNameBytes(
                bytes, shape.recordBytes, shape.records, SpeciesNameDecoder(context.charset()))) {
            return CheckResult::Fail(*failure);
        }
        return CheckResult::Pass({"all " + std::to_string(shape.records) +
                                  " names end within their " + std::to_string(shape.recordBytes) +
                                  " bytes and are game text"});
    }
};

} // namespace

const TableRules& SpeciesNamesSpec()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const Rules rules;
    return rules;
}

GameTextDecoder SpeciesNameDecoder(Charset charset)
{
    // The charset is captured by value, since the decoder outlives this call.
    return [charset](std::span<const std::uint8_t> bytes) {
        // The check asks byte by byte whether each is a character.
        if (bytes.size() == 1) {
            // For a single byte the answer is only a yes or no: "?" stands for any character, not
            // for the one decoded.
            return IsGameCharacter(bytes[0], charset) ? std::string(1, '?') : std::string();
        }
        const GameTextRecord record = DecodeRecord(bytes, charset);
        // One unknown byte empties the whole name, so a partly decoded name is never returned.
        return record.unknownBytes > 0 ? std::string() : record.text;
    };
}

const GameTextDecoder& DefaultGameTextDecoder()
{
    // Static because the function returns a reference, which also serves as a default argument in
    // the header.
    static const GameTextDecoder decoder = [](std::span<const std::uint8_t> record) {
        return DecodeGameBytes(record);
    };
    return decoder;
}

std::vector<std::string> DecodeSpeciesNames(std::span<const std::uint8_t> bytes,
                                            std::int32_t recordBytes, const GameTextDecoder& decode)
{
    // The loop below steps by recordBytes, and its last subspan would run past the end if a
    // partial record were left over.
    requireWholeRecords(bytes, recordBytes);
    std::vector<std::string> names;
    names.reserve(bytes.size() / std::size_t(recordBytes));
    for (std::size_t at = 0; at < bytes.size(); at += std::size_t(recordBytes)) {
        names.push_back(decode(bytes.subspan(at, std::size_t(recordBytes))));
    }
    return names;
}

std::optional<std::string> CheckSpeciesNameBytes(std::span<const std::uint8_t> bytes,
                                                 std::int32_t recordBytes, int expectedSpecies,
                                                 const GameTextDecoder& decode)
{
    // The exact size keeps each subspan below within bytes. No species expected and no bytes given
    // passes.
    if (recordBytes <= 0 ||
        bytes.size() != std::size_t(expectedSpecies) * std::size_t(recordBytes)) {
        return "it holds " + std::to_string(bytes.size()) + " bytes, not " +
               std::to_string(expectedSpecies) + " names of " + std::to_string(recordBytes);
    }
    for (int s = 0; s < expectedSpecies; ++s) {
        const auto record =
            bytes.subspan(std::size_t(s) * std::size_t(recordBytes), std::size_t(recordBytes));
        std::size_t length = 0;
        // Bytes after the first 0xFF are not looked at, so padding of any value is accepted.
        while (length < record.size() && record[length] != 0xFF) {
            ++length;
        }
        const std::string where = "the name of species " + std::to_string(s);
        if (length == record.size()) {
            return where + " does not end within its " + std::to_string(recordBytes) + " bytes";
        }
        if (length == 0) {
            return where + " is empty";
        }
        for (std::size_t i = 0; i < length; ++i) {
            // A line break or control code never stands in a name; a code the language's table
            // lacks decodes to nothing.
            if (record[i] >= 0xF7 || decode(record.subspan(i, 1)).empty()) {
                // Room enough: "0xF7" and its closing null take five characters.
                char code[8];
                std::snprintf(code, sizeof code, "0x%02X", record[i]);
                return where + " holds the byte " + code + ", which is no character";
            }
        }
    }
    return std::nullopt;
}

// A number is tried before a name, so text made only of digits never reaches the name search.
int FindSpecies(const std::vector<std::string>& names, std::string_view text)
{
    std::string_view digits = text;
    if (digits.starts_with('#')) {
        digits.remove_prefix(1);
    }
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole text must be the number: "25" and "#25" give 25, while "25a", a lone "#" or a
    // number too large for an int go on to the name search.
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) {
        // Species 0 is the placeholder and is refused; with 412 names the range is 1..411.
        if (number < 1 || std::size_t(number) >= names.size()) {
            throw RomError("species " + std::string(text) + " is not one of 1.." +
                           std::to_string(names.size() - 1));
        }
        return number;
    }
    const std::string wanted = platform::asciiLower(text);
    std::vector<int> matches;
    // Starts at 1 for the same reason, so the placeholder's own text cannot match species 0.
    for (std::size_t s = 1; s < names.size(); ++s) {
        if (platform::asciiLower(names[s]) == wanted) {
            matches.push_back(int(s));
        }
    }
    if (matches.empty()) {
        throw RomError("no species is called '" + std::string(text) + "'");
    }
    if (matches.size() > 1) {
        std::string numbers;
        for (const int s : matches) {
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(s);
        }
        throw RomError("'" + std::string(text) + "' names " + std::to_string(matches.size()) +
                       " species (" + numbers + "); give its number instead");
    }
    return matches.front();
}

} // namespace rom
