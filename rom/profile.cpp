/*
 * Turns a profile's text into checked numbers, together with messages for what is missing or
 * refused. The text is split once into lines, kept as written and in lower case under the same
 * index; lookups compare the lower-case copy and return the original. Each value found then goes
 * through a parser that yields either a number or a reason, and the reason is stored with its line
 * number. A bad value does not stop the reading, so one pass gathers the problems of the whole
 * profile; the exceptions thrown here concern opening, sizing and reading the file.
 */
#include "rom/profile.h"

#include "platform/ascii.h"
#include "rom/file_access.h"
#include "rom/numeric_text.h"
#include "rom/offset_text.h"
#include "rom/rom_error.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace rom {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A profile names a few dozen places; a file larger than this is no profile, and is refused
// before it is read rather than read whole into memory.
constexpr std::size_t kLargestProfile = 1 << 20;
// Subtracting this base from a cartridge address gives the file offset: 0x08001000 stands for
// 0x1000.
constexpr std::int64_t kFirstGbaAddress = 0x08000000;
// The cartridge space the games' pointers use: 32 MiB from 0x08000000.
constexpr std::int64_t kEndOfGbaRom = 0x0A000000;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Shape of a section header: "[" first, "]" last.
bool looksLikeHeader(std::string_view line)
{
    // The length test also keeps front() and back() off an empty line.
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

std::string quoteText(std::string_view line)
{
    // Long lines are cut so that a message stays one readable line.
    constexpr std::size_t kShown = 60;
    std::string shown(line.substr(0, kShown));
    if (line.size() > kShown) {
        shown += "...";
    }
    return "\"" + shown + "\"";
}

// Indexes count from 0, the lines shown to users from 1.
std::string lineLabel(std::size_t index)
{
    return "line " + std::to_string(index + 1);
}

std::string readWholeFile(const std::filesystem::path& profile)
{
    const FileHandle file = FileHandle::Open(profile, FileHandle::Mode::Read);
    if (!file.isOpen()) {
        throw ProfileError("cannot open profile " + profile.string() + ": " +
                           SystemReason(file.error()));
    }
    // Builds the error without throwing it, so that both size checks share one wording: the first
    // knows the exact size, the second only that the limit was passed.
    const auto tooLarge = [&profile](const std::string& size) {
        return ProfileError("profile " + profile.string() + " is " + size +
                            ", larger than any profile could be (at most 1 MiB); it was not read");
    };
    // A failed status call is no error here. It only skips the early refusal, and the check after
    // reading still applies.
    struct stat status {};
    if (file.status(status) && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) > kLargestProfile) {
        throw tooLarge(std::to_string(status.st_size) + " bytes");
    }
    std::string content;
    if (!file.readToEnd(content, kLargestProfile)) {
        throw ProfileError("cannot read profile " + profile.string() + ": " + SystemReason(errno));
    }
    // A file that grows, or a device, is cut off at the same size.
    if (content.size() > kLargestProfile) {
        throw tooLarge("more than " + std::to_string(kLargestProfile) + " bytes");
    }
    return content;
}

// The whole text as an integer in one of the forms profiles use, or the reason it is none.
std::optional<std::int64_t> parseWhole(std::string_view text, std::string& reason)
{
    // The order of the tests decides which reason is given: -1.5 is reported as not whole, not as
    // negative. Forms such as "1e3" and "12.0" pass, because the value is tested and not its
    // spelling.
    const std::optional<double> number = FullNumber(text);
    if (!number) {
        reason = quoteText(text) + " is not a number";
        return std::nullopt;
    }
    if (*number != std::floor(*number)) {
        reason = quoteText(text) + " is not a whole number";
        return std::nullopt;
    }
    if (*number < 0) {
        reason = quoteText(text) + " is negative";
        return std::nullopt;
    }
    // Infinity equals its own floor and so gets this far; it must be stopped before the cast. The
    // bound also lets callers narrow the result to 32 bits without another check.
    if (*number >= 2147483648.0) {
        reason = quoteText(text) + " is 2^31 or more";
        return std::nullopt;
    }
    return std::int64_t(*number);
}

} // namespace

ProfileText ProfileText::Read(const std::filesystem::path& profile)
{
    return FromContent(readWholeFile(profile));
}

ProfileText ProfileText::FromContent(std::string_view content)
{
    ProfileText text;
    if (content.starts_with(kByteOrderMark)) {
        content.remove_prefix(kByteOrderMark.size());
    }
    std::size_t start = 0;
    // A final line feed adds no empty line: "a\nb\n" gives two lines, as does "a\nb".
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        std::string_view line = content.substr(start, end - start);
        // For a last line without a line feed this goes one past the end, which ends the loop.
        start = end + 1;
        // Lines end in CR LF; a bare LF is accepted as well.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Both lists grow together, since find() matches in the lower-case line and then cuts the
        // original at the same index and position.
        text.m_lines.emplace_back(line);
        text.m_lower.push_back(platform::asciiLower(line));
    }
    return text;
}

// Works in two passes. The first is the real lookup and returns at the first match; the second
// runs only after a failure and gathers explanations, so nothing it accepts can become the value.
ProfileLookup ProfileText::find(std::string_view section, std::string_view key) const
{
    const std::string header = "[" + platform::asciiLower(section) + "]";
    const std::string wantedKey = platform::asciiLower(key);
    const std::string keyLine = wantedKey + "=";

    ProfileLookup result;
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& lower = m_lower[i];
        // A "[" anywhere in the line counts, even inside a value. Any such line other than the
        // exact header closes the section, and a later repeat of the header opens it again.
        if (lower.find('[') != std::string::npos) {
            inSection = lower == header;
            continue;
        }
        if (inSection && lower.starts_with(keyLine)) {
            // Taken from the original line, so case and trailing blanks survive: "Offset=12 "
            // gives "12 ". A key with nothing after "=" gives an empty string, which still counts
            // as found.
            result.value = m_lines[i].substr(keyLine.size());
            result.line = int(i) + 1;
            return result;
        }
    }

    // Not found: a second pass says which lines came close and why they did not match.
    enum class Where { BeforeAnyHeader, Wanted, NearHeader, Other, ClosedByBracket, Nowhere };
    // Keeps the caller's spelling for the messages, while header is the lower-case form used for
    // comparing.
    const std::string named = "[" + std::string(section) + "]";
    // A key standing elsewhere is worth naming only when the section itself is nowhere.
    bool sectionPresent = false;
    // Blanks around the header are allowed here, so a header spoiled only by blanks counts as
    // present and its own message is the one shown.
    for (const std::string& lower : m_lower) {
        sectionPresent = sectionPresent || trimmed(lower) == header;
    }
    // Tracks what the latest line with a "[" did to the section, which decides how a key line
    // below it is explained.
    Where where = Where::BeforeAnyHeader;
    std::string otherSection;
    std::size_t closingLine = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        const std::string& lower = m_lower[i];
        const std::string_view bare = trimmed(lower);
        // Accepts blanks before the key and before "=", which the first pass does not: " offset
        // =5" qualifies, but "offset2=5" does not, because "2" follows the key.
        const bool keyShaped =
            bare.starts_with(wantedKey) && trimmed(bare.substr(wantedKey.size())).starts_with('=');
        if (lower.find('[') != std::string::npos) {
            const bool headerShaped = looksLikeHeader(trimmed(line));
            // Stays true after the section has been closed by a stray bracket, so further lines of
            // that kind do not hide the keys below them.
            const bool closesWanted = where == Where::Wanted || where == Where::ClosedByBracket;
            if (lower == header) {
                where = Where::Wanted;
            } else if (bare == header) {
                result.nearMisses.push_back(lineLabel(i) + ": " + quoteText(line) +
                                            " has blanks around the header, so it opens no "
                                            "section");
                where = Where::NearHeader;
            } else if (headerShaped) {
                where = Where::Other;
                otherSection = std::string(trimmed(line));
            } else if (closesWanted) {
                // For example "offset=5 [old]" in the wanted section: the bracket makes it a
                // section end before it can be read as a key.
                if (where == Where::Wanted && keyShaped) {
                    result.nearMisses.push_back(lineLabel(i) + ": " + quoteText(line) +
                                                " holds a \"[\", which ends section " + named +
                                                " instead of giving the value");
                }
                where = Where::ClosedByBracket;
                closingLine = i;
            } else {
                where = Where::Nowhere;
            }
            // Lines with a bracket are finished here; the first pass does not read them as keys
            // either.
            continue;
        }
        if (!keyShaped) {
            continue;
        }
        // True for a line that the first pass would have taken had it stood in the right section.
        const bool exact = lower.starts_with(keyLine);
        switch (where) {
        // An exact key line cannot turn up here, since the first pass would have returned it. That
        // leaves blanks before the key or before "=" as the two explanations.
        case Where::Wanted:
            // A key line of the section that the exact reading does not match.
            result.nearMisses.push_back(
                lineLabel(i) + ": " + quoteText(line) + " has " +
                (!lower.starts_with(wantedKey) ? "blanks before the key" : "blanks before \"=\"") +
                ", so it is not the key " + std::string(key));
            break;
        // Reported whether or not the spelling is exact, because the closed section alone already
        // keeps the line from matching.
        case Where::ClosedByBracket:
            result.nearMisses.push_back(lineLabel(i) + ": " + quoteText(line) + " comes after " +
                                        lineLabel(closingLine) + ", whose \"[\" ended section " +
                                        named);
            break;
        // With the section present, the same key elsewhere most likely belongs to its own section:
        // "offset" is used in several.
        case Where::Other:
            if (exact && !sectionPresent) {
                result.nearMisses.push_back(lineLabel(i) + ": " + quoteText(line) +
                                            " stands in section " + otherSection + ", not " +
                                            named);
            }
            break;
        case Where::BeforeAnyHeader:
            if (exact && !sectionPresent) {
                result.nearMisses.push_back(lineLabel(i) + ": " + quoteText(line) +
                                            " stands before any section header");
            }
            break;
        // Silent on purpose: a near header has already been reported at its own line, and after an
        // unrelated bracket line there is no section to name.
        case Where::NearHeader:
        case Where::Nowhere:
            break;
        }
    }
    return result;
}

std::optional<std::int32_t> ParseProfileOffset(std::string_view text, std::string& reason)
{
    const std::optional<std::int64_t> value = parseWhole(text, reason);
    if (!value) {
        return std::nullopt;
    }
    // Tested before the general limit so that the message can give the converted offset:
    // "0x08001000" is answered with 4096 (0x1000). The value is still refused, not converted.
    if (*value >= kFirstGbaAddress && *value < kEndOfGbaRom) {
        reason = quoteText(text) + " looks like a GBA address (" + HexOffset(*value) +
                 "), not a file offset; it stands for file offset " +
                 std::to_string(*value - kFirstGbaAddress) + " (" +
                 HexOffset(*value - kFirstGbaAddress) + ")";
        return std::nullopt;
    }
    // Reached only from 0x0A000000 up, as the cartridge range has returned above; no file offset
    // can be derived for these.
    if (*value >= kFirstGbaAddress) {
        reason = quoteText(text) + " is 0x08000000 or more, past the end of any cartridge";
        return std::nullopt;
    }
    return std::int32_t(*value);
}

std::optional<int> ParseProfileRevision(std::string_view text, std::string& reason)
{
    const std::optional<std::int64_t> value = parseWhole(text, reason);
    if (value && *value > 255) {
        reason = quoteText(text) + " is more than 255";
    }
    // Both kinds of failure get the same ending, so "3.5" and "300" each state their own fault
    // first and then the permitted range.
    if (!value || *value > 255) {
        reason += "; a revision is a whole number from 0 to 255";
        return std::nullopt;
    }
    return int(*value);
}

ProfileValues ReadProfile(const std::filesystem::path& profile)
{
    return ReadProfileText(ProfileText::Read(profile), profile);
}

// The name is not opened; it only labels the messages and the result. Callers that already hold
// the text can therefore check it without reading the file again.
ProfileValues ReadProfileText(const ProfileText& text, const std::filesystem::path& name)
{
    ProfileValues values;
    values.file = name;

    // For the two main offsets, where absence is itself a problem. The problem text names the
    // profile and can stand alone, while entries in the problems list carry only the line.
    auto offsetOf = [&](const char* section, const char* key, std::string& problem,
                        std::string& written) {
        std::optional<ProfileNumber> number;
        const std::string label = "[" + std::string(section) + "] " + key;
        const ProfileLookup found = text.find(section, key);
        // Stored before parsing, so the text remains available when the value is refused.
        written = found.value.value_or(std::string());
        if (!found.value) {
            problem = "key " + std::string(key) + " missing in section [" + section +
                      "] of profile " + name.string();
            // Each near miss goes both into the key's own problem and into the list; a key that is
            // missing without any near miss sets only its own problem.
            for (const std::string& miss : found.nearMisses) {
                problem += "; " + miss;
                values.problems.push_back(label + ": not found; " + miss);
            }
            return number;
        }
        std::string reason;
        if (const std::optional<std::int32_t> offset = ParseProfileOffset(*found.value, reason)) {
            number = ProfileNumber{*offset, found.line, *found.value};
        } else {
            problem = "profile " + name.string() + " line " + std::to_string(found.line) + ": " +
                      label + " " + reason;
            values.problems.push_back("line " + std::to_string(found.line) + ": " + label + " " +
                                      reason);
        }
        return number;
    };
    values.nameOffset =
        offsetOf("Nameoffset", "offset", values.nameOffsetProblem, values.nameOffsetText);
    values.tmOffset = offsetOf("Dataoffset", "offset", values.tmOffsetProblem, values.tmOffsetText);

    // For keys a profile may leave out: absence returns no value and no message. With isOffset
    // set, the range comes from ParseProfileOffset and most is ignored, which is why those calls
    // pass 0.
    auto optionalNumber = [&](const char* section, const char* key, bool isOffset,
                              std::int64_t most, std::string* problem = nullptr) {
        std::optional<ProfileNumber> number;
        const ProfileLookup found = text.find(section, key);
        if (!found.value) {
            return number;
        }
        const std::string label = "[" + std::string(section) + "] " + key;
        std::string reason;
        std::optional<std::int64_t> value;
        if (isOffset) {
            value = ParseProfileOffset(*found.value, reason);
        } else if ((value = parseWhole(*found.value, reason)) && (*value < 1 || *value > most)) {
            reason = quoteText(*found.value) + " is not from 1 to " + std::to_string(most);
            value.reset();
        }
        if (value) {
            number = ProfileNumber{*value, found.line, *found.value};
        } else {
            values.problems.push_back("line " + std::to_string(found.line) + ": " + label + " " +
                                      reason);
            // Filled only for callers that passed a place for it, here the optional offsets.
            if (problem != nullptr) {
                *problem = "profile " + name.string() + " line " + std::to_string(found.line) +
                           ": " + label + " " + reason;
            }
        }
        return number;
    };
    // Zero is refused along with values over the limit: a length of 0 or 65 gives "is not from 1
    // to 64".
    values.nameLength = optionalNumber("Nameoffset", "length", false, 64);
    values.nameCount = optionalNumber("Nameoffset", "count", false, 4096);
    values.tmCount = optionalNumber("Dataoffset", "count", false, 256);
    values.compatibilityOffset =
        optionalNumber("Compatibility", "offset", true, 0, &values.compatibilityOffsetProblem);
    values.speciesOffset =
        optionalNumber("Speciesnames", "offset", true, 0, &values.speciesOffsetProblem);
    values.speciesLength = optionalNumber("Speciesnames", "length", false, 64);
    values.speciesCount = optionalNumber("Speciesnames", "count", false, 4096);
    values.battleMovesOffset =
        optionalNumber("Battlemoves", "offset", true, 0, &values.battleMovesOffsetProblem);
    values.itemsOffset = optionalNumber("Items", "offset", true, 0, &values.itemsOffsetProblem);
    values.moveDescriptionsOffset = optionalNumber("Movedescriptions", "offset", true, 0,
                                                   &values.moveDescriptionsOffsetProblem);
    const ProfileLookup prefer = text.find("Rom", "prefer");
    if (prefer.value) {
        // Case and surrounding blanks do not matter, so " Profile" is accepted. Any other text
        // leaves the flag false and is reported.
        values.preferProfile = platform::asciiLower(trimmed(*prefer.value)) == "profile";
        if (!values.preferProfile) {
            values.problems.push_back("line " + std::to_string(prefer.line) + ": [Rom] prefer " +
                                      quoteText(*prefer.value) +
                                      " is not \"profile\", the one value it takes");
        }
    }

    // Read apart from the other numbers because 0 is a valid revision, which optionalNumber would
    // refuse.
    const ProfileLookup revision = text.find("Rom", "revision");
    if (revision.value) {
        std::string reason;
        if (const std::optional<int> number = ParseProfileRevision(*revision.value, reason)) {
            values.revision = ProfileNumber{*number, revision.line, *revision.value};
        } else {
            // CheckProfileRevision turns this text into an exception, so a revision that cannot be
            // read rejects the profile and is not treated as absent.
            values.revisionProblem = "profile " + name.string() + " line " +
                                     std::to_string(revision.line) + ": [Rom] revision " + reason;
            values.problems.push_back("line " + std::to_string(revision.line) +
                                      ": [Rom] revision " + reason);
        }
    }
    return values;
}

} // namespace rom
