// A save whose real write fails part-way, through quillane-tm and through the editor's save: a
// preloaded shim makes the ROM's writes fail as a full or failing disk does. Whatever fails, the
// message says whether the ROM is unchanged, was put back, or may hold a half-written entry (with
// its old and new bytes), the exit status says the same, and the file differs from what it held
// by nothing but that entry's two bytes.

#include "tests/hardening/hardening_fixture.h"

#include <gmock/gmock.h>

namespace hardening {
namespace {

using ::testing::HasSubstr;

struct WriteFault {
    const char* name;
    const char* mode;
    // What the message says, and the entry's two bytes afterwards (TM01 held 08 01, move 264; the
    // save writes 64 00, move 100).
    const char* says;
    std::uint8_t low;
    std::uint8_t high;
    int toolStatus;

    friend void PrintTo(const WriteFault& row, std::ostream* out) { *out << row.name; }
};

class WriteFaultTest : public HardeningTest, public ::testing::WithParamInterface<WriteFault> {
protected:
    std::vector<std::string> environment() const
    {
        // The shim comes before the sanitizer's runtime in the sanitizer build, which is fine.
        return {std::string("LD_PRELOAD=") + QUILLANE_FAULT_SHIM,
                "QUILLANE_FAULT_FILE=" + m_rom.string(),
                std::string("QUILLANE_FAULT_MODE=") + GetParam().mode,
                "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"};
    }

    void expectOnlyTheEntry(const std::string& before)
    {
        std::string expected = before;
        expected[kTmOffset] = char(GetParam().low);
        expected[kTmOffset + 1] = char(GetParam().high);
        EXPECT_THAT(editor::testing::ChangedBytes(expected, editor::testing::ReadBytes(m_rom)),
                    ::testing::IsEmpty());
    }

    std::filesystem::path m_rom;
};

TEST_P(WriteFaultTest, QuillaneTmSaysWhatTheRomHoldsNow)
{
    m_rom = makeRom("demo.gba");
    const std::string before = editor::testing::ReadBytes(m_rom);

    const ToolResult result =
        run(app() / "quillane-tm", {"set", m_rom.string(), "TM01", "100"}, environment());

    EXPECT_EQ(result.status, GetParam().toolStatus) << result.err;
    EXPECT_THAT(result.err, HasSubstr(GetParam().says));
    EXPECT_EQ(result.out, "");
    expectOnlyTheEntry(before);
}

TEST_P(WriteFaultTest, TheEditorsSaveSaysWhatTheRomHoldsNow)
{
    m_rom = makeRom("demo.gba");
    const std::string before = editor::testing::ReadBytes(m_rom);

    const ToolResult result =
        run(QUILLANE_SAVE_PROBE, {app().string(), m_rom.string(), "0", "99"}, environment());

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr(std::string(kSaveFailure) + "\n"));
    EXPECT_THAT(result.out, HasSubstr(GetParam().says));
    expectOnlyTheEntry(before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaultTest,
    ::testing::Values(
        WriteFault{"SecondByteFails", "second-byte-fails",
                   "No space left on device; the entry of TM01 at 0x45A80C was put back as it was "
                   "(08 01), so the ROM is unchanged",
                   0x08, 0x01, 1},
        WriteFault{"NoWriteAfterTheFirstByte", "writes-fail-after-first-byte",
                   "No space left on device; the ROM may hold a half-written entry at 0x45A80C "
                   "(TM01): it held 08 01 (move 264) and was to hold 64 00 (move 100); it now "
                   "reads 64 01",
                   0x64, 0x01, 4},
        WriteFault{"NothingWritten", "all-writes-fail",
                   "No space left on device; the ROM is unchanged (the entry of TM01 at 0x45A80C "
                   "still holds 08 01)",
                   0x08, 0x01, 1},
        // The bytes reached the system but were not shown to reach the disk, and neither was
        // the old value put back.
        WriteFault{"FlushFails", "flush-fails", "cannot flush the entry of TM01 at 0x45A80C", 0x08,
                   0x01, 4}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace hardening
