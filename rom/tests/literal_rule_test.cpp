// Tests of reading a routine's literal: the address arithmetic of `ldr Rd,[pc,#imm8]` at both
// word alignments, the literal pools the walk steps over, the two forms of the rule, and the
// routines whose rule leads nowhere.

#include "rom/literal_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace rom {
namespace {

// A routine written as halfwords and words at byte offsets.
class Code {
public:
    explicit Code(std::size_t size) : m_bytes(size, 0) {}
    Code& half(std::size_t at, std::uint16_t value)
    {
        m_bytes[at] = std::uint8_t(value);
        m_bytes[at + 1] = std::uint8_t(value >> 8);
        return *this;
    }
    Code& word(std::size_t at, std::uint32_t value)
    {
        half(at, std::uint16_t(value));
        return half(at + 2, std::uint16_t(value >> 16));
    }
    // ldr r0,[pc,#imm] at at, loading the word at target.
    Code& ldr(std::size_t at, std::size_t target)
    {
        return half(at, std::uint16_t(0x4800 | (target - ((at + 4) & ~std::size_t(3))) / 4));
    }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

std::optional<std::int64_t> literalAt(const Code& code, std::int64_t match, LiteralRule rule,
                                      std::int64_t base = 0)
{
    const std::optional<LiteralFinding> found = ReadLiteral(code.bytes(), base, match, rule);
    return found ? std::optional<std::int64_t>(found->literalAt) : std::nullopt;
}

TEST(LiteralRuleTest, AnInstructionLoadsFromItsWordAlignedAddressPlusFour)
{
    struct Case {
        const char* name;
        std::size_t ldrAt;
        std::uint8_t imm;
        std::size_t literal;
    };
    // ((pc + 4) & ~3) + imm * 4, for a pc on and off a word boundary.
    const Case cases[] = {
        {"on a word, imm 0", 0, 0, 4},
        {"between words, imm 0", 2, 0, 4},
        {"on a word, imm 3", 8, 3, 24},
        {"between words, imm 3", 10, 3, 24},
    };
    for (const Case& c : cases) {
        Code code(64);
        code.half(c.ldrAt, std::uint16_t(0x4800 | c.imm)).word(c.literal, 0x08123456);
        const std::optional<LiteralFinding> found =
            ReadLiteral(code.bytes(), 0, std::int64_t(c.ldrAt & ~std::size_t(3)), {1, 1, -1});
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->literalAt, std::int64_t(c.literal)) << c.name;
        EXPECT_EQ(found->value, 0x08123456u) << c.name;
    }
}

TEST(LiteralRuleTest, ThePoolsAlreadyLoadedAreNotTakenForInstructions)
{
    // The first literal, 0x0200_4A00, holds a halfword that reads as ldr r2: the walk steps over
    // it, so the second instruction is the one at 8.
    Code code(64);
    code.ldr(0, 4).word(4, 0x02004A00).ldr(8, 16).word(16, 0x08001000);
    EXPECT_EQ(literalAt(code, 0, {2, 0, -1}), 16);
    EXPECT_EQ(literalAt(code, 0, {0, 1, -1}), 16);
}

TEST(LiteralRuleTest, TheRomAddressFormCountsOnlyRomAddresses)
{
    // Literals: RAM, ROM, RAM, ROM. The 2nd ROM address is the 4th instruction's.
    Code code(96);
    code.ldr(0, 40).ldr(2, 44).ldr(4, 48).ldr(6, 52);
    code.word(40, 0x03001000).word(44, 0x08100000).word(48, 0x02000000).word(52, 0x09FFFFFC);
    struct Case {
        const char* name;
        LiteralRule rule;
        std::optional<std::int64_t> literal;
    };
    const Case cases[] = {
        {"1st ROM address", {0, 1, -1}, 44},
        {"2nd ROM address, the top of the range", {0, 2, -1}, 52},
        {"a 3rd ROM address there is not", {0, 3, -1}, std::nullopt},
        {"4th instruction", {4, 0, -1}, 52},
        {"3rd instruction loads no ROM address", {3, 0, -1}, std::nullopt},
        {"both forms, agreeing", {4, 2, 52}, 52},
        {"a fixed word", {0, 0, 44}, 44},
        {"a fixed word that is no ROM address", {0, 0, 40}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(literalAt(code, 0, c.rule), c.literal) << c.name;
    }
}

TEST(LiteralRuleTest, AddressesAreTheFilesWhateverPartOfItIsRead)
{
    // The same routine read from file offset 0x1002 in a window from 0x1000: the alignment is
    // that of the file offset, not of the window.
    Code code(64);
    code.ldr(2, 8).word(8, 0x08000040);
    EXPECT_EQ(literalAt(code, 0x1002, {1, 1, -1}, 0x1000), 0x1008);
}

TEST(LiteralRuleTest, ARuleThatLeadsOutsideTheBytesFindsNothing)
{
    struct Case {
        const char* name;
        std::size_t size;
        std::int64_t match;
    };
    Code full(64);
    full.ldr(0, 60).word(60, 0x08000000);
    const Case cases[] = {
        {"literal past the end", 62, 0},
        {"routine at an odd offset", 64, 1},
        {"routine outside the bytes", 64, 64},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes(full.bytes().begin(),
                                              full.bytes().begin() + std::ptrdiff_t(c.size));
        EXPECT_FALSE(ReadLiteral(bytes, 0, c.match, {1, 1, -1})) << c.name;
    }
}

} // namespace
} // namespace rom
