// Game codes that are not four ASCII letters or digits: the open is refused before any profile
// path is formed, so no code can name a file outside Data/ or create one anywhere.

#include "tests/hardening/hardening_fixture.h"

#include "rom/hex_functions.h"

#include <gmock/gmock.h>

namespace hardening {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kNotACode = "is not four letters or digits";

bool isLetterOrDigit(int byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9');
}

// A header-sized ROM whose game code is code; the code fails before anything else is read.
std::string romWithCode(const std::string& code)
{
    std::string bytes(192, '\0');
    bytes.replace(rom::kGameCodeOffset, 4, code);
    return bytes;
}

class GameCodeTest : public HardeningTest {
protected:
    // Opens a ROM with this code in the editor, and with quillane-tm when asked; both must refuse.
    void expectRefused(const std::string& code, bool withTool)
    {
        const std::filesystem::path rom = makeFile("code.gba", romWithCode(code));
        const FolderSnapshot before = snapshot();
        const std::size_t earlier = m_view.messages().size();
        open(rom);
        ASSERT_EQ(m_view.messages().size(), earlier + 1);
        EXPECT_EQ(m_view.messages().back().text, kLoadFailure);
        EXPECT_THAT(m_view.messages().back().detail, HasSubstr(kNotACode));
        EXPECT_EQ(m_view.caption(), kStartCaption);
        if (withTool) {
            const ToolResult result = tool({"info", rom.string()});
            EXPECT_EQ(result.status, 1);
            EXPECT_THAT(result.err, HasSubstr(kNotACode));
        }
        EXPECT_THAT(SnapshotDifferences(before, snapshot()), IsEmpty());
    }
};

class EveryByteTest : public GameCodeTest, public ::testing::WithParamInterface<int> {};

// Every byte value that is not a letter or digit, at one position of the code. quillane-tm, a
// process per run, tries the bytes that mean something to paths and terminals.
TEST_P(EveryByteTest, ThatIsNotALetterOrDigitIsRefused)
{
    const int position = GetParam();
    const std::string forTool("\x00\x01\t\n\x1B .-/:\\~\x7F\x80\xC3\xFF", 16);
    for (int byte = 0; byte < 256; ++byte) {
        if (isLetterOrDigit(byte)) {
            continue;
        }
        std::string code = "BPRE";
        code[std::size_t(position)] = char(byte);
        SCOPED_TRACE("byte " + std::to_string(byte));
        expectRefused(code, forTool.find(char(byte)) != std::string::npos);
        if (HasFatalFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BadInput, EveryByteTest, ::testing::Range(0, 4),
                         [](const auto& info) { return "Position" + std::to_string(info.param); });

struct NamedCode {
    const char* name;
    std::string code;
};

class NamedCodeTest : public GameCodeTest, public ::testing::WithParamInterface<NamedCode> {};

TEST_P(NamedCodeTest, IsRefused)
{
    expectRefused(GetParam().code, true);
}

INSTANTIATE_TEST_SUITE_P(BadInput, NamedCodeTest,
                         ::testing::Values(NamedCode{"ParentFolder", "../x"},
                                           NamedCode{"AbsolutePath", "/etc"},
                                           NamedCode{"DriveLetter", "C:\\x"},
                                           NamedCode{"NulInside", std::string("BP\0E", 4)},
                                           NamedCode{"AllNul", std::string(4, '\0')}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace hardening
