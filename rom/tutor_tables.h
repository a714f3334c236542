#pragma once

// The move tutors of FireRed, LeafGreen (15) and Emerald (30): the list of the move each tutor
// teaches (u16 move numbers) and the tutor compatibility table (one mask a species, 2 or 4 bytes,
// bit n for tutor n). Each table is found through the routine of the game that reads it (its
// signature and literal), else through the words of the version that point to it, and checked
// before it is read; writes go through the ROM object's one save path of table bytes. Ruby and
// Sapphire have no tutors.

#include "rom/rom_image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

using TutorMask = std::uint32_t;

// "TUTOR01".."TUTOR30" for tutors 0..29.
std::string TutorLabel(int tutor);
// The tutor a label names, without regard to case and within count; nullopt otherwise.
std::optional<int> ParseTutorLabel(std::string_view text, int count = 32);

struct TutorPlace {
    std::int64_t offset = 0;
    // What vouches for it: "the routine GetTutorMove at 0x120BA8", "the game's pointer at ...".
    std::string origin;
};

class TutorTables {
public:
    // Finds, reads and checks both tables; moveCount is the number of moves that have names.
    // Throws only when the ROM cannot be read.
    static TutorTables Read(const RomImage& rom, int moveCount);

    // Tables that cannot be used, for the reason given.
    static TutorTables Unusable(std::string problem);

    // Whether the game has tutors and both tables were found and passed their checks.
    bool usable() const { return m_usable; }
    // Why not: "Ruby (English), revision 1 has no move tutors", or the table that failed.
    const std::string& problem() const { return m_problem; }

    int count() const { return int(m_moves.size()); }
    const std::vector<std::uint16_t>& moves() const { return m_moves; }
    const std::vector<TutorMask>& masks() const { return m_masks; }
    const std::optional<TutorPlace>& movesPlace() const { return m_movesPlace; }
    const std::optional<TutorPlace>& compatibilityPlace() const { return m_compatibilityPlace; }
    int maskBytes() const { return m_maskBytes; }

    bool learns(int species, int tutor) const;
    // The species (1..) that learn the tutor's move, in table order.
    std::vector<int> learners(int tutor) const;
    // The tutors whose move the species learns, TUTOR01 first.
    std::vector<int> tutorsOf(int species) const;

    // Makes the tutor teach move (1..moveCount); writes its two bytes. Throws SaveError.
    TableSaveReport saveMove(RomImage& rom, int tutor, std::uint16_t move);
    // Writes the masks that differ from wanted (one a species, species 0 none, no bit past the
    // last tutor) and nothing else. Throws SaveError, after which masks() holds what the file
    // holds.
    TableSaveReport saveMasks(RomImage& rom, const std::vector<TutorMask>& wanted);

private:
    void readMasks(const RomImage& rom);
    std::vector<std::uint8_t> encodeMoves(const std::vector<std::uint16_t>& moves) const;
    std::vector<std::uint8_t> encodeMasks(const std::vector<TutorMask>& masks) const;

    bool m_usable = false;
    std::string m_problem;
    int m_moveCount = 0;
    int m_maskBytes = 0;
    std::vector<std::uint16_t> m_moves;
    std::vector<TutorMask> m_masks;
    std::optional<TutorPlace> m_movesPlace;
    std::optional<TutorPlace> m_compatibilityPlace;
};

} // namespace rom
