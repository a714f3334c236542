// Tests that a FIFO or a directory where a ROM should be fails at once with a reason (a FIFO used
// to block the open until some other process wrote to it) and is left as it was.
#include "rom/hex_functions.h"
#include "rom/profile_locator.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <functional>

namespace rom {
namespace {

using ::testing::HasSubstr;
using testing::ListTree;
using testing::TempDir;

struct SpecialFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

const std::array kSpecialFiles = {
    SpecialFile{
        "Fifo",
        [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
    SpecialFile{"Directory",
                [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
};

class SpecialFileTest : public ::testing::TestWithParam<SpecialFile> {
protected:
    void SetUp() override
    {
        GetParam().make(m_rom);
        m_type = std::filesystem::status(m_rom).type();
        m_before = ListTree(m_dir.path());
        // An open that blocks would stall the whole suite; the alarm ends it as a failure.
        ::alarm(20);
    }
    void TearDown() override
    {
        ::alarm(0);
        EXPECT_EQ(ListTree(m_dir.path()), m_before);
        EXPECT_EQ(std::filesystem::status(m_rom).type(), m_type);
    }

    TempDir m_dir;
    const std::filesystem::path m_rom = m_dir / "rom.gba";
    std::filesystem::file_type m_type{};
    std::set<std::string> m_before;
};

TEST_P(SpecialFileTest, GameCodeAndRevisionFail)
{
    EXPECT_THROW(
        {
            try {
                ReadGameCode(m_rom);
            } catch (const RomError& error) {
                EXPECT_THAT(error.what(), HasSubstr(m_rom.string()));
                throw;
            }
        },
        RomError);
    EXPECT_THROW(ReadRevision(m_rom), RomError);
}

TEST_P(SpecialFileTest, BytesReadAsZero)
{
    EXPECT_EQ(ReadHexBytes(m_rom, 0, 2), "0000");
}

TEST_P(SpecialFileTest, WritesAreRefused)
{
    EXPECT_THROW(CheckByteWritable(m_rom, 0), RomError);
    EXPECT_THROW(WriteHexByte(m_rom, 0, "01"), RomError);
}

INSTANTIATE_TEST_SUITE_P(BadInput, SpecialFileTest, ::testing::ValuesIn(kSpecialFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rom
