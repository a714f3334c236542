// Tests of the routines the demo images carry: in every retail version's image, each table the
// image holds is found through the game's code, both where the facts place the routines and by
// the search over the whole file, and every routine that leads to a table of its kind leads to
// the one the image holds.

#include "rom/code_reader.h"
#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/file_access.h"
#include "rom/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <map>

namespace rom::demo {
namespace {

struct Version {
    const char* code;
    int revision;
};

class DemoRoutinesTest : public ::testing::TestWithParam<Version> {};

// The table most of the routines of its kind lead to, and how many do.
std::pair<std::int64_t, int> mostRead(const std::vector<RoutineReading>& readings, FactTable table)
{
    std::map<std::int64_t, int> votes;
    for (const RoutineReading& reading : readings) {
        votes[reading.target] += reading.facts().table == table;
    }
    std::pair<std::int64_t, int> best{-1, 0};
    for (const auto& [target, count] : votes) {
        if (count > best.second) {
            best = {target, count};
        }
    }
    return best;
}

TEST_P(DemoRoutinesTest, EveryTableIsFoundThroughTheGamesCode)
{
    const DemoRomLayout layout = DemoLayoutOf(GetParam().code, GetParam().revision);
    const std::vector<std::uint8_t> image = BuildDemoRom(layout);
    const DemoLearnerPlaces places = LearnerPlacesOf(layout);
    const std::map<FactTable, std::int64_t> held = {
        {FactTable::MoveNames, layout.nameOffset - DemoMoveNameBytes(layout)},
        {FactTable::TmList, layout.tmOffset},
        {FactTable::Compatibility, places.compatibility},
        {FactTable::SpeciesNames, places.speciesNames},
        {FactTable::BattleMoves, places.battleMoves},
        {FactTable::HmMoves, places.hmMoveList.value_or(-1)},
    };
    testing::TempDir dir;
    testing::WriteFile(dir / "rom.gba", image);
    const FileHandle file = FileHandle::Open(dir / "rom.gba", FileHandle::Mode::Read);
    const VersionId version{layout.gameCode, layout.revision};
    const std::vector<RoutineReading> searched = SearchRoutines(image, layout.gameCode);
    for (const auto& [table, offset] : held) {
        const std::vector<RoutineReading> known =
            ReadRoutinesAtKnownPlaces(file, std::int64_t(image.size()), version, table);
        ASSERT_FALSE(known.empty()) << FactTableName(table);
        for (const RoutineReading& reading : known) {
            EXPECT_EQ(reading.target, offset)
                << FactTableName(table) << " through " << reading.facts().routine;
        }
        const auto [target, votes] = mostRead(searched, table);
        EXPECT_EQ(target, offset) << FactTableName(table);
        EXPECT_GE(votes, int(known.size())) << FactTableName(table);
    }
}

std::string versionName(const ::testing::TestParamInfo<Version>& info)
{
    return std::string(info.param.code) + std::to_string(info.param.revision);
}

INSTANTIATE_TEST_SUITE_P(
    RetailVersions, DemoRoutinesTest,
    ::testing::Values(Version{"AXVE", 0}, Version{"AXVE", 1}, Version{"AXVE", 2},
                      Version{"AXPE", 0}, Version{"AXPE", 1}, Version{"AXPE", 2},
                      Version{"AXVD", 0}, Version{"AXVD", 1}, Version{"AXPD", 0},
                      Version{"AXPD", 1}, Version{"BPRE", 0}, Version{"BPRE", 1},
                      Version{"BPRE", 10}, Version{"BPGE", 0}, Version{"BPGE", 1},
                      Version{"BPGE", 10}, Version{"BPEE", 0}),
    versionName);

} // namespace
} // namespace rom::demo
