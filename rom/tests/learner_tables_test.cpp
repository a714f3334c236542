// The codecs of who learns which machine: masks, species names, battle moves, the HM move list,
// and the demo image that carries them.

#include "rom/battle_moves.h"
#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/hm_moves.h"
#include "rom/rom_error.h"
#include "rom/species_names.h"
#include "rom/tmhm_compatibility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rom {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

// Species 0 empty, species 1 learning TM24 (bit 23: byte 2, bit 7), species 2 TM01 and HM08 (bit
// 57: byte 7, bit 1).
const Bytes kThreeSpecies = {
    0, 0, 0,    0, 0, 0, 0, 0,    //
    0, 0, 0x80, 0, 0, 0, 0, 0,    //
    1, 0, 0,    0, 0, 0, 0, 0x02, //
};

// The span is a view into the image, so the image must outlive it; a temporary Bytes passed here
// would dangle after the full expression. subspan checks nothing, so offset and size must lie
// within the image.
std::span<const std::uint8_t> tableIn(const Bytes& image, std::int32_t offset, std::size_t size)
{
    return std::span(image).subspan(std::size_t(offset), size);
}

TEST(TmhmCompatibility, BitsNameTheMachinesInListOrder)
{
    // Each species owns eight bytes, lowest bits first, so its mask starts at 8 times its number.
    // Encoding the decoded table must give back the same 24 bytes.
    const CompatibilityTable table = CompatibilityTable::Decode(kThreeSpecies);
    EXPECT_THAT(table.learners(23), ElementsAre(1));
    EXPECT_THAT(table.learners(0), ElementsAre(2));
    EXPECT_THAT(table.learners(57), ElementsAre(2));
    EXPECT_THAT(table.machinesOf(2), ElementsAre(0, 57));
    EXPECT_TRUE(table.learns(1, 23));
    EXPECT_EQ(table.encode(), kThreeSpecies);
    // Twelve bytes are one and a half masks: a length that is not a multiple of 8 is refused, not
    // cut down to whole species.
    EXPECT_THROW(CompatibilityTable::Decode(Bytes(12)), RomError);
}

TEST(TmhmCompatibility, TeachAndForgetChangeOnlyTheBytesThatDiffer)
{
    CompatibilityTable table = CompatibilityTable::Decode(kThreeSpecies);
    const int both[] = {1, 2};
    // Species 1 already learns TM24: teaching both changes one byte of species 2.
    const std::vector<ByteChange> teach = table.changesFor(23, both, true);
    // The offset counts from the start of the table: species 2 starts at 16 and bit 23 lies in
    // byte 2 of its mask, giving 18. Each change carries the old byte as well as the new one.
    // changesFor only works the changes out, so the table stays as it was until apply.
    EXPECT_THAT(teach, ElementsAre(ByteChange{2 * 8 + 2, 0x00, 0x80}));
    table.apply(teach);
    EXPECT_THAT(table.learners(23), ElementsAre(1, 2));

    const int first[] = {1};
    // Only species 2 has HM08, so the request for both species gives one change, at 16 + 7 = 23.
    // It is not applied, and the masks read below still hold that bit. Forgetting a machine the
    // species does not know gives no change.
    const std::vector<ByteChange> forget = table.changesFor(57, both, false);
    EXPECT_THAT(forget, ElementsAre(ByteChange{2 * 8 + 7, 0x02, 0x00}));
    EXPECT_TRUE(table.changesFor(0, first, false).empty());

    // HM08 in species 1 and TM01 gone from species 2: two bytes of two species.
    std::vector<LearnMask> wanted = table.masks();
    // The cast comes before the shift because a plain int is too narrow to be shifted by 57.
    // wanted is a copy of the masks, so the table still has the old values for changesTo to
    // compare with.
    wanted[1] |= LearnMask(1) << 57;
    wanted[2] &= ~LearnMask(1);
    // The changes come in order of offset: bit 57 of species 1 is byte 8 + 7 = 15, and bit 0 of
    // species 2 is byte 16.
    EXPECT_THAT(table.changesTo(wanted),
                ElementsAre(ByteChange{8 + 7, 0x00, 0x02}, ByteChange{16, 0x01, 0x00}));

    // The species that may be taught here are 1 and 2: 0 is the placeholder and 3 is one past the
    // last mask. Machine 58 is one past HM08, the last machine of the default set.
    const int placeholder[] = {0};
    const int pastTheEnd[] = {3};
    EXPECT_THROW(table.changesFor(23, placeholder, true), RomError);
    EXPECT_THROW(table.changesFor(23, pastTheEnd, true), RomError);
    EXPECT_THROW(table.changesFor(58, first, true), RomError);
}

TEST(TmhmCompatibility, MachineLabels)
{
    for (int machine = 0; machine < kMachineCount; ++machine) {
        EXPECT_EQ(ParseMachineLabel(MachineLabel(machine)), machine) << MachineLabel(machine);
    }
    EXPECT_EQ(MachineLabel(23), "TM24");
    EXPECT_EQ(MachineLabel(50), "HM01");
    EXPECT_EQ(ParseMachineLabel("tm24"), 23);
    EXPECT_EQ(ParseMachineLabel("hm08"), 57);
    // A label is TM or HM in either case and a number of at least two digits within the set. Too
    // few digits, a surplus leading zero, a trailing letter and the empty string give no machine
    // rather than an error.
    for (const char* refused : {"TM00", "TM51", "HM09", "TM1", "TM024", "XM01", "TM2A", ""}) {
        EXPECT_EQ(ParseMachineLabel(refused), std::nullopt) << refused;
    }
}

// A hack base with 100 TMs: its HMs follow TM100, at 100..107.
TEST(TmhmCompatibility, MachineLabelsFollowTheGamesTmCount)
{
    const MachineSet hundred{100, 8};
    for (int machine = 0; machine < hundred.count(); ++machine) {
        EXPECT_EQ(ParseMachineLabel(MachineLabel(machine, hundred), hundred), machine)
            << MachineLabel(machine, hundred);
    }
    EXPECT_EQ(MachineLabel(99, hundred), "TM100");
    EXPECT_EQ(MachineLabel(100, hundred), "HM01");
    // The same label depends on the set: index 50 is TM51 here but HM01 in the default set, so a
    // caller must pass one set both when making labels and when parsing them.
    EXPECT_EQ(ParseMachineLabel("TM51", hundred), 50);
    EXPECT_EQ(ParseMachineLabel("hm08", hundred), 107);
    EXPECT_EQ(ParseMachineLabel("TM100"), std::nullopt);
    // Three digits are accepted only where the number needs them: TM100 parses, while TM050 is
    // refused although TM50 exists.
    for (const char* refused : {"TM101", "TM050", "HM09", "TM1000"}) {
        EXPECT_EQ(ParseMachineLabel(refused, hundred), std::nullopt) << refused;
    }
    EXPECT_EQ(MachineRange(hundred), "TM01..TM100 or HM01..HM08");
    EXPECT_EQ(MachineRange(), "TM01..TM50 or HM01..HM08");
}

// Its masks keep 64 bits, but only TM01..TM50 are known to keep bits 0..49; TM51 on and the
// HMs have no known bit.
TEST(TmhmCompatibility, AMachineWithoutAKnownBitIsRefused)
{
    const MachineSet hundred{100, 8};
    const CompatibilityTable table(std::vector<LearnMask>(3, 0));
    const int one[] = {1};
    EXPECT_THAT(table.changesFor(0, one, true, hundred), ElementsAre(ByteChange{8, 0, 0x01}));
    // Bit 49 is the last known one: 49 = 6 * 8 + 1, so it is value 0x02 in byte 6 of species 1,
    // whose mask starts at 8.
    EXPECT_THAT(table.changesFor(49, one, true, hundred), ElementsAre(ByteChange{8 + 6, 0, 0x02}));
    // 50 and 57 would have bits in the default set, and 63 would still fit in the mask, yet all
    // are refused here. From 64 on a shift would pass the width of the mask, and 108 is past the
    // set itself.
    for (const int machine : {50, 57, 63, 64, 99, 100, 107, 108}) {
        EXPECT_THROW(table.changesFor(machine, one, true, hundred), RomError) << machine;
    }
    EXPECT_TRUE(MachineSet{}.hasBit(57));
    EXPECT_FALSE(MachineSet{}.hasBit(58));
    // Asking who learns a machine without a bit gives an empty list, while changing it throws.
    EXPECT_THAT(table.learners(100), ::testing::IsEmpty());
    Bytes bits(3 * 8, 0);
    // This sets bit 63 of species 1. With 100 TMs the meaning of the high bits is not known, so
    // the check lets it pass; with the default set nothing above bit 57 may be set.
    bits[8 + 7] = 0x80;
    EXPECT_EQ(CheckCompatibilityBytes(bits, 3, hundred), std::nullopt);
    EXPECT_EQ(CheckCompatibilityBytes(bits, 3), "species 1 has a bit above HM08");
}

TEST(TmhmCompatibility, CheckRefusesWhatNoCompatibilityTableHolds)
{
    const Bytes good = CompatibilityTable(demo::DemoCompatibility()).encode();
    EXPECT_EQ(CheckCompatibilityBytes(good), std::nullopt);
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        const char* reason;
    };
    Bytes placeholderLearns = good;
    // The check accepts a bit in species 0, although changesFor refuses to teach that species.
    placeholderLearns[0] |= 0x01;
    EXPECT_EQ(CheckCompatibilityBytes(placeholderLearns), std::nullopt);
    // Byte 7 holds bits 56 to 63, so 0x04 is bit 58, the first one above HM08, and 0x80 is bit 63.
    // Species 411 is the last one, which shows that the check reaches the end of the table.
    const Case cases[] = {
        {"bit 58", 25 * 8 + 7, 0x04, "species 25 has a bit above HM08"},
        {"top bit", 411 * 8 + 7, 0x80, "species 411 has a bit above HM08"},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.at] |= c.value;
        EXPECT_EQ(CheckCompatibilityBytes(bad), c.reason) << c.name;
    }
    EXPECT_EQ(CheckCompatibilityBytes(std::span(good).first(good.size() - 8)),
              "it holds 3288 bytes, not 412 masks of 8");
}

TEST(SpeciesNames, DecodeCheckAndFind)
{
    const Bytes image = demo::BuildDemoRom(demo::DemoRomLayout{});
    const demo::DemoLearnerPlaces places = demo::LearnerPlacesOf(demo::DemoRomLayout{});
    const auto bytes = tableIn(image, places.speciesNames, kSpeciesCount * kSpeciesNameBytes);
    EXPECT_EQ(CheckSpeciesNameBytes(bytes, kSpeciesNameBytes, kSpeciesCount), std::nullopt);
    const std::vector<std::string> names = DecodeSpeciesNames(bytes, kSpeciesNameBytes);
    ASSERT_EQ(names.size(), std::size_t(kSpeciesCount));
    EXPECT_EQ(names[25], "PIKACHU");
    EXPECT_EQ(names[411], "CHIMECHO");

    EXPECT_EQ(FindSpecies(names, "PIKACHU"), 25);
    EXPECT_EQ(FindSpecies(names, "pikachu"), 25);
    EXPECT_EQ(FindSpecies(names, "#25"), 25);
    EXPECT_EQ(FindSpecies(names, "252"), 252);
    // A number must lie in 1..411 and be followed by nothing, so 0, 412 and 25x are refused. The
    // name ? is refused because several species bear it.
    for (const char* refused : {"?", "0", "412", "MISSINGNO", "", "25x"}) {
        EXPECT_THROW(FindSpecies(names, refused), RomError) << refused;
    }
    try {
        // The loop above has already established that this throws; the catch is here to read the
        // message, which counts the species sharing the name and lists their numbers so that the
        // user can choose one.
        FindSpecies(names, "?");
    } catch (const RomError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("names 25 species (252, 253,"));
    }
}

TEST(SpeciesNames, CheckRefusesRecordsThatAreNoNames)
{
    // Each record is 4 bytes wide and its name stops at the first 0xFF; what follows is not part
    // of the name. That is why the record starting with 0xFF below counts as empty although
    // another byte of text follows.
    const Bytes good = {0xCA, 0xC3, 0xFF, 0x00, /**/ 0xBB, 0xFF, 0x00, 0x00};
    EXPECT_EQ(CheckSpeciesNameBytes(good, 4, 2), std::nullopt);
    EXPECT_THAT(DecodeSpeciesNames(good, 4), ElementsAre("PI", "A"));
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"no end",
         {0xCA, 0xC3, 0xFF, 0x00, 0xBB, 0xBB, 0xBB, 0xBB},
         "the name of species 1 does not end within its 4 bytes"},
        {"empty",
         {0xFF, 0xC3, 0xFF, 0x00, 0xBB, 0xFF, 0x00, 0x00},
         "the name of species 0 is empty"},
        {"line break",
         {0xCA, 0xFE, 0xFF, 0x00, 0xBB, 0xFF, 0x00, 0x00},
         "the name of species 0 holds the byte 0xFE, which is no character"},
        {"unknown code",
         {0xCA, 0xC3, 0xFF, 0x00, 0x80, 0xFF, 0x00, 0x00},
         "the name of species 1 holds the byte 0x80, which is no character"},
        {"short", {0xCA, 0xFF, 0x00, 0x00}, "it holds 4 bytes, not 2 names of 4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckSpeciesNameBytes(c.bytes, 4, 2), c.reason) << c.name;
    }
    // Seven bytes are not a whole number of 4-byte records, so decoding throws instead of dropping
    // the tail.
    EXPECT_THROW(DecodeSpeciesNames(Bytes(7), 4), RomError);
}

TEST(BattleMoves, RecordsDecodeAndCheck)
{
    const BattleMove thunderbolt{0x06, 95, 13, 100, 15, 10, 0, 0, 0x32};
    EXPECT_THAT(EncodeBattleMove(thunderbolt),
                ElementsAre(0x06, 95, 13, 100, 15, 10, 0, 0, 0x32, 0, 0, 0));
    EXPECT_THAT(DecodeBattleMoves(EncodeBattleMove(thunderbolt)), ElementsAre(thunderbolt));
    EXPECT_EQ(MoveTypeName(13), "Electric");
    EXPECT_EQ(MoveTypeName(9), "???");
    EXPECT_EQ(MoveTypeName(18), "");

    Bytes good;
    for (const BattleMove& move : demo::DemoBattleMoves()) {
        const Bytes record = EncodeBattleMove(move);
        good.insert(good.end(), record.begin(), record.end());
    }
    EXPECT_EQ(CheckBattleMoveBytes(good), std::nullopt);
    // The demo's PP vary with the move number: 85 % 7 is 1, so this record has 5 + 1 * 5 = 10 PP.
    EXPECT_EQ(DecodeBattleMoves(good)[85],
              (BattleMove{0, 95, 13, 100, 5 + 85 % 7 * 5, 0, 0, 0, 1}));
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        const char* reason;
    };
    // Each offset is 12 times the move number plus the byte within the record: 2 type, 3 accuracy,
    // 4 PP, 6 target, 7 priority, 9 to 11 padding. The priority is signed, so 0xF8 reads as 248 -
    // 256 = -8. The target may have one bit at most, and not the eighth: 0x03 has two bits, and
    // 0x80 is a single bit but too high.
    const Case cases[] = {
        {"move 0 not empty", 1, 10, "move 0 is not all zeros"},
        {"type 18", 12 * 5 + 2, 18, "move 5 has type 18"},
        {"accuracy 101", 12 * 7 + 3, 101, "move 7 has an accuracy of 101"},
        {"no PP", 12 * 8 + 4, 0, "move 8 has 0 PP"},
        {"41 PP", 12 * 8 + 4, 41, "move 8 has 41 PP"},
        {"priority -8", 12 * 9 + 7, 0xF8, "move 9 has priority -8"},
        {"two targets", 12 * 10 + 6, 0x03, "move 10 has target 3"},
        {"target past the seventh bit", 12 * 10 + 6, 0x80, "move 10 has target 128"},
        {"padding", 12 * 354 + 9, 1, "move 354 has a padding byte that is not zero"},
        {"last padding byte", 12 * 354 + 11, 0x80, "move 354 has a padding byte that is not zero"},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.at] = c.value;
        EXPECT_EQ(CheckBattleMoveBytes(bad), c.reason) << c.name;
    }
    EXPECT_EQ(CheckBattleMoveBytes(std::span(good).first(12 * 354)),
              "it holds 4248 bytes, not 355 records of 12");
}

TEST(HmMoves, FoundOnlyWhereOneAlignedCopyLies)
{
    // The HM moves are the entries after the TMs. The two iterators come from separate calls, so
    // DemoTmMoves must return a reference to one lasting container.
    const std::vector<std::uint16_t> hms(demo::DemoTmMoves().begin() + kTmMachines,
                                         demo::DemoTmMoves().end());
    const Bytes list = EncodeHmMoveList(hms);
    EXPECT_THAT(list,
                ElementsAre(15, 0, 19, 0, 57, 0, 70, 0, 148, 0, 249, 0, 127, 0, 35, 1, 0xFF, 0xFF));
    EXPECT_EQ(DecodeHmMoveList(list), hms);
    // The first 16 bytes hold all eight moves but not the 0xFFFF that ends the list, and without
    // it there is no list.
    EXPECT_EQ(DecodeHmMoveList(std::span(list).first(16)), std::nullopt);

    // The image is 64 bytes of 0xFF and a copy takes 18, so an offset may be at most 46 and two
    // copies must lie at least 18 apart to stay whole.
    auto imageWithCopiesAt = [&](std::initializer_list<std::size_t> offsets) {
        Bytes image(64, 0xFF);
        for (const std::size_t at : offsets) {
            std::copy(list.begin(), list.end(), image.begin() + std::ptrdiff_t(at));
        }
        return image;
    };
    EXPECT_EQ(FindHmMoveList(imageWithCopiesAt({}), hms), std::nullopt);
    EXPECT_EQ(FindHmMoveList(imageWithCopiesAt({2}), hms), 2);
    EXPECT_EQ(FindHmMoveList(imageWithCopiesAt({21}), hms), std::nullopt)
        << "an odd offset holds no u16 list";
    EXPECT_EQ(FindHmMoveList(imageWithCopiesAt({2, 40}), hms), std::nullopt)
        << "two copies: nothing says which the game reads";
    // The TM/HM list's own last entries, when 0xFFFF follows them, are not the HM move list.
    EXPECT_EQ(FindHmMoveList(imageWithCopiesAt({2, 40}), hms, 40 - 2 * kTmMachines), 2);

    std::vector<std::uint16_t> surfAsStrength = hms;
    surfAsStrength[2] = 70;
    // Entry 2 starts at byte 4. Both 57 and 70 fit in the low byte, so the high byte stays 0 and
    // is not listed as a change.
    EXPECT_THAT(HmMoveListChanges(list, surfAsStrength), ElementsAre(ByteChange{4, 57, 70}));
    EXPECT_THROW(HmMoveListChanges(std::span(list).first(16), surfAsStrength), RomError);
    EXPECT_TRUE(HasHmMoveList("BPGE"));
    EXPECT_TRUE(HasHmMoveList("BPEE"));
    EXPECT_TRUE(HasHmMoveList("AXVD"));
    EXPECT_FALSE(HasHmMoveList("AGBE"));
}

TEST(DemoLearnerTables, LieAtTheVersionsPlacesWithTheGamesPointers)
{
    const Bytes image = demo::BuildDemoRom(demo::DemoRomLayout{});
    const demo::DemoLearnerPlaces places = demo::LearnerPlacesOf(demo::DemoRomLayout{});
    // FireRed 1.0: species names right before the move names, the compatibility table where the
    // game keeps it, and the pointers of the header block and of the game's code.
    EXPECT_EQ(places.speciesNames, 0x245EE0);
    EXPECT_EQ(places.compatibility, 0x252BC8);
    // Pointers are stored lowest byte first and hold the file offset plus 0x08000000, so the table
    // at 0x245EE0 appears as 0x08245EE0.
    auto word = [&](std::int32_t at) {
        return std::uint32_t(image[at] | image[at + 1] << 8 | image[at + 2] << 16 |
                             image[at + 3] << 24);
    };
    EXPECT_EQ(word(0x144), 0x08245EE0u);
    EXPECT_EQ(word(0x043C68), 0x08252BC8u);

    const auto masks = tableIn(image, places.compatibility, kSpeciesCount * 8);
    EXPECT_EQ(CheckCompatibilityBytes(masks), std::nullopt);
    EXPECT_EQ(CompatibilityTable::Decode(masks).masks(), demo::DemoCompatibility());
    EXPECT_TRUE(CompatibilityTable::Decode(masks).learns(25, 23));
    EXPECT_EQ(CheckBattleMoveBytes(tableIn(image, places.battleMoves, 355 * 12)), std::nullopt);
    const std::vector<std::uint16_t> hms(demo::DemoTmMoves().begin() + kTmMachines,
                                         demo::DemoTmMoves().end());
    // The demo image also holds the HM moves at the end of its TM/HM list, so the offset of that
    // list is passed to keep them from counting as a second copy.
    EXPECT_EQ(FindHmMoveList(image, hms, demo::DemoRomLayout{}.tmOffset), places.hmMoveList);

    demo::DemoRomLayout ruby;
    ruby.gameCode = "AXVE";
    ruby.nameOffset = 0x1F8320 + 13;
    ruby.tmOffset = 0x376504;
    const Bytes rubyImage = demo::BuildDemoRom(ruby);
    // The species names end where 0x1F8320 begins: 0x1F8320 - 0x1F716C is 4532 bytes, which is 412
    // names of 11.
    EXPECT_EQ(demo::LearnerPlacesOf(ruby).speciesNames, 0x1F716C);
    EXPECT_EQ(demo::LearnerPlacesOf(ruby).hmMoveList, 0x20831A);
    // These are the highest and lowest bytes of a pointer to the compatibility table: 0x1FD0F0
    // becomes 0x081FD0F0, stored as F0 D0 1F 08.
    EXPECT_EQ(rubyImage[0x0403B0 + 3], 0x08);
    EXPECT_EQ(rubyImage[0x0403B0], 0xF0);
    EXPECT_EQ(CheckCompatibilityBytes(tableIn(rubyImage, 0x1FD0F0, kSpeciesCount * 8)),
              std::nullopt);

    demo::DemoRomLayout cramped;
    // The species names lie before the move names and take 4532 bytes, more than the 4096 there
    // are before 0x1000, so the build throws. With the learner tables switched off nothing needs
    // that room, and the same layout builds.
    cramped.nameOffset = 0x1000;
    EXPECT_THROW(demo::BuildDemoRom(cramped), RomError);
    cramped.learnerTables = false;
    EXPECT_NO_THROW(demo::BuildDemoRom(cramped));
}

} // namespace
} // namespace rom
