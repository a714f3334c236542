// Patches made here give the edited image again, byte for byte, both with this applier and with
// an independent one written in Python from the formats' public descriptions; damaged patches and
// patches of another image are refused with their reason.

#include "app/patching/patch_format.h"
#include "rom/crc32.h"
#include "rom/testing/run_program.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using patching::ApplyPatch;
using patching::Bytes;
using patching::MakePatch;
using patching::PatchError;
using patching::PatchFormat;
using ::testing::HasSubstr;

constexpr std::array kFormats = {PatchFormat::Ips, PatchFormat::Ups, PatchFormat::Bps};

// The same seed gives the same bytes on each run, so a failure can be repeated. Each byte is the
// low 8 bits of one generator value.
Bytes noise(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (std::uint8_t& b : bytes) {
        b = std::uint8_t(random());
    }
    return bytes;
}

// One row of the round-trip table. The images come from functions, so the large ones are built
// when a test reaches them; edit takes its image by value and can change it without touching the
// source.
struct ImagePair {
    const char* name;
    std::function<Bytes()> source;
    std::function<Bytes(Bytes)> edit;
};

// Built on the first call and shared by the tests after that, so a test that edits it must work on
// a copy.
const Bytes& small()
{
    static const Bytes bytes = noise(200000, 1);
    return bytes;
}

// Past 0x454F46, the offset whose bytes spell "EOF" in an IPS patch.
const Bytes& large()
{
    static const Bytes bytes = noise(0x480000, 2);
    return bytes;
}

// Each pair is made into a patch of each format, so a case aimed at one format's limit also tests
// the other two.
const std::array<ImagePair, 11> kPairs = {{
    {"identical", small, [](Bytes b) { return b; }},
    {"scattered_bytes", small,
     [](Bytes b) {
         // Changes 21 bytes, from offset 17 to 199477, far enough apart that no two share an IPS
         // record. XOR with a value other than 0 changes a byte whatever it was.
         for (std::size_t i = 17; i < b.size(); i += 9973) {
             b[i] ^= 0x5A;
         }
         return b;
     }},
    {"first_and_last_bytes", small,
     [](Bytes b) {
         // Covers both borders: a change with nothing before it, and one that is still pending
         // when a writer reaches the end of the target.
         b.front() ^= 1;
         b.back() ^= 1;
         return b;
     }},
    {"run_of_one_byte", small,
     [](Bytes b) {
         // Long enough to become a repeat record in IPS and a TargetCopy in BPS.
         std::fill_n(b.begin() + 1000, 3000, 0xFF);
         return b;
     }},
    {"change_longer_than_an_ips_record", small,
     [](Bytes b) {
         // 70000 bytes are more than the 65535 one IPS record holds, so the change has to be
         // split.
         const Bytes other = noise(70000, 3);
         std::copy(other.begin(), other.end(), b.begin() + 5000);
         return b;
     }},
    {"block_moved", small,
     [](Bytes b) {
         // The block still stands in the source at offset 100, but the BPS writer emits no
         // SourceCopy, so these bytes are carried in the patch itself.
         std::copy_n(b.begin() + 100, 4000, b.begin() + 150000);
         return b;
     }},
    {"grown_with_zeros_and_data", small,
     [](Bytes b) {
         // The 4999 added zeros equal what a reader past the source's end would assume, so the
         // case shows that they are still counted in the target's size.
         b.resize(b.size() + 5000, 0);
         b.back() = 7;
         return b;
     }},
    {"shrunk", small,
     [](Bytes b) {
         // The target is 199223 bytes long, which IPS can express only by the size after "EOF".
         // The edit near the start makes sure that a record comes before it.
         b.resize(b.size() - 777);
         b[10] ^= 1;
         return b;
     }},
    {"from_nothing", [] { return Bytes(); }, [](Bytes) { return noise(3000, 4); }},
    {"edit_at_the_offset_spelling_eof", large,
     [](Bytes b) {
         // The changed byte lies exactly at the offset that no IPS record may start at, so its
         // record has to begin one byte earlier.
         b[0x454F46] ^= 0xFF;
         // After 39 untouched bytes comes a region of its own: one 0xFF, then 19 zeros, enough for
         // a repeat record after the special offset was passed.
         std::fill_n(b.begin() + 0x454F46 + 40, 20, 0);
         b[0x454F46 + 40] ^= 0xFF;
         return b;
     }},
    {"run_over_the_offset_spelling_eof", large,
     [](Bytes b) {
         // Where the source's byte at this offset is not 0xAB, the writer must split the run: two
         // bytes written out from the offset before, and the other 99 repeated.
         std::fill_n(b.begin() + 0x454F46, 100, 0xAB);
         return b;
     }},
}};

std::string caseName(PatchFormat format, const ImagePair& pair)
{
    return std::string(patching::FormatName(format)) + " " + pair.name;
}

TEST(Crc32Test, GivesTheCheckValueOfTheStandard)
{
    const std::string text = "123456789";
    const Bytes bytes(text.begin(), text.end());
    // The well-known CRC-32 of these nine digits, so the function is held to the standard and not
    // just to itself.
    EXPECT_EQ(rom::Crc32(bytes), 0xCBF43926u);
    // Continued over two parts, it is the CRC of the whole.
    const std::uint32_t first = rom::Crc32(std::span(bytes).first(4));
    // The CRC of the first 4 bytes is passed in as the start for the other 5.
    EXPECT_EQ(rom::Crc32(std::span(bytes).subspan(4), first), 0xCBF43926u);
}

TEST(PatchRoundTripTest, EveryFormatGivesTheEditedImageByteForByte)
{
    for (const ImagePair& pair : kPairs) {
        const Bytes source = pair.source();
        const Bytes target = pair.edit(source);
        for (const PatchFormat format : kFormats) {
            SCOPED_TRACE(caseName(format, pair));
            const Bytes patch = MakePatch(format, source, target);
            EXPECT_EQ(patching::DetectFormat(patch), format);
            const patching::AppliedPatch applied = ApplyPatch(patch, source);
            EXPECT_EQ(applied.format, format);
            // Compared inside EXPECT_TRUE, so that a failure does not print the contents of two
            // whole images.
            EXPECT_TRUE(applied.target == target);
            // IPS carries no checksums, so its applier must not claim to have checked them.
            EXPECT_EQ(applied.checksumsChecked, format != PatchFormat::Ips);
            EXPECT_EQ(applied.targetCrc, rom::Crc32(target));
        }
    }
}

// Guards against a mistake that writer and applier share: the two would still agree with each
// other in the round trip above, but not with another reader of the format.
TEST(PatchRoundTripTest, AnIndependentApplierGivesTheSameBytes)
{
    rom::testing::TempDir dir;
    for (const ImagePair& pair : kPairs) {
        const Bytes source = pair.source();
        const Bytes target = pair.edit(source);
        rom::testing::WriteFile(dir / "source", source);
        for (const PatchFormat format : kFormats) {
            SCOPED_TRACE(caseName(format, pair));
            rom::testing::WriteFile(dir / "patch", MakePatch(format, source, target));
            // The name is used again for each format, so an output left by the one before could
            // otherwise pass for this one's. Removing a file that is not there is no error.
            std::filesystem::remove(dir / "out");
            const rom::testing::ProgramResult result =
                rom::testing::RunProgram(PYTHON_PATH,
                                         {INDEPENDENT_APPLIER, (dir / "source").string(),
                                          (dir / "patch").string(), (dir / "out").string()},
                                         dir.path());
            // ASSERT ends the test here, since there is no output worth comparing after a failed
            // run; the program's error text is shown with it.
            ASSERT_EQ(result.status, 0) << result.err;
            EXPECT_TRUE(rom::testing::ReadFile(dir / "out") ==
                        std::string(target.begin(), target.end()));
        }
    }
}

TEST(PatchSizeTest, ScatteredEditsMakeSmallPatches)
{
    const Bytes& source = small();
    Bytes target = source;
    for (std::size_t i = 17; i < target.size(); i += 9973) {
        target[i] ^= 0x5A;
    }
    // 21 changed bytes; each format spends a few bytes on each besides its header.
    for (const PatchFormat format : kFormats) {
        SCOPED_TRACE(patching::FormatName(format));
        // The limit is 200 bytes for an image of 200000. IPS needs 134: 5 for "PATCH", 6 for each
        // of 21 records and 3 for "EOF".
        EXPECT_LT(MakePatch(format, source, target).size(), 21u * 8 + 32);
    }
}

TEST(PatchLimitsTest, IpsRefusesADifferencePastSixteenMebibytes)
{
    const Bytes source(17 << 20, 0);
    Bytes target = source;
    // Offset 0x1000005 is six past the largest that three bytes hold.
    target[(16 << 20) + 5] = 1;
    try {
        MakePatch(PatchFormat::Ips, source, target);
        FAIL() << "made an IPS patch of a change it cannot address";
    } catch (const PatchError& error) {
        // The message must name the offset and the formats that can express the change, as the
        // user has to act on it.
        EXPECT_THAT(error.what(), HasSubstr("0x1000005"));
        EXPECT_THAT(error.what(), HasSubstr("UPS or BPS"));
    }
    // Undoes the change out of reach and makes one at the last offset a record can have, so the
    // limit is tested from both sides.
    target[(16 << 20) + 5] = 0;
    target[0xFFFFFF] = 1;
    EXPECT_TRUE(ApplyPatch(MakePatch(PatchFormat::Ips, source, target), source).target == target);
}

// A patch body with its three CRC-32s, as UPS and BPS end.
Bytes withFooter(Bytes body, const Bytes& source, const Bytes& target)
{
    // The source's CRC comes before the target's, each with its low byte first.
    for (const std::uint32_t crc : {rom::Crc32(source), rom::Crc32(target)}) {
        for (int shift = 0; shift < 32; shift += 8) {
            body.push_back(std::uint8_t(crc >> shift));
        }
    }
    // Taken after the two CRCs were added, because the patch's own CRC covers them too.
    const std::uint32_t own = rom::Crc32(body);
    for (int shift = 0; shift < 32; shift += 8) {
        body.push_back(std::uint8_t(own >> shift));
    }
    return body;
}

TEST(BpsApplyTest, AppliesEveryActionAsItsDescriptionDefinesThem)
{
    // The actions are written by hand because the BPS writer here makes no SourceCopy, so a round
    // trip would leave that action untested.
    const Bytes source = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    // In the body, a set top bit ends a number, so 0x88, 0x8B and 0x80 are the sizes 8, 11 and 0.
    // The second SourceCopy tests that the position carries over: the first one reads from 5 and
    // leaves it at 8, and 8 - 6 = 2 is where "cd" starts.
    const Bytes target = {'a', 'b', 'X', 'X', 'X', 'X', 'f', 'g', 'h', 'c', 'd'};
    // An action is ((length - 1) << 2 | action), one byte each here; a relative offset is
    // (distance << 1 | negative).
    const Bytes body = {'B',  'P',  'S', '1', 0x88, 0x8B, 0x80,
                        0x84,        // SourceRead 2: "ab"
                        0x81, 'X',   // TargetRead 1: "X"
                        0x8B, 0x84,  // TargetCopy 3 from +2 (the "X"), reading what it writes
                        0x8A, 0x8A,  // SourceCopy 3 from +5: "fgh"
                        0x86, 0x8D}; // SourceCopy 2 from -6 (byte 2): "cd"
    const patching::AppliedPatch applied = ApplyPatch(withFooter(body, source, target), source);
    EXPECT_TRUE(applied.target == target);
}

// A way to damage a good patch and a part of the message that must follow. The damage function
// gets its own copy of the patch.
struct DamagedPatch {
    const char* name;
    std::function<Bytes(Bytes patch)> damage;
    const char* says;
};

TEST(PatchApplyTest, RefusesDamagedPatchesWithTheirReason)
{
    const Bytes& source = small();
    Bytes target = source;
    // One changed byte makes an IPS patch of a single record with a single data byte, which the
    // cases below count on when they cut bytes off the end.
    target[500] ^= 1;
    // The cuts are chosen by what they leave. Without its last 3 bytes an IPS patch has whole
    // records but no "EOF"; without 4, its record also lacks its data byte. A BPS patch cut by 5
    // is still long enough to pass the length test, so the checksum has to catch it.
    const std::array<std::pair<PatchFormat, DamagedPatch>, 7> cases = {{
        {PatchFormat::Bps,
         {"flipped_byte", [](Bytes p) { return p[8] ^= 1, p; }, "its own CRC-32 does not match"}},
        {PatchFormat::Ups,
         {"flipped_byte", [](Bytes p) { return p[8] ^= 1, p; }, "its own CRC-32 does not match"}},
        {PatchFormat::Bps,
         {"cut_short", [](Bytes p) { return p.resize(p.size() - 5), p; },
          "its own CRC-32 does not match"}},
        {PatchFormat::Ips,
         {"no_eof", [](Bytes p) { return p.resize(p.size() - 3), p; }, "before its \"EOF\""}},
        {PatchFormat::Ips,
         {"bytes_after_eof", [](Bytes p) { return p.push_back(1), p; }, "1 bytes follow"}},
        {PatchFormat::Ips,
         {"record_past_the_end", [](Bytes p) { return p.resize(p.size() - 4), p; },
          "ends past the patch's end"}},
        {PatchFormat::Ips,
         {"no_format", [](Bytes p) { return p[0] = 'X', p; }, "not an IPS, UPS or BPS patch"}},
    }};
    for (const auto& [format, damaged] : cases) {
        SCOPED_TRACE(std::string(patching::FormatName(format)) + " " + damaged.name);
        const Bytes patch = damaged.damage(MakePatch(format, source, target));
        try {
            ApplyPatch(patch, source);
            ADD_FAILURE() << "applied a damaged patch";
        } catch (const PatchError& error) {
            // The message is checked as well as the type, so a patch refused for another reason
            // fails the test.
            EXPECT_THAT(error.what(), HasSubstr(damaged.says));
        }
    }
}

TEST(PatchApplyTest, RefusesBpsActionsOutsideTheirImages)
{
    // A source of 4 bytes and a target of 6.
    const Bytes source = {'a', 'b', 'c', 'd'};
    // Each row breaks one bound and keeps those tested before it. SourceRead 5 fits the target's 6
    // bytes but not the source's 4; TargetCopy 4 starts at 0 while nothing is made yet; SourceCopy
    // 2 moves back from 0 to -1; SourceRead 7 is longer than the whole target.
    const std::array<std::pair<Bytes, const char*>, 4> cases = {{
        {{0x90}, "a SourceRead reads past the end of the source"}, // SourceRead 5
        {{0x8F, 0x80}, "a TargetCopy reads bytes not yet made"},   // TargetCopy 4 from 0
        {{0x86, 0x83}, "a SourceCopy starts outside the image"},   // SourceCopy 2 from -1
        {{0x98}, "an action writes past the end"},                 // SourceRead 7
    }};
    for (const auto& [actions, says] : cases) {
        SCOPED_TRACE(says);
        // The header gives the sizes 4 and 6 and no metadata.
        Bytes body = {'B', 'P', 'S', '1', 0x84, 0x86, 0x80};
        body.insert(body.end(), actions.begin(), actions.end());
        try {
            // The checksums are made to fit, so the patch gets past those checks and its action is
            // what is refused. Six zeros can stand for the target, as its CRC would be compared
            // only after all actions had run.
            ApplyPatch(withFooter(body, source, Bytes(6)), source);
            ADD_FAILURE() << "applied an action outside its image";
        } catch (const PatchError& error) {
            EXPECT_THAT(error.what(), HasSubstr(says));
        }
    }
}

TEST(PatchApplyTest, ChecksTheSourceOfUpsAndBps)
{
    const Bytes& source = small();
    Bytes target = source;
    target[500] ^= 1;
    // The same size with one other byte, so only the checksum can tell this image from the source.
    Bytes other = source;
    other[9] ^= 1;
    for (const PatchFormat format : {PatchFormat::Ups, PatchFormat::Bps}) {
        SCOPED_TRACE(patching::FormatName(format));
        const Bytes patch = MakePatch(format, source, target);
        // The inner handler checks the message and throws again, so that EXPECT_THROW still sees
        // the exception; a call that throws nothing fails there.
        EXPECT_THROW(
            {
                try {
                    ApplyPatch(patch, other);
                } catch (const PatchError& error) {
                    EXPECT_THAT(error.what(), HasSubstr("was made for another ROM"));
                    // The message must give the CRC of the ROM the patch needs, so that a user can
                    // look for the right one.
                    EXPECT_THAT(error.what(), HasSubstr(patching::CrcText(rom::Crc32(source))));
                    throw;
                }
            },
            PatchError);
        EXPECT_THROW(
            {
                try {
                    // Applying a patch to its own result gets a message of its own, apart from the
                    // one for an unrelated image.
                    ApplyPatch(patch, target);
                } catch (const PatchError& error) {
                    EXPECT_THAT(error.what(), HasSubstr("already is what this"));
                    throw;
                }
            },
            PatchError);
    }
}

} // namespace
