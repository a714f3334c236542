#pragma once

// Offset profiles, read the one way ReadIniValue reads them: exact header lines, the key and "="
// at the very start of a line, the first match wins, and any line holding "[" ends the section.
// Only a UTF-8 byte-order mark at the start of the file is skipped. What this adds is what a user
// is told: the values with their line numbers, every value that cannot be used and why, and for a
// key that is not found, the lines that came close and why they did not match.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

struct ProfileLookup {
    // The text after "=" as the file has it; nullopt when the key is not in the section.
    std::optional<std::string> value;
    // The 1-based line of the match.
    int line = 0;
    // For a key that was not found: "line 4: ..." for each line that came close, saying why it
    // did not match.
    std::vector<std::string> nearMisses;
};

class ProfileText {
public:
    // Throws ProfileError when the profile cannot be opened or read; changes nothing on disk.
    static ProfileText Read(const std::filesystem::path& profile);
    static ProfileText FromContent(std::string_view content);

    ProfileLookup find(std::string_view section, std::string_view key) const;

private:
    std::vector<std::string> m_lines;
    // The same lines in ASCII lower case, which every lookup compares.
    std::vector<std::string> m_lower;
};

// An offset as profiles write it: decimal digits, or hexadecimal after "&H" or "0x", with blanks
// around allowed. nullopt, with the reason in words, for anything that is no file offset: not a
// number, a fraction, a negative number, 2^31 or more, or 0x08000000 or more (a GBA address, whose
// file offset the reason gives).
std::optional<std::int32_t> ParseProfileOffset(std::string_view text, std::string& reason);

// A revision as "[Rom]" "revision" states it: a whole number from 0 to 255, decimal or hexadecimal.
std::optional<int> ParseProfileRevision(std::string_view text, std::string& reason);

// One value a profile gives, where it stands and as written.
struct ProfileNumber {
    std::int64_t value = 0;
    int line = 0;
    std::string text;
};

// Everything a profile says, each value checked.
struct ProfileValues {
    std::filesystem::path file;
    // "[Nameoffset]" "offset": the record of move 1.
    std::optional<ProfileNumber> nameOffset;
    // "[Dataoffset]" "offset": the entry of TM01.
    std::optional<ProfileNumber> tmOffset;
    std::optional<ProfileNumber> revision;
    // Optional keys that describe layouts the two offsets alone cannot: the record length and
    // the number of moves of the move names, the entries of the TM/HM list, the compatibility
    // table (species 0 first) and the species names (species 0 first, with their record length
    // and number), the battle moves (move 0 first), the items and the move descriptions.
    std::optional<ProfileNumber> nameLength;
    std::optional<ProfileNumber> nameCount;
    std::optional<ProfileNumber> tmCount;
    std::optional<ProfileNumber> compatibilityOffset;
    std::optional<ProfileNumber> speciesOffset;
    std::optional<ProfileNumber> speciesLength;
    std::optional<ProfileNumber> speciesCount;
    std::optional<ProfileNumber> battleMovesOffset;
    // "[Items]" "offset": the item table, item 0 first; "[Movedescriptions]" "offset": the
    // move-description table, move 1's pointer first.
    std::optional<ProfileNumber> itemsOffset;
    std::optional<ProfileNumber> moveDescriptionsOffset;
    // "[Rom]" "prefer=profile": this profile's places win over the game's own pointers.
    bool preferProfile = false;
    // The two offsets' texts as written, refused or not; empty for a missing key.
    std::string nameOffsetText;
    std::string tmOffsetText;
    // Why a key's value is missing or refused, by key ("[Nameoffset] offset"); empty for a key
    // that was read. The optional offsets say only why a value given was refused.
    std::string nameOffsetProblem;
    std::string tmOffsetProblem;
    std::string revisionProblem;
    std::string compatibilityOffsetProblem;
    std::string speciesOffsetProblem;
    std::string battleMovesOffsetProblem;
    std::string itemsOffsetProblem;
    std::string moveDescriptionsOffsetProblem;
    // Every value that was refused and every near miss of a missing key, each naming its line.
    std::vector<std::string> problems;
};

// Reads and checks the profile; throws ProfileError when it cannot be read.
ProfileValues ReadProfile(const std::filesystem::path& profile);
ProfileValues ReadProfileText(const ProfileText& text, const std::filesystem::path& name);

} // namespace rom
