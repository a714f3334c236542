// Runs the built quillane-tm's tutors, and set, learners, can, teach and forget with tutor names,
// on generated FireRed, Emerald and Ruby images, against the bytes the demo laid out.

#include "app/quillane-tm/tests/command_test.h"
#include "rom/code_facts.h"
#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/demo/demo_tutors.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rom::testing::DifferingBytes;
using rom::testing::ReadFile;
using ::testing::HasSubstr;

using Result = rom::testing::ProgramResult;

// Runs the tutor commands on images made for a given game code and compares the output and changed
// bytes with the demo's own tables. The first test only reads, apart from writes that Ruby must
// refuse. The second works on one FireRed image from start to end, so each step sees the bytes
// left by the step before it, and the earlier contents are read again before each byte comparison.
class TutorCommandsTest : public quillane_tm::testing::CommandTest {};

TEST_F(TutorCommandsTest, TutorsListsEachTutorsMoveAndAGameWithoutSaysSo)
{
    for (const std::string code : {"BPRE", "BPGE", "BPEE"}) {
        const rom::demo::DemoRomLayout layout = rom::demo::DemoLayoutOf(code, 0);
        const Result result = run({"tutors", make(code)});
        ASSERT_EQ(result.status, 0) << result.err;
        std::string expected;
        const std::vector<std::uint16_t> moves = rom::demo::DemoTutorMoves(layout);
        for (std::size_t t = 0; t < moves.size(); ++t) {
            // Tutor indexes start at 0, but move numbers start at 1, so the name of move 14 is
            // entry 13 of the list.
            expected += rom::TutorLabel(int(t)) + "\t" + std::to_string(moves[t]) + "\t" +
                        rom::demo::DemoMoveNames()[moves[t] - 1] + "\n";
        }
        EXPECT_EQ(result.out, expected) << code;
    }
    EXPECT_THAT(
        run({"tutors", make("BPEE"), "--json"}).out,
        HasSubstr(
            "  {\"machine\": \"TUTOR30\", \"move\": 210, \"move_name\": \"FURY CUTTER\"}\n]"));

    // Ruby has no tutor tables, so reading and writing commands alike must end with status 1 and
    // leave the image as it was.
    const std::filesystem::path ruby = make("AXVE");
    const std::string before = ReadFile(ruby);
    const Result none = run({"tutors", ruby});
    EXPECT_EQ(none.status, 1);
    EXPECT_THAT(none.err, HasSubstr("Ruby (English), revision 0 has no move tutors"));
    EXPECT_EQ(run({"set", ruby, "TUTOR01", "1"}).status, 1);
    EXPECT_EQ(run({"teach", ruby, "TUTOR01", "--all"}).status, 1);
    EXPECT_EQ(ReadFile(ruby), before);
}

TEST_F(TutorCommandsTest, SetTeachAndForgetChangeExactlyTheTutorsBytes)
{
    const std::filesystem::path rom = make("BPRE");
    const std::int64_t moves =
        rom::FindRetailPlace({"BPRE", 0}, rom::FactTable::TutorMoves)->offset;
    const std::int64_t masks =
        rom::FindRetailPlace({"BPRE", 0}, rom::FactTable::TutorCompatibility)->offset;

    std::string before = ReadFile(rom);
    const Result set = run({"set", rom, "tutor05", "ICE BEAM"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "TUTOR05\t58\tICE BEAM\n");
    // TUTOR05 has index 4 and each move number takes two bytes, which gives offset 8. Only the low
    // byte differs, because 58 fits in it and the high byte stays 0.
    EXPECT_EQ(DifferingBytes(before, ReadFile(rom)),
              std::vector<std::size_t>{std::size_t(moves + 8)});
    // FireRed has 15 tutors, so the first label past the end is refused.
    EXPECT_EQ(run({"set", rom, "TUTOR16", "1"}).status, 1);

    // Species 1 learns TUTOR02 and not TUTOR01 in the demo.
    const std::vector<rom::TutorMask> demo =
        rom::demo::DemoTutorCompatibility(rom::demo::DemoLayoutOf("BPRE", 0));
    // Bit 0 is TUTOR01 and bit 1 is TUTOR02. If the demo already set bit 0, teaching it would
    // change nothing and the byte check below would have no meaning.
    ASSERT_EQ(demo[1] & 0b11, 0b10u);
    before = ReadFile(rom);
    const Result teach = run({"teach", rom, "TUTOR01", "BULBASAUR"});
    ASSERT_EQ(teach.status, 0) << teach.err;
    EXPECT_THAT(teach.out, HasSubstr("taught TUTOR01: 1 of 1 species changed; wrote 1 byte"));
    // A FireRed mask takes two bytes, so species 1 starts at offset 2, and bit 0 lies in its low
    // byte.
    EXPECT_EQ(DifferingBytes(before, ReadFile(rom)),
              std::vector<std::size_t>{std::size_t(masks + 2)});
    EXPECT_THAT(run({"learners", rom, "TUTOR01"}).out, HasSubstr("1\tBULBASAUR\n"));
    // can lists the tutors after the TMs and HMs.
    const std::string can = run({"can", rom, "1"}).out;
    const std::size_t tutors = can.find("TUTOR01\t5\tMEGA PUNCH\nTUTOR02\t14\tSWORDS DANCE\n");
    ASSERT_NE(tutors, std::string::npos) << can;
    // No TM or HM row may follow the first tutor row; the check on the text before it shows that
    // such rows were printed at all.
    EXPECT_EQ(can.find("\nTM", tutors), std::string::npos);
    EXPECT_EQ(can.find("\nHM", tutors), std::string::npos);
    EXPECT_THAT(can.substr(0, tutors), HasSubstr("TM"));

    const Result forget = run({"forget", rom, "TUTOR02", "--all"});
    ASSERT_EQ(forget.status, 0) << forget.err;
    EXPECT_THAT(forget.out, ::testing::StartsWith("TUTOR02 forgotten: "));
    EXPECT_EQ(run({"learners", rom, "TUTOR02"}).out, "");
    EXPECT_THAT(run({"can", rom, "BULBASAUR"}).out, ::testing::Not(HasSubstr("TUTOR02")));
}

} // namespace
