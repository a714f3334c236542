// Tests that a save whose writes cannot all succeed shows the save failure message with its
// reason, never the success message, and leaves the ROM exactly as it was.

#include "editor/tests/editor_fixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace editor::testing {
namespace {

using ::testing::HasSubstr;

// Each row of a case table brings the window to a point where saving must fail, and one shared
// test body then runs Save and checks the outcome. A row's prepare function opens a ROM through
// the fixture and leaves its path in the fixture's rom member; the body records the files and the
// message count, triggers the action and compares. The class is declared ahead because the case
// struct's prepare takes it by reference, while the class itself is parameterized on that struct.
// Separate tests cover saving with no ROM open and saving again after a failure.
class SaveFailureTest;

struct SaveFailureCase {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits and underscores.
    const char* name;
    // Opens a ROM, selects a TM and a move, and breaks what the save needs; returns the ROM and
    // anything that must live until the save is over.
    std::function<std::shared_ptr<void>(SaveFailureTest&)> prepare;
    // The reason; "<rom>" stands for the ROM's path, "<data>" for the Data folder.
    std::string detail;

    friend void PrintTo(const SaveFailureCase& row, std::ostream* out) { *out << row.name; }
};

// The using lines make these fixture members public, because the prepare lambdas are not members
// and could not call protected ones.
class SaveFailureTest : public EditorTest, public ::testing::WithParamInterface<SaveFailureCase> {
public:
    using EditorTest::cancelOpen;
    using EditorTest::dataFolder;
    using EditorTest::makeRom;
    using EditorTest::open;
    using EditorTest::selectMove;
    using EditorTest::selectTm;
    using EditorTest::writeProfile;

    // A game whose profile gives the TM table at tmOffset.
    void openWithTmTableAt(const std::string& tmOffset)
    {
        writeProfile("QDMO.ini", "[Nameoffset]\r\noffset=2388129\r\n[Dataoffset]\r\noffset=" +
                                     tmOffset + "\r\n");
        // The image itself is sound, with its TM table at kTmOffset; only the profile is wrong
        // about it.
        rom = makeRom("demo.gba", {"QDMO", 0, kNameOffset, kTmOffset});
        open(rom);
    }
    void openDemo()
    {
        rom = makeRom("demo.gba");
        open(rom);
    }

    std::filesystem::path rom;
};

TEST_P(SaveFailureTest, ShowsTheSaveFailureAndChangesNothing)
{
    const SaveFailureCase& row = GetParam();
    // Must stay alive to the end of the test: releasing an UnwritableFile makes the ROM writable
    // again, and the save would then succeed.
    const std::shared_ptr<void> keep = row.prepare(*this);
    // A skip or fatal assertion inside prepare returns only from the function it stands in, so the
    // body has to stop here itself.
    if (HasFailure() || IsSkipped()) {
        return;
    }
    // One case deletes the ROM, so there may be no bytes to read. The flag is compared again after
    // the save, which must not create the file anew.
    const bool romExists = std::filesystem::exists(rom);
    const std::string before = romExists ? ReadBytes(rom) : std::string();
    const auto data = dataSnapshot();
    // Opening for reading only already shows a message, so the save's own is counted from here:
    // one earlier message means two afterwards.
    const std::size_t earlierMessages = m_view.messages().size();

    // The action itself: a ROM open for reading only does not even offer Save.
    m_form.cmdSave_Click();

    ASSERT_EQ(m_view.messages().size(), earlierMessages + 1);
    const editor::EditorMessage& message = m_view.messages().back();
    EXPECT_EQ(message.text, kSaveFailure);
    EXPECT_EQ(message.title, "Quillane Pro");
    EXPECT_EQ(message.icon, editor::MessageIcon::Critical);
    EXPECT_THAT(message.detail, HasSubstr(ReplaceAll(ReplaceAll(row.detail, "<rom>", rom.string()),
                                                     "<data>", dataFolder().string())));
    EXPECT_EQ(std::filesystem::exists(rom), romExists);
    if (romExists) {
        ExpectUnchanged(before, rom);
    }
    EXPECT_EQ(dataSnapshot(), data);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFailureTest,
    ::testing::Values(
        SaveFailureCase{"RomBecameReadOnly",
                        [](SaveFailureTest& t) -> std::shared_ptr<void> {
                            t.openDemo();
                            t.selectTm(0);
                            t.selectMove(99);
                            // Taken only after the open and both selections, so that the save is
                            // the first step to meet the unwritable file.
                            auto guard = std::make_shared<UnwritableFile>(t.rom);
                            if (!guard->ok()) {
                                // GTEST_SKIP returns without a value, which a lambda returning a
                                // shared_ptr does not allow. The inner void lambda takes that
                                // return, and the body then sees the skip through IsSkipped.
                                [] {
                                    GTEST_SKIP()
                                        << "this file system cannot make a file unwritable";
                                }();
                            }
                            return guard;
                        },
                        "cannot open <rom> for writing"},
        SaveFailureCase{"RomRemoved",
                        [](SaveFailureTest& t) -> std::shared_ptr<void> {
                            t.openDemo();
                            t.selectTm(0);
                            t.selectMove(99);
                            std::filesystem::remove(t.rom);
                            return nullptr;
                        },
                        "cannot open <rom> for writing"},
        SaveFailureCase{"NegativeTableOffset",
                        [](SaveFailureTest& t) -> std::shared_ptr<void> {
                            // No move is selected here or in the two cases below: with the ROM
                            // open for reading only, choosing a TM leaves List2 disabled.
                            t.openWithTmTableAt("-4");
                            t.selectTm(0);
                            return nullptr;
                        },
                        "the ROM is open for reading only: its TM table could not be found and "
                        "verified: the TM table of <rom> was not found and verified; profile "
                        "<data>/QDMO.ini line 4: [Dataoffset] offset \"-4\" "
                        "is negative"},
        SaveFailureCase{"ProfileWithoutDataoffset",
                        [](SaveFailureTest& t) -> std::shared_ptr<void> {
                            // Written by hand because openWithTmTableAt puts a [Dataoffset]
                            // section in every profile it writes.
                            t.writeProfile("QDMO.ini", "[Nameoffset]\r\noffset=2388129\r\n");
                            t.rom = t.makeRom("demo.gba", {"QDMO", 0, kNameOffset, kTmOffset});
                            t.open(t.rom);
                            t.selectTm(0);
                            return nullptr;
                        },
                        "key offset missing in section [Dataoffset] of profile <data>/QDMO.ini"},
        SaveFailureCase{"DataoffsetNotANumber",
                        [](SaveFailureTest& t) -> std::shared_ptr<void> {
                            // The right offset followed by a word: the whole value has to be a
                            // number, so the leading 4565004 is not accepted.
                            t.openWithTmTableAt("4565004 bytes");
                            t.selectTm(0);
                            return nullptr;
                        },
                        "line 4: [Dataoffset] offset \"4565004 bytes\" is not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, WithoutAnOpenRomSaveIsDisabledAndWritesNothing)
{
    // Made but not opened, so that there is a file on disk that a stray write could change.
    const auto rom = makeRom("demo.gba");
    const std::string before = ReadBytes(rom);
    cancelOpen();
    EXPECT_FALSE(m_view.saveEnabled());

    // The action itself, should anything run it, has no ROM to write.
    m_form.cmdSave_Click();
    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text, kSaveFailure);
    EXPECT_THAT(m_view.messages()[0].detail, HasSubstr("no ROM is open"));
    ExpectUnchanged(before, rom);
}

TEST_F(EditorTest, ASaveAfterAFailureWorksOnceTheRomIsWritableAgain)
{
    const auto rom = makeRom("demo.gba");
    open(rom);
    selectTm(0);
    selectMove(99);
    {
        // The inner block ends the guard's life between the two saves. The selections are not
        // repeated, so the second save also shows that the failed one kept them.
        UnwritableFile guard(rom);
        if (!guard.ok()) {
            GTEST_SKIP() << "this file system cannot make a file unwritable";
        }
        save();
    }
    save();

    ASSERT_EQ(m_view.messages().size(), 2u);
    EXPECT_EQ(m_view.messages()[0].text, kSaveFailure);
    EXPECT_EQ(m_view.messages()[1].text, kSaveSuccess);
    // Index 99 in List2 is move 100, or 0x64, stored low byte first as 64 00 in the first TM's
    // record.
    EXPECT_EQ(BytesAt(ReadBytes(rom), kTmOffset, 2), "6400");
}

} // namespace
} // namespace editor::testing
