/*
 * Finds tables by way of the game's routines that refer to them. Routines at the version's known
 * places are read first; if that leaves a wanted table without a target, one signature search over
 * the whole file serves all such tables. Either way the readings are grouped by the offset they
 * lead to, so a caller sees how many routines agree on each candidate.
 */
#include "rom/code_locator.h"

#include "rom/offset_text.h"
#include "rom/rom_error.h"

#include <algorithm>
#include <map>

namespace rom {
namespace {

// Readings of other tables are skipped, so one search result can be passed in for each table in
// turn. No targets means nothing was found.
CodeFinding group(FactTable table, const std::vector<RoutineReading>& readings)
{
    std::map<std::int64_t, CodeTarget> byTarget;
    for (const RoutineReading& reading : readings) {
        if (reading.facts().table != table) {
            continue;
        }
        CodeTarget& target = byTarget[reading.target];
        target.offset = reading.target;
        target.readings.push_back(reading);
    }
    CodeFinding finding;
    finding.table = table;
    for (auto& [offset, target] : byTarget) {
        finding.targets.push_back(std::move(target));
    }
    // The map hands over targets by rising offset and the stable sort keeps that order among
    // equals: readings of 0x300, 0x200, 0x300 and 0x100 give 0x300, 0x100, 0x200.
    std::stable_sort(finding.targets.begin(), finding.targets.end(),
                     [](const CodeTarget& a, const CodeTarget& b) {
                         return a.readings.size() > b.readings.size();
                     });
    return finding;
}

} // namespace

// Null means the table was not asked for; one that was looked for in vain has a finding with no
// targets.
const CodeFinding* CodeFindings::of(FactTable table) const
{
    for (const CodeFinding& finding : tables) {
        if (finding.table == table) {
            return &finding;
        }
    }
    return nullptr;
}

CodeFindings FindTablesThroughCode(const FileHandle& file, std::int64_t size, WholeFile& whole,
                                   const std::string& gameCode, int revision,
                                   std::span<const FactTable> wanted)
{
    CodeFindings findings;
    const VersionId version{gameCode, revision};
    std::vector<FactTable> unread;
    for (const FactTable table : wanted) {
        findings.tables.push_back(
            group(table, ReadRoutinesAtKnownPlaces(file, size, version, table)));
        if (findings.tables.back().targets.empty()) {
            unread.push_back(table);
        }
    }
    // Returning here avoids asking for the whole file when the known places answered for every
    // wanted table.
    if (unread.empty() || size <= 0) {
        return findings;
    }
    const std::optional<std::span<const std::uint8_t>> bytes = whole.bytes();
    if (!bytes) {
        // Not thrown: what the known places gave still stands, and searched stays false.
        findings.searchProblem = "the file cannot be read whole";
        return findings;
    }
    findings.searched = true;
    // A scan for the tables' shapes most often follows a search: what it looks at is noted in
    // the same pass, while the bytes are at hand, rather than read again.
    Landmarks landmarks(PartsFor(bytes->size()));
    const std::vector<RoutineReading> readings = SearchRoutines(*bytes, gameCode, &landmarks);
    whole.keepLandmarks(std::move(landmarks));
    for (CodeFinding& finding : findings.tables) {
        // Only empty findings are replaced, so a known place's reading outranks the search.
        if (finding.targets.empty()) {
            finding = group(finding.table, readings);
        }
    }
    return findings;
}

std::string DescribeTarget(const CodeTarget& target)
{
    // Needs at least one reading, which group ensures for each target it makes.
    const RoutineReading& first = target.readings.front();
    std::string text = "the game's routine " + std::string(first.facts().routine) + " at " +
                       HexOffset(first.match) + " (its literal at " +
                       HexOffset(first.literal.literalAt) + ")";
    const std::size_t others = target.readings.size() - 1;
    if (others > 0) {
        text += " and " + std::to_string(others) + " other routine" + (others == 1 ? "" : "s");
    }
    return text;
}

} // namespace rom
