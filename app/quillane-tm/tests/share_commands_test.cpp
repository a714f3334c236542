// quillane-tm patch and apply on generated ROMs: each format reproduces the edited ROM byte for
// byte, a patch for another ROM or a result that would replace a file is refused, and nothing is
// written over an input or left half-written.

#include "rom/testing/run_program.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using rom::testing::ListTree;
using rom::testing::ReadFile;
using rom::testing::TempDir;
using ::testing::HasSubstr;
using Result = rom::testing::ProgramResult;

// Runs the built program as a child process on ROMs generated in a temporary folder, and judges it
// by exit status, printed text and the files it leaves. Both tests start with makePair, which must
// come first because the patches are made from its original.gba and edited.gba. One test takes
// each patch format through patch and then apply, back to the edited ROM. The other makes its
// inputs, records the folder, and then runs a table of commands that must fail, comparing the
// folder with that record after each.
class ShareCommandsTest : public ::testing::Test {
protected:
    ShareCommandsTest()
    {
        // The programs run here keep nothing in the home of the user who runs the tests.
        std::filesystem::create_directories(m_dir / "home");
        m_environment = {"HOME=" + (m_dir / "home").string(),
                         "XDG_DATA_HOME=" + (m_dir / "home/data").string(),
                         "XDG_CONFIG_HOME=" + (m_dir / "home/config").string(),
                         "XDG_STATE_HOME=" + (m_dir / "home/state").string()};
    }

    Result run(const std::vector<std::string>& args) const
    {
        return rom::testing::RunProgram(QUILLANE_TM_PATH, args, m_dir.path(), m_environment);
    }

    // For steps that must work before a test can go on. ASSERT_EQ needs a function returning void,
    // and a failure leaves only this helper: it is recorded against the test, but the caller
    // continues.
    void ok(const std::vector<std::string>& args) const
    {
        const Result result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
    }

    // A demo ROM and an edited copy: a TM's move and one species' compatibility changed.
    void makePair()
    {
        ok({"make-demo", path("original.gba")});
        std::filesystem::copy_file(m_dir / "original.gba", m_dir / "edited.gba");
        // The two edits touch one byte each, in separate places: the low byte of TM26's move
        // number and one byte of Pikachu's compatibility mask. The patch test counts on that
        // total, so another edit here changes the text it must expect.
        ok({"set", path("edited.gba"), "TM26", "ice beam", "--keep-item-text"});
        ok({"teach", path("edited.gba"), "TM26", "PIKACHU"});
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    TempDir m_dir;
    std::vector<std::string> m_environment;
};

TEST_F(ShareCommandsTest, EachFormatReproducesTheEditedRomByteForByte)
{
    makePair();
    const std::string edited = ReadFile(m_dir / "edited.gba");
    // The loop variable is a std::string, not a const char*, so that "edit." + format joins text
    // and format == "ips" compares text instead of pointers.
    for (const std::string format : {"ips", "ups", "bps"}) {
        SCOPED_TRACE(format);
        const Result made = run({"patch", path("original.gba"), path("edited.gba"), "--format",
                                 format, "-o", path("edit." + format)});
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_THAT(made.out, HasSubstr("2 bytes in 2 stretches differing"));
        const Result applied = run(
            {"apply", path("original.gba"), path("edit." + format), "-o", path(format + ".gba")});
        ASSERT_EQ(applied.status, 0) << applied.err;
        // UPS and BPS carry checksums of the ROM they start from and of the result, so apply can
        // confirm both. IPS has none, and the program must say that the result was not checked.
        EXPECT_THAT(applied.out, HasSubstr(format == "ips" ? "could not be checked" : "checked: "));
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole ROMs, as EXPECT_EQ
        // would.
        EXPECT_TRUE(ReadFile(m_dir / (format + ".gba")) == edited);
    }
    // The format may come from the file's name.
    ok({"patch", path("original.gba"), path("edited.gba"), "-o", path("named.BPS")});
    // Equal files show that the upper-case ending .BPS selects the same format as --format bps,
    // and that making the same patch twice gives the same bytes.
    EXPECT_EQ(ReadFile(m_dir / "named.BPS"), ReadFile(m_dir / "edit.bps"));
}

TEST_F(ShareCommandsTest, RefusalsWriteNothingAndLeaveTheInputsAsTheyWere)
{
    makePair();
    ok({"patch", path("original.gba"), path("edited.gba"), "--format", "bps", "-o",
        path("edit.bps")});
    ok({"make-demo", path("other.gba"), "--version", "BPEE"});
    // One command that must fail. The name labels the failure trace, and says is a part of the
    // error text, so the rest of the message may change freely. Status 1 stands for a refusal over
    // the files, status 2 for a command line that is incomplete.
    struct Refusal {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // The rows named x.gba and none/x.gba use outputs that do not exist, so a wrongly accepted
    // command shows up as a new file. The last row leaves its args empty, and the loop below fills
    // them in.
    const std::vector<Refusal> refusals = {
        {"another_rom",
         {"apply", path("other.gba"), path("edit.bps"), "-o", path("x.gba")},
         1,
         "was made for another ROM"},
        {"already_patched",
         {"apply", path("edited.gba"), path("edit.bps"), "-o", path("x.gba")},
         1,
         "already is what this BPS patch makes"},
        {"over_the_input",
         {"apply", path("original.gba"), path("edit.bps"), "-o", path("original.gba")},
         1,
         "already exists; nothing was written over it"},
        {"over_a_patch",
         {"patch", path("original.gba"), path("other.gba"), "-o", path("edit.bps")},
         1,
         "already exists"},
        {"folder_missing",
         {"apply", path("original.gba"), path("edit.bps"), "-o", path("none/x.gba")},
         1,
         "cannot create"},
        {"not_a_patch",
         {"apply", path("original.gba"), path("other.gba"), "-o", path("x.gba")},
         1,
         "not an IPS, UPS or BPS patch"},
        {"no_format",
         {"patch", path("original.gba"), path("edited.gba"), "-o", path("p")},
         2,
         "--format"},
        {"no_output", {"apply", path("original.gba"), path("edit.bps")}, 2, "usage"},
        {"ips_past_16_mib", {}, 1, "IPS reaches only the first 16 MiB"},
    };
    ok({"make-demo", path("big.gba"), "--size", "32"});
    std::filesystem::copy_file(m_dir / "big.gba", m_dir / "big-edited.gba");
    {
        // Opening for both reading and writing keeps the copied contents, where std::ios::out
        // alone would empty the file. The enclosing block closes the stream, so the byte is on
        // disk before the folder is listed and the program reads it.
        std::fstream big(m_dir / "big-edited.gba", std::ios::in | std::ios::out | std::ios::binary);
        // 20 << 20 is 20,971,520, past the 16,777,216 bytes that the 24-bit offsets of IPS can
        // address.
        big.seekp(20 << 20);
        big.put('\x55');
    }
    // Taken after the last input is made, since a file created later would make each comparison in
    // the loop fail.
    const auto before = ListTree(m_dir.path());
    const std::string original = ReadFile(m_dir / "original.gba");
    const std::string patch = ReadFile(m_dir / "edit.bps");
    // A copy, because the table is const and the row with empty args is completed here.
    for (Refusal refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        if (refusal.args.empty()) {
            refusal.args = {"patch", path("big.gba"), path("big-edited.gba"), "--format", "ips",
                            "-o",    path("big.ips")};
        }
        const Result result = run(refusal.args);
        EXPECT_EQ(result.status, refusal.status);
        EXPECT_THAT(result.err, HasSubstr(refusal.says));
        EXPECT_EQ(result.out, "");
        // Catches an output, a leftover partial file or a newly made folder "none" right at the
        // command that caused it.
        EXPECT_EQ(ListTree(m_dir.path()), before);
    }
    EXPECT_TRUE(ReadFile(m_dir / "original.gba") == original);
    EXPECT_TRUE(ReadFile(m_dir / "edit.bps") == patch);
}

} // namespace
