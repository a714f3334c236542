// Tests that the evolution table is found where the game's code points to it, followed when a
// hack moved it, refused when it fails its checks, and that the consistency check lists exactly
// the gaps between a species and its evolutions and the machines nearly every species learns.

#include "rom/code_facts.h"
#include "rom/compatibility_check.h"
#include "rom/demo/demo_evolutions.h"
#include "rom/demo/demo_rom.h"
#include "rom/evolution_table.h"
#include "rom/rom_image.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rom {
namespace {

using ::testing::HasSubstr;
using testing::TempDir;
using testing::WriteFile;

using Bytes = std::vector<std::uint8_t>;

// Stores the value low byte first, as the table's fields are laid out: 412 is 0x019C and becomes
// 9C 01.
void putU16(Bytes& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

// One edit to a good table: the 16-bit value is written at byte offset at, and the refusal must
// contain says.
struct BadTableCase {
    const char* name;
    std::size_t at;
    std::uint16_t value;
    const char* says;
};

// Each case spoils a fresh copy of a table that passes, so the refusal can only come from that one
// edit. An entry takes 8 bytes: method at 0, parameter at 2, target at 4 and padding at 6. Offset
// 52 is therefore the target of species 1's second entry, 40 + 8 + 4.
TEST(EvolutionTableTest, ATableIsReadOnlyWhenEveryEntryIsAnEvolutionOrEmpty)
{
    const Bytes good = EncodeEvolutions(demo::DemoEvolutions());
    EXPECT_EQ(CheckEvolutionBytes(good, kSpeciesCount), std::nullopt);
    // Decoding and encoding again must give the same bytes, empty entries included.
    EXPECT_EQ(EncodeEvolutions(DecodeEvolutions(good)), good);
    // Species 1's first entry begins at 40.
    const BadTableCase cases[] = {
        {"a method past the last", 40, 16, "has method 16"},
        {"a target past the species", 44, 412, "leads to species 412"},
        {"a target of species 0", 44, 0, "leads to species 0"},
        {"padding that is not zero", 46, 1, "padding"},
        {"an empty entry with a target", 52, 5, "has no method but a parameter or target"},
        {"species 0 evolving", 0, 4, "species 0 evolves"},
    };
    for (const BadTableCase& c : cases) {
        Bytes bytes = good;
        putU16(bytes, c.at, c.value);
        // Species 0 also gets target 1, which makes its entry valid in itself. Without it, the
        // entry would lead to species 0 and could be refused for its target instead.
        if (c.at == 0) {
            putU16(bytes, 4, 1);
        }
        const auto why = CheckEvolutionBytes(bytes, kSpeciesCount);
        ASSERT_TRUE(why) << c.name;
        EXPECT_THAT(*why, HasSubstr(c.says)) << c.name;
    }
    // In a table of zeros each entry is a proper empty one, so only the rule that some species
    // must evolve can refuse it.
    EXPECT_THAT(CheckEvolutionBytes(Bytes(good.size(), 0), kSpeciesCount).value_or(""),
                HasSubstr("no species evolves"));
    // Dropping one 40-byte record leaves 411, each still well formed; the size alone is wrong.
    EXPECT_THAT(
        CheckEvolutionBytes(Bytes(good.begin(), good.end() - 40), kSpeciesCount).value_or(""),
        HasSubstr("not 412 records"));
}

class EvolutionRomTest : public ::testing::Test {
protected:
    // Writes the image to the fixture's one path, replacing any earlier image, and opens it from
    // there.
    RomImage open(const Bytes& image)
    {
        WriteFile(m_rom, image);
        return RomImage::Open(m_rom, {m_dir / "Data"});
    }

    // The slot holds an address, not a file offset, so the base is added first. Bytes go in low to
    // high: 0x12345678 would be stored as 78 56 34 12.
    static void putPointer(Bytes& image, std::int64_t slot, std::int64_t offset)
    {
        const std::uint32_t address = std::uint32_t(kRomAddressBase + offset);
        for (int i = 0; i < 4; ++i) {
            image[std::size_t(slot + i)] = std::uint8_t(address >> (8 * i));
        }
    }

    // m_dir has to be declared before m_rom, whose initialiser uses it; members are initialised in
    // order of declaration.
    TempDir m_dir;
    const std::filesystem::path m_rom = m_dir / "rom.gba";
};

TEST_F(EvolutionRomTest, FoundThroughTheGamesPointerInEveryVersionWithFacts)
{
    for (const RetailPlace& facts : RetailPlaces()) {
        if (facts.table != FactTable::Evolutions) {
            continue;
        }
        // The demo ROM is built for the same game code and revision as the facts, so the offset
        // found can be compared with theirs.
        const demo::DemoRomLayout layout =
            demo::DemoLayoutOf(facts.version.code, facts.version.revision);
        const EvolutionFinding found = FindEvolutionTable(open(demo::BuildDemoRom(layout)), 412);
        const std::string version =
            std::string(facts.version.code) + std::to_string(facts.version.revision);
        ASSERT_TRUE(found.table) << version << ": " << found.problem;
        EXPECT_EQ(found.offset, facts.offset) << version;
        EXPECT_THAT(found.origin, HasSubstr("the game's pointer")) << version;
        EXPECT_EQ(*found.table, demo::DemoEvolutions()) << version;
    }
}

// One image goes through two states: first the pointers lead to a moved copy, then they lead
// nowhere useful.
TEST_F(EvolutionRomTest, AMovedTableIsFollowedAndABrokenOneRefused)
{
    const demo::DemoRomLayout layout;
    const RetailPlace& facts = *FindRetailPlace({"BPRE", 0}, FactTable::Evolutions);
    Bytes image = demo::BuildDemoRom(layout);
    const std::int64_t old = facts.offset;
    const std::int64_t moved = 0xF00000;
    // The copy must come before the old place is overwritten. Filling that place with 0xFF then
    // ensures that a table found can only be the moved one.
    std::copy_n(image.begin() + old, kSpeciesCount * kEvolutionRecordBytes, image.begin() + moved);
    std::fill_n(image.begin() + old, kSpeciesCount * kEvolutionRecordBytes, 0xFF);
    for (const std::int64_t slot : facts.slots()) {
        putPointer(image, slot, moved);
    }
    const EvolutionFinding followed = FindEvolutionTable(open(image), kSpeciesCount);
    ASSERT_TRUE(followed.table) << followed.problem;
    EXPECT_EQ(followed.offset, moved);

    // Pointers that lead nowhere, and nothing at the known place: not found, and said why.
    for (const std::int64_t slot : facts.slots()) {
        // Eight bytes before the 16 MiB mark there is room for one entry, not for 412 records of
        // 40 bytes. The copy at 0xF00000 is still intact but no longer pointed to, so the search
        // must not turn it up.
        putPointer(image, slot, 0x1000000 - 8);
    }
    const EvolutionFinding lost = FindEvolutionTable(open(image), kSpeciesCount);
    EXPECT_FALSE(lost.table);
    EXPECT_THAT(lost.problem, HasSubstr("outside the file"));
    EXPECT_THAT(lost.problem, HasSubstr("the version's known place: the table at 0x259754"));
}

// Builds a table of the given number of species, counting index 0. Bit n of a mask is machine n,
// and species that are not listed learn nothing.
CompatibilityTable tableOf(std::initializer_list<std::pair<int, LearnMask>> masks, int species)
{
    std::vector<LearnMask> all(std::size_t(species), 0);
    for (const auto& [s, mask] : masks) {
        all[std::size_t(s)] = mask;
    }
    return CompatibilityTable(all);
}

TEST(CompatibilityCheckTest, GapsRunBothWaysAndOnlyBetweenAFamily)
{
    // 1 -> 2 -> 3, and 4 -> 5 by two methods; 6 stands alone.
    EvolutionTable evolutions(8);
    // Entries read method, parameter, target: species 1 evolves into 2 by method 4 with parameter
    // 16.
    evolutions[1] = {{4, 16, 2}};
    evolutions[2] = {{4, 32, 3}};
    evolutions[4] = {{4, 20, 5}, {7, 95, 5}};
    const CompatibilityTable table =
        tableOf({{1, 0b011}, {2, 0b001}, {3, 0b101}, {4, 0b1}, {5, 0b11}, {6, 0b111}}, 8);
    const std::vector<EvolutionGap> gaps = FindEvolutionGaps(table, evolutions, 3);
    std::vector<std::tuple<int, int, int, bool>> seen;
    for (const EvolutionGap& gap : gaps) {
        // In a gap, species learns the machine and relative does not. Species 1 has machine 1 and
        // its evolution 2 lacks it, giving {1, 1, 2, true}. Species 3 has machine 2 and 2 lacks
        // it, giving {2, 3, 2, false}; 1 lacks it too, but is not a direct relative of 3.
        seen.emplace_back(gap.machine, gap.species, gap.relative, gap.relativeIsEvolution);
    }
    using T = std::tuple<int, int, int, bool>;
    // 5 evolves from 4 by two methods: one gap.
    EXPECT_EQ(seen, (std::vector<T>{T{1, 1, 2, true}, T{1, 5, 4, false}, T{2, 3, 2, false}}));
}

TEST(CompatibilityCheckTest, NearlyUniversalMeansAllButOneInTwenty)
{
    // 41 species learn something: two may miss a machine, three may not.
    std::vector<LearnMask> masks(50, 0);
    for (int s = 1; s <= 41; ++s) {
        masks[std::size_t(s)] = 0b111;
    }
    // Machine 1 is missed by species 3 and 7, leaving 39 of 41 learners. Machine 2 is missed by 7,
    // 9 and 11, one too many. Machine 0 is missed by none of the 41 and is not reported either.
    // Species 0 and 42 to 49 learn nothing and stay out of the count.
    masks[3] &= ~LearnMask(0b010);
    masks[7] &= ~LearnMask(0b110);
    masks[9] &= ~LearnMask(0b100);
    masks[11] &= ~LearnMask(0b100);
    const std::vector<NearlyUniversalMachine> found =
        FindNearlyUniversalMachines(CompatibilityTable(masks), 3);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].machine, 1);
    EXPECT_EQ(found[0].learners, 39);
    EXPECT_EQ(found[0].of, 41);
    EXPECT_EQ(found[0].missing, (std::vector<int>{3, 7}));
}

} // namespace
} // namespace rom
