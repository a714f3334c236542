// Tests of the table rules as the locator uses them: each kind's quick look and checks pass at
// the table's real place in a generated image and fail a record away; a finding holds every way
// tried as data; the counts of the tables found bound every check; the HM move list is found by
// what it holds, when it is first needed.

#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/offset_text.h"
#include "rom/rom_image.h"
#include "rom/table_rules.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rom {
namespace {

// A layout whose tables only pointers, a scan and a search find: no routine of the game's code.
demo::DemoRomLayout withoutRoutines(demo::DemoRomLayout layout)
{
    layout.routines = false;
    return layout;
}

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TempDir;
using testing::WriteFile;

class TableRulesTest : public ::testing::Test {
protected:
    TableRulesTest() { std::filesystem::create_directories(m_dir / "Data"); }

    RomImage open(const demo::DemoRomLayout& layout)
    {
        m_image = demo::BuildDemoRom(layout);
        WriteFile(m_dir / "rom.gba", m_image);
        return RomImage::Open(m_dir / "rom.gba", {m_dir / "Data"});
    }
    std::span<const std::uint8_t> at(std::int64_t offset, std::int64_t size) const
    {
        return std::span(m_image).subspan(std::size_t(offset), std::size_t(size));
    }

    TempDir m_dir;
    std::vector<std::uint8_t> m_image;
};

// Every kind's rules know its own table: where the locator found it, the quick look and the
// strict check pass; a few bytes further on, the check fails with its reason.
TEST_F(TableRulesTest, EachSpecRecognisesItsTableAndNothingBesideIt)
{
    RomImage image = open(demo::DemoLayoutOf("BPRE", 0));
    image.locateDeferredTables();
    const LocatedTables& located = image.located();
    for (const TableKind kind : AllTableKinds()) {
        SCOPED_TRACE(TableName(kind));
        const TableRules& rules = RulesOf(kind);
        ASSERT_TRUE(located[kind].place) << located[kind].problem();
        const TablePlace& place = *located[kind].place;
        const TableShape shape = rules.shape(located.context);
        EXPECT_EQ(shape.records, place.records);
        EXPECT_EQ(shape.recordBytes, place.recordBytes);
        const std::size_t rest = m_image.size() - std::size_t(place.offset);
        EXPECT_TRUE(rules.quickLook(located.context, shape,
                                    std::span(m_image).subspan(std::size_t(place.offset), rest),
                                    place.offset));
        EXPECT_TRUE(
            rules.check(located.context, shape, at(place.offset, shape.bytes()), true).passed);

        const CheckResult shifted =
            rules.check(located.context, shape, at(place.offset + 4, shape.bytes()), true);
        EXPECT_FALSE(shifted.passed);
        EXPECT_FALSE(shifted.reason.empty());
    }
}

// What was tried is data: the profile's place that failed, with its line and the check's
// reason, then the game's pointer that found the table; the words are made from them.
TEST_F(TableRulesTest, AFindingKeepsEveryAttemptWithItsVerdict)
{
    WriteFile(m_dir / "Data" / "BPRE.ini", "[Dataoffset]\noffset=1000000\n");
    const demo::DemoRomLayout layout = withoutRoutines(demo::DemoLayoutOf("BPRE", 0));
    const RomImage image = open(layout);
    const TableFinding& tm = image.located().tmList();

    ASSERT_EQ(tm.attempts.size(), 2u);
    const Attempt& profile = tm.attempts[0];
    EXPECT_EQ(profile.source, PlaceSource::Profile);
    EXPECT_EQ(profile.line, 2);
    EXPECT_EQ(profile.offset, 1000000);
    EXPECT_FALSE(profile.verified);
    EXPECT_FALSE(profile.reason.empty());
    const Attempt& pointer = tm.attempts[1];
    EXPECT_EQ(pointer.source, PlaceSource::PointerSlot);
    EXPECT_EQ(pointer.pointerAt, FindVersionFacts("BPRE", 0)->tmListPointerAt);
    EXPECT_EQ(pointer.offset, layout.tmOffset);
    EXPECT_TRUE(pointer.verified);
    ASSERT_TRUE(tm.place);
    EXPECT_EQ(tm.place->source(), PlaceSource::PointerSlot);
    EXPECT_EQ(tm.tried()[0], "profile " + (m_dir / "Data" / "BPRE.ini").string() +
                                 " line 2 gives " + HexOffset(1000000) +
                                 ": fails: " + profile.reason);
}

// A profile that lists more moves than the game makes every check count them: the TM/HM list
// may hold move 358, and the battle moves have a record for each listed move.
TEST_F(TableRulesTest, TheCountsComeFromTheTablesFound)
{
    const demo::DemoRomLayout layout = demo::DemoLayoutOf("BPRE", 0);
    WriteFile(m_dir / "Data" / "BPRE.ini",
              "[Nameoffset]\noffset=" + std::to_string(layout.nameOffset) + "\ncount=360\n");
    RomImage image = open(layout);
    const LocatedTables& located = image.located();

    EXPECT_EQ(located.counts().moves, 360);
    EXPECT_EQ(image.moveNames().usedRecords(), 360);
    EXPECT_EQ(located.counts().machines, image.tmTable()->records);
    EXPECT_EQ(located.counts().species, located.speciesNames().place->records);
    const TableRules& tm = RulesOf(TableKind::TmList);
    std::vector<std::uint8_t> list(at(layout.tmOffset, 116).begin(),
                                   at(layout.tmOffset, 116).end());
    list[0] = 358 & 0xFF;
    list[1] = 358 >> 8;
    EXPECT_TRUE(tm.check(located.context, tm.shape(located.context), list, true).passed);
    list[0] = 361 & 0xFF;
    list[1] = 361 >> 8;
    EXPECT_FALSE(tm.check(located.context, tm.shape(located.context), list, true).passed);
    EXPECT_EQ(RulesOf(TableKind::BattleMoves).shape(located.context).records, 361);
}

// The HM move list has no pointer: it is searched for by the HMs' moves and its end mark when
// first needed, outside the TM/HM list that ends with the same moves. Only FireRed and LeafGreen
// keep one; elsewhere nothing is looked for and the finding says why.
TEST_F(TableRulesTest, TheHmMoveListIsFoundByWhatItHoldsWhenFirstNeeded)
{
    const demo::DemoRomLayout layout = withoutRoutines(demo::DemoLayoutOf("BPRE", 0));
    RomImage image = open(layout);
    const TableFinding& list = image.located().hmMoveList();
    EXPECT_TRUE(list.deferred);
    EXPECT_THAT(list.tried(), ElementsAre(std::string(kDeferredSearch)));

    image.locateDeferredTables();
    ASSERT_TRUE(list.place) << list.problem();
    EXPECT_EQ(list.place->offset, *demo::LearnerPlacesOf(layout).hmMoveList);
    EXPECT_EQ(list.place->source(), PlaceSource::ContentSearch);
    EXPECT_THAT(list.tried(),
                ElementsAre("a search finds " + HexOffset(list.place->offset) + ": verified"));

    // Ruby keeps one too; its routine that asks whether a move is an HM reads it, so nothing
    // waits for a search and the place may be written.
    const RomImage ruby = open(demo::DemoLayoutOf("AXVE", 0));
    const TableFinding& read = ruby.located().hmMoveList();
    EXPECT_FALSE(read.deferred);
    ASSERT_TRUE(read.place) << read.problem();
    EXPECT_EQ(read.place->source(), PlaceSource::Routine);
    EXPECT_EQ(read.place->offset, 0x20831A);
}

} // namespace
} // namespace rom
