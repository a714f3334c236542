/*
 * Turns signature matches into table offsets: a match marks a routine, the signature's rule picks
 * its literal, and the literal less the cartridge's base address is a file offset. Two paths share
 * that last step: one reads small windows at the places recorded for a version, the other scans a
 * whole file and filters the matches by game code. Patterns and signatures are indexed with the
 * same number, so their two lists must keep one order. The search and the index of places are
 * built on first use and then kept.
 */
#include "rom/code_reader.h"

#include "rom/gen3.h"

#include <map>
#include <utility>
#include <vector>

namespace rom {
namespace {

// Pattern i must come from signature i: a match's pattern number and a place's signature number
// are each used to index both lists, so no entry may be skipped or moved.
std::vector<BytePattern> factPatterns()
{
    std::vector<BytePattern> patterns;
    for (const CodeSignature& signature : CodeSignatures()) {
        patterns.push_back(BytePattern::Parse(signature.pattern));
    }
    return patterns;
}

// A hit counts only at the start of a comma-separated entry: in "AXVE,BPRE" the prefix "BPR" at 5
// follows a comma and is accepted, while "XVE" at 1 is not.
bool servesCode(std::string_view versions, std::string_view prefix)
{
    for (std::size_t at = versions.find(prefix); at != std::string_view::npos;
         at = versions.find(prefix, at + 1)) {
        if (at == 0 || versions[at - 1] == ',') {
            return true;
        }
    }
    return false;
}

// base is the file offset of code's first byte, and match is a file offset too, so a window read
// at the match passes the same value for both and a whole file passes 0.
std::optional<RoutineReading> readingAt(std::span<const std::uint8_t> code, std::int64_t base,
                                        std::int64_t match, std::uint16_t signature,
                                        std::int64_t fileSize)
{
    const std::optional<LiteralFinding> literal =
        ReadLiteral(code, base, match, CodeSignatures()[signature].rule);
    if (!literal) {
        return std::nullopt;
    }
    // Signed 64-bit arithmetic makes an address below the cartridge negative, to be refused below,
    // where unsigned arithmetic would wrap. With the base 0x08000000 the literal 0x08043C68 gives
    // 0x43C68.
    const std::int64_t target = std::int64_t(literal->value) - kRomAddressBase;
    if (target < 0 || target >= fileSize) {
        return std::nullopt;
    }
    return RoutineReading{signature, match, *literal, target};
}

// The places the facts give for each version, in their order: an open looks at one version's
// few hundred, not at every version's thousands, for each table.
std::span<const std::uint32_t> placesOf(VersionId version)
{
    // The keys are views of the codes held in the facts, so the facts have to outlive this map.
    static const std::map<std::pair<std::string_view, int>, std::vector<std::uint32_t>> byVersion =
        [] {
            std::map<std::pair<std::string_view, int>, std::vector<std::uint32_t>> index;
            const std::span<const RoutinePlace> places = RoutinePlaces();
            for (std::uint32_t i = 0; i < places.size(); ++i) {
                index[{places[i].version.code, places[i].version.revision}].push_back(i);
            }
            return index;
        }();
    const auto found = byVersion.find({version.code, version.revision});
    return found == byVersion.end() ? std::span<const std::uint32_t>() : found->second;
}

} // namespace

const RoutineSearch& CodeSignatureSearch()
{
    static const RoutineSearch search(factPatterns());
    return search;
}

bool SignatureServes(const CodeSignature& signature, std::string_view gameCode)
{
    // An empty code would otherwise match at the start of any list, and a short one would match as
    // a prefix.
    if (gameCode.size() != 4) {
        return false;
    }
    if (servesCode(signature.versions, gameCode)) {
        return true;
    }
    // A code no version of the facts has (another language, a hack's own code) falls back to
    // the game's signatures.
    for (const RetailPlace& place : RetailPlaces()) {
        // A code the facts do hold has just failed the exact test, so it is not lent the
        // signatures of another language of its game.
        if (place.version.code == gameCode) {
            return false;
        }
    }
    return servesCode(signature.versions, gameCode.substr(0, 3));
}

// A place whose bytes no longer match is passed over without an error, so a version with moved
// code yields fewer readings or none.
std::vector<RoutineReading> ReadRoutinesAtKnownPlaces(const FileHandle& file, std::int64_t size,
                                                      VersionId version, FactTable table)
{
    std::vector<RoutineReading> readings;
    const RoutineSearch& search = CodeSignatureSearch();
    // A literal may lie up to an instruction's reach past the last instruction the rule counts.
    std::vector<std::uint8_t> code(std::size_t(kRoutineReach + 1024 + 4));
    for (const std::uint32_t index : placesOf(version)) {
        const RoutinePlace& place = RoutinePlaces()[index];
        if (CodeSignatures()[place.signature].table != table) {
            continue;
        }
        // Up to an instruction's reach past the literal: the rule counts the literals before it.
        const std::size_t wanted =
            std::min(code.size(), std::size_t(place.literal - place.match) + 1024 + 4);
        const std::int64_t read = file.readAt(place.match, code.data(), wanted);
        const BytePattern& pattern = search.pattern(place.signature);
        // matches() gets no length, so the read must first be known to cover the pattern; after a
        // short read the shared buffer can still hold bytes of the previous place.
        if (read < pattern.length || !pattern.matches(code.data())) {
            continue;
        }
        // The span ends where the read ended, which keeps those leftovers from the rule.
        if (const std::optional<RoutineReading> reading =
                readingAt(std::span(code.data(), std::size_t(read)), place.match, place.match,
                          place.signature, size)) {
            readings.push_back(*reading);
        }
    }
    return readings;
}

std::vector<RoutineReading> SearchRoutines(std::span<const std::uint8_t> file,
                                           std::string_view gameCode, Landmarks* landmarks)
{
    std::vector<RoutineReading> readings;
    // The pass looks for all signatures and notes landmarks before the filter below, so the
    // landmarks do not depend on the game code.
    for (const RoutineMatch& match : CodeSignatureSearch().find(file, landmarks)) {
        const CodeSignature& signature = CodeSignatures()[match.pattern];
        if (!SignatureServes(signature, gameCode)) {
            continue;
        }
        if (const std::optional<RoutineReading> reading = readingAt(
                file, 0, match.offset, std::uint16_t(match.pattern), std::int64_t(file.size()))) {
            readings.push_back(*reading);
        }
    }
    return readings;
}

} // namespace rom
