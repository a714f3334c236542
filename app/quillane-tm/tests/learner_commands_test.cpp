// Runs the built quillane-tm's learners, can, teach and forget on generated ROMs with the shipped
// profiles, and checks what they print against the ROM's bytes, and what they write.

#include "app/quillane-tm/tests/command_test.h"
#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/demo/demo_tutors.h"
#include "rom/testing/temp_dir.h"
#include "rom/tmhm_compatibility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rom::testing::DifferingBytes;
using rom::testing::ReadFile;
using ::testing::HasSubstr;

using Result = rom::testing::ProgramResult;

// Drives the program as a separate process and judges it twice: by exit status and printed text,
// and by the bytes left in the file. The fixture writes a fresh demo ROM for each test, and its
// helpers decode the mask table from that file anew on each call, so an expectation follows
// whatever the last command wrote. Tests that may write take a copy of the file first, because the
// exact offsets that differ are part of the check. Within a test the commands share one ROM, so a
// later step depends on the edits before it.
class LearnerCommandsTest : public quillane_tm::testing::CommandTest {
protected:
    LearnerCommandsTest() { rom::demo::WriteDemoRom(m_rom, m_layout); }

    // The masks as the file holds them now.
    rom::CompatibilityTable masksInFile() const
    {
        // Cuts exactly the table's length, one record per species, out of the whole file; the
        // start comes from the layout, not from anything the program reports.
        const std::string bytes =
            ReadFile(m_rom).substr(std::size_t(m_places.compatibility),
                                   rom::kSpeciesCount * rom::kCompatibilityRecordBytes);
        return rom::CompatibilityTable::Decode(
            std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

    // Builds the text that learners should print: one line per species, number, tab, name, in the
    // order the table yields them.
    std::string learnerLines(int machine) const
    {
        std::string lines;
        for (const int s : masksInFile().learners(machine)) {
            lines +=
                std::to_string(s) + "\t" + rom::demo::DemoSpeciesNames()[std::size_t(s)] + "\n";
        }
        return lines;
    }

    const rom::demo::DemoRomLayout m_layout;
    // Computed from m_layout, so it must stay declared after it: members are initialised in
    // declaration order.
    const rom::demo::DemoLearnerPlaces m_places = rom::demo::LearnerPlacesOf(m_layout);
    const std::filesystem::path m_rom = m_dir / "rom.gba";
};

TEST_F(LearnerCommandsTest, LearnersAndCanAgreeWithEachOtherAndTheBytes)
{
    // Steps of 7 sample the list without a process for each machine: 0 is TM01, 7 is TM08, and 56
    // is HM07, so both kinds are covered.
    for (int machine = 0; machine < rom::kMachineCount; machine += 7) {
        const Result learners = run({"learners", m_rom, rom::MachineLabel(machine)});
        ASSERT_EQ(learners.status, 0) << learners.err;
        EXPECT_EQ(learners.out, learnerLines(machine)) << rom::MachineLabel(machine);
    }
    const Result pikachu = run({"can", m_rom, "pikachu"});
    ASSERT_EQ(pikachu.status, 0) << pikachu.err;
    std::string expected;
    for (const int machine : masksInFile().machinesOf(25)) {
        // Move numbers start at 1 while the name list starts at index 0, hence move - 1 below.
        const unsigned move = rom::demo::DemoTmMoves()[std::size_t(machine)];
        expected += rom::MachineLabel(machine) + "\t" + std::to_string(move) + "\t" +
                    rom::demo::DemoMoveNames()[move - 1] + "\n";
    }
    // The tutors FireRed's Pikachu learns follow its HMs.
    const std::vector<std::uint16_t> tutorMoves = rom::demo::DemoTutorMoves(m_layout);
    for (std::size_t tutor = 0; tutor < tutorMoves.size(); ++tutor) {
        // The shift binds tighter than &, so this reads bit number tutor of Pikachu's tutor mask.
        if (rom::demo::DemoTutorCompatibility(m_layout)[25] >> tutor & 1) {
            expected += rom::TutorLabel(int(tutor)) + "\t" + std::to_string(tutorMoves[tutor]) +
                        "\t" + rom::demo::DemoMoveNames()[tutorMoves[tutor] - 1] + "\n";
        }
    }
    EXPECT_EQ(pikachu.out, expected);
    EXPECT_THAT(pikachu.out, HasSubstr("TM24\t85\tTHUNDERBOLT\n"));
    // The species number must give the same output as the name, which was also accepted in lower
    // case above.
    EXPECT_EQ(run({"can", m_rom, "25"}).out, expected);

    const Result json = run({"learners", m_rom, "TM24", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(json.out, HasSubstr("{\"machine\": \"TM24\", \"move\": 85, \"move_name\": "
                                    "\"THUNDERBOLT\", \"learners\": [\n"));
    EXPECT_THAT(json.out, HasSubstr("  {\"species\": 25, \"name\": \"PIKACHU\"}"));
    const Result canJson = run({"can", m_rom, "PIKACHU", "--json"});
    EXPECT_THAT(canJson.out, HasSubstr("{\"species\": 25, \"name\": \"PIKACHU\", \"machines\": ["));
    EXPECT_THAT(canJson.out,
                HasSubstr("{\"machine\": \"TM24\", \"move\": 85, \"move_name\": \"THUNDERBOLT\"}"));
}

TEST_F(LearnerCommandsTest, TeachAndForgetWriteOnlyTheMaskBytesThatChange)
{
    // Bulbasaur (1) and Pikachu (25) learn HM03 after the teach; whichever already did, nothing.
    const std::string before = ReadFile(m_rom);
    // Taken before the teach, because the expected changes are worked out from the old masks.
    const rom::CompatibilityTable was = masksInFile();
    const Result teach = run({"teach", m_rom, "HM03", "BULBASAUR", "pikachu", "#150"});
    ASSERT_EQ(teach.status, 0) << teach.err;
    // The same three species as in the command, which names them by upper-case name, lower-case
    // name and #number.
    const int one[] = {1, 25, 150};
    std::vector<std::size_t> expected;
    // HM03 is machine 52, after 50 TMs and two HMs. Its bit is in byte 6 of a record (52 / 8), so
    // a species contributes at most one offset, and none if it already had the bit.
    for (const rom::ByteChange& change : was.changesFor(52, one, true)) {
        expected.push_back(std::size_t(m_places.compatibility + change.offset));
    }
    EXPECT_EQ(DifferingBytes(before, ReadFile(m_rom)), expected);
    EXPECT_THAT(teach.out, HasSubstr("taught HM03: "));
    EXPECT_THAT(teach.out, HasSubstr("HM03's use outside battle belongs to its move"));
    EXPECT_THAT(run({"learners", m_rom, "HM03"}).out, HasSubstr("25\tPIKACHU\n"));
    EXPECT_THAT(run({"can", m_rom, "PIKACHU"}).out, HasSubstr("HM03\t57\tSURF\n"));

    const Result forget = run({"forget", m_rom, "TM24", "--all"});
    ASSERT_EQ(forget.status, 0) << forget.err;
    EXPECT_THAT(forget.out, ::testing::StartsWith("TM24 forgotten: "));
    // With no learner left the output is empty, yet the machine itself is still a valid argument.
    EXPECT_EQ(run({"learners", m_rom, "TM24"}).out, "");
    EXPECT_THAT(run({"can", m_rom, "PIKACHU"}).out, ::testing::Not(HasSubstr("TM24")));
    ASSERT_EQ(run({"teach", m_rom, "TM24", "--all"}).status, 0);
    // Every species but the 25 unused "?" slots, which learn nothing still.
    const std::vector<int> learners = masksInFile().learners(23);
    // Species 0 is left out as well as the unused slots: 412 - 1 - 25 = 386 learners.
    EXPECT_EQ(learners.size(), std::size_t(rom::kSpeciesCount - 1 - 25));
    EXPECT_EQ(std::count_if(learners.begin(), learners.end(), rom::IsUnusedSpecies), 0);

    // Only TM24's bit of each species and HM03's of the three differ from the start.
    const rom::CompatibilityTable now = masksInFile();
    for (int s = 0; s < rom::kSpeciesCount; ++s) {
        // XOR leaves a 1 just where the mask now differs from the one at the start, whether the
        // bit was set or cleared.
        const rom::LearnMask changedBits = now.mask(s) ^ was.mask(s);
        EXPECT_EQ(changedBits & ~(rom::LearnMask(1) << 23 | rom::LearnMask(1) << 52), 0u) << s;
    }
    const std::string settled = ReadFile(m_rom);
    // An empty selection is a success that changes no byte, not a usage error.
    const Result none = run({"teach", m_rom, "TM24", "--none"});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_THAT(none.out, HasSubstr("0 of 0 species changed; changed nothing"));
    EXPECT_EQ(ReadFile(m_rom), settled);
}

TEST_F(LearnerCommandsTest, SetOfAnHmChangesItsEntryAndTheHmMoveList)
{
    const std::string before = ReadFile(m_rom);
    const Result set = run({"set", m_rom, "HM03", "waterfall", "--keep-item-text"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_THAT(set.out, ::testing::StartsWith("HM03\t127\tWATERFALL\n"));
    EXPECT_THAT(set.out, HasSubstr("of the HM move list"));
    EXPECT_THAT(set.out, HasSubstr("HM03's use outside battle belongs to its old move"));
    // Entries are two bytes each, so HM03's stands 104 bytes into the machine list.
    const std::size_t entry = std::size_t(m_layout.tmOffset + 2 * 52);
    // HM03 is third in the HM move list, so two entries, 4 bytes, come before it.
    const std::size_t list = std::size_t(*m_places.hmMoveList + 4);
    // SURF is 57 (0x0039) and WATERFALL 127 (0x007F): the high bytes agree, so one byte changes in
    // each list. The min and max sort the two offsets without assuming which list comes first.
    EXPECT_EQ(DifferingBytes(before, ReadFile(m_rom)),
              (std::vector<std::size_t>{std::min(entry, list), std::max(entry, list)}));
    EXPECT_THAT(run({"can", m_rom, "1"}).out + run({"learners", m_rom, "HM03", "--json"}).out,
                HasSubstr("\"move\": 127, \"move_name\": \"WATERFALL\""));
    const Result none = run({"set", m_rom, "HM03", "0"});
    EXPECT_EQ(none.status, 1);
    EXPECT_THAT(none.err, HasSubstr("nothing was written"));
}

TEST_F(LearnerCommandsTest, RefusalsSayWhyAndLeaveTheRomByteIdentical)
{
    const std::string before = ReadFile(m_rom);
    struct Case {
        // A path placed here converts to a string by itself, which std::filesystem::path allows
        // where its native characters are char.
        std::vector<std::string> args;
        // 2 is for a command line of the wrong form, 1 for a well-formed request that cannot be
        // carried out.
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"teach", m_rom, "TM24", "MISSINGNO"}, 1, "no species is called 'MISSINGNO'"},
        {{"teach", m_rom, "TM24", "PIKACHU", "?"}, 1, "names 25 species"},
        {{"forget", m_rom, "TM51", "PIKACHU"}, 1, "not one of TM01..TM50 or HM01..HM08"},
        {{"can", m_rom, "412"}, 1, "species 412 is not one of 1..411"},
        {{"teach", m_rom, "TM24"}, 2, "usage: quillane-tm teach"},
        {{"teach", m_rom, "TM24", "PIKACHU", "--all"}, 2, "usage"},
        {{"forget", m_rom, "TM24", "--all", "--none"}, 2, "usage"},
        {{"teach", m_rom, "TM24", "PIKACHU", "--json"}, 2, "not an option of teach"},
        {{"learners", m_rom}, 2, "usage: quillane-tm learners"},
        {{"learners", m_dir / "missing.gba", "TM24"}, 1, "missing.gba"},
    };
    // One copy of the ROM serves every case, since none of them may change it; a refusal also
    // prints nothing on standard output.
    for (const Case& c : cases) {
        const Result result = run(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[0] << " " << c.args.back();
        EXPECT_THAT(result.err, HasSubstr(c.says)) << c.args[0] << " " << c.args.back();
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(ReadFile(m_rom), before);
    }
}

TEST_F(LearnerCommandsTest, AWriteThatFailsPartWaySaysWhatTheRomHolds)
{
    // Teaching every species TM24 writes one byte for each species that lacks it, each with its
    // own write: the shim lets the first through and fails the second (and, in the second mode,
    // every later one, putting back included).
    const std::string before = ReadFile(m_rom);
    // The shim comes before the sanitizer's runtime in the sanitizer build, which is fine.
    const std::vector<std::string> fault = {std::string("LD_PRELOAD=") + QUILLANE_FAULT_SHIM,
                                            "QUILLANE_FAULT_FILE=" + m_rom.string(),
                                            "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"};
    // Copies the shared settings, so each run gets exactly one fault mode.
    auto withMode = [&](const char* mode) {
        std::vector<std::string> environment = fault;
        environment.push_back(std::string("QUILLANE_FAULT_MODE=") + mode);
        return environment;
    };

    const Result restored = run({"teach", m_rom, "TM24", "--all"}, withMode("second-byte-fails"));
    // Status 1 means the ROM is back as it was; 4, below, means that cannot be promised.
    EXPECT_EQ(restored.status, 1) << restored.err;
    EXPECT_THAT(restored.err, HasSubstr("put back, so the ROM is unchanged"));
    EXPECT_EQ(ReadFile(m_rom), before);

    const Result half =
        run({"teach", m_rom, "TM24", "--all"}, withMode("writes-fail-after-first-byte"));
    EXPECT_EQ(half.status, 4) << half.err;
    EXPECT_THAT(half.err, HasSubstr("the compatibility table may be half-written"));
    // The one byte that went through is named with its old and present value.
    const std::vector<std::size_t> differing = DifferingBytes(before, ReadFile(m_rom));
    // Stops the test here if the count is off, because differing[0] is read next.
    ASSERT_EQ(differing.size(), 1u);
    char named[16];
    std::snprintf(named, sizeof named, "0x%zX", differing[0]);
    EXPECT_THAT(half.err, HasSubstr(named));

    // Written but not flushed: put back, and still not said to be safe.
    const std::string now = ReadFile(m_rom);
    const Result unflushed = run({"forget", m_rom, "TM24", "--all"}, withMode("flush-fails"));
    EXPECT_EQ(unflushed.status, 4) << unflushed.err;
    EXPECT_THAT(unflushed.err, HasSubstr("cannot flush the compatibility table"));
    EXPECT_THAT(unflushed.err, HasSubstr("could not be flushed to disk"));
    EXPECT_EQ(ReadFile(m_rom), now);
}

} // namespace
