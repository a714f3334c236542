#include "rom/profile_warnings.h"

#include "rom/offset_text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace rom {
namespace {

// What took the place of the profile's for a table.
std::string usedInstead(const TableFinding& finding)
{
    const std::string table = TableName(finding.kind);
    if (finding.place) {
        return table + " at " + HexOffset(finding.place->offset) + ", found by " +
               finding.place->origin() + ", is used instead";
    }
    if (finding.deferred) {
        return "a scan looks for " + table + " when it is first needed";
    }
    return "nothing is used instead: " + table + " is not found";
}

// A value of the profile that no table's place depends on, and what stands in for it; nullopt
// for the values the tables' own lines tell (their places) and the revision, for which the
// profile as a whole is passed over.
std::optional<std::string_view> insteadOfValue(std::string_view problem)
{
    static constexpr std::array<std::string_view, 5> kCounts = {
        "[Nameoffset] length", "[Nameoffset] count", "[Dataoffset] count", "[Speciesnames] length",
        "[Speciesnames] count"};
    for (const std::string_view label : kCounts) {
        if (problem.find(label) != std::string_view::npos) {
            return "the game's own is used instead";
        }
    }
    if (problem.find("[Rom] prefer") != std::string_view::npos) {
        return "the game's code and pointers win over the profile's places instead";
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> ProfileWarnings(const LocatedTables& located)
{
    std::vector<std::string> lines = located.passedOverProfiles;
    if (located.profile.empty()) {
        return lines;
    }
    for (const std::string& problem : located.profileValues.problems) {
        if (const std::optional<std::string_view> instead = insteadOfValue(problem)) {
            lines.push_back("profile " + located.profile.string() + " " + problem + "; " +
                            std::string(*instead));
        }
    }
    for (const TableFinding& finding : located.all) {
        for (const Attempt& attempt : finding.attempts) {
            if (attempt.source != PlaceSource::Profile || attempt.verified) {
                continue;
            }
            // A key that is missing or cannot be read says so, naming the profile and the line;
            // a place that does not verify is named with what failed.
            const std::string what =
                attempt.offset
                    ? "profile " + attempt.profile.string() + " line " +
                          std::to_string(attempt.line) + " gives " + HexOffset(*attempt.offset) +
                          " for " + TableName(finding.kind) + ", which fails: " + attempt.reason
                    : attempt.reason;
            lines.push_back(what + "; " + usedInstead(finding));
        }
    }
    lines.insert(lines.end(), located.overruledProfile.begin(), located.overruledProfile.end());
    return lines;
}

std::vector<std::string> ProfileNotes(const LocatedTables& located)
{
    std::vector<std::string> notes;
    if (!located.noProfile.empty()) {
        notes.push_back(located.noProfile);
    }
    const std::vector<std::string> warnings = ProfileWarnings(located);
    notes.insert(notes.end(), warnings.begin(), warnings.end());
    return notes;
}

} // namespace rom
