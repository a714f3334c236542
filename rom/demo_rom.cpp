/*
 * Builds a synthetic cartridge image in memory and writes it to a new file. BuildDemoRom rejects a
 * bad game code, revision or table position before it allocates anything, because the name and TM
 * writes that follow do no bounds checks of their own. It then fills the header, the move names
 * and the TM list, and passes the image on for the learner tables if the layout asks for them.
 * WriteDemoRom builds the whole image before it creates the file, so a rejected layout leaves
 * nothing on disk.
 */
#include "rom/demo_rom.h"

#include "rom/demo_learner_tables.h"
#include "rom/game_text.h"
#include "rom/hex_functions.h"
#include "rom/move_table.h"
#include "rom/profile_locator.h"
#include "rom/rom_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rom {
namespace {

constexpr std::int32_t kTitleOffset = 0xA0;
constexpr std::int32_t kMakerCodeOffset = 0xB0;
constexpr std::int32_t kFixedValueOffset = 0xB2;
constexpr std::int32_t kComplementOffset = 0xBD;

// Copies the characters without a terminator or a bounds check; the caller picks offsets where the
// text fits.
void put(std::vector<std::uint8_t>& image, std::int32_t offset, std::string_view text)
{
    std::copy(text.begin(), text.end(), image.begin() + offset);
}

} // namespace

std::string DemoTitle(std::string_view gameCode)
{
    static constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
        {"BPRE", "POKEMON FIRE"}, {"BPGE", "POKEMON LEAF"}, {"AXVE", "POKEMON RUBY"},
        {"AXPE", "POKEMON SAPP"}, {"BPEE", "POKEMON EMER"},
    };
    for (const auto& [code, title] : kTitles) {
        if (code == gameCode) {
            return std::string(title);
        }
    }
    // Twelve characters, like each listed title, so the title fills 0xA0..0xAB whichever one is
    // chosen.
    return "QUILLANEDEMO";
}

std::vector<std::uint8_t> BuildDemoRom(const DemoRomLayout& layout)
{
    if (!IsValidGameCode(layout.gameCode)) {
        throw RomError("\"" + layout.gameCode + "\" is not a game code of four letters or digits");
    }
    if (layout.revision < 0 || layout.revision > 255) {
        throw RomError("revision " + std::to_string(layout.revision) + " is not a byte value");
    }
    // The range starts one record early to hold move 0. The sums are 64-bit, so an offset near the
    // int32 limit cannot overflow before it is checked.
    const std::int64_t namesBegin = std::int64_t(layout.nameOffset) - kRecordLength;
    const std::int64_t namesEnd =
        std::int64_t(layout.nameOffset) + std::int64_t(DemoMoveNames().size()) * kRecordLength;
    const std::int64_t tmBegin = layout.tmOffset;
    const std::int64_t tmEnd = tmBegin + 2 * std::int64_t(DemoTmMoves().size());
    // Both ranges are half-open. Each must start behind the header's complement byte and end
    // within the image, and they may touch but not overlap: tables of 58 moves at 4565004 end at
    // 4565120, where the names' range could begin.
    const bool fits = namesBegin > kComplementOffset && tmBegin > kComplementOffset &&
                      namesEnd <= kDemoRomSize && tmEnd <= kDemoRomSize &&
                      (tmEnd <= namesBegin || namesEnd <= tmBegin);
    if (!fits) {
        throw RomError("the tables at " + std::to_string(layout.nameOffset) + " and " +
                       std::to_string(layout.tmOffset) + " do not fit a 16 MiB image");
    }

    // Unused space reads 0xFF, as in an unprogrammed cartridge.
    std::vector<std::uint8_t> image(kDemoRomSize, 0xFF);
    // Zeroes the header before its fields are set, so header bytes that no field covers read 0
    // instead of 0xFF.
    std::fill(image.begin(), image.begin() + 0xC0, 0x00);
    put(image, kTitleOffset, DemoTitle(layout.gameCode));
    put(image, kGameCodeOffset, layout.gameCode);
    put(image, kMakerCodeOffset, "01");
    image[kFixedValueOffset] = 0x96;
    image[kRevisionOffset] = std::uint8_t(layout.revision);
    // The sum has to wait until the title, codes, fixed value and revision are in place; changing
    // one of them later would invalidate the complement.
    int sum = 0;
    for (std::int32_t i = kTitleOffset; i <= kRevisionOffset; ++i) {
        sum += image[i];
    }
    // Chosen so that the summed bytes, this byte and 0x19 add up to 0 modulo 256. A sum of 0x234
    // gives 0xB3, as 0x34 + 0x19 + 0xB3 = 0x100.
    image[kComplementOffset] = std::uint8_t((-sum - 0x19) & 0xFF);

    // A record is the encoded name, a 0xFF end mark and zeros up to kRecordLength. A name must
    // encode to fewer bytes than that, or resize cuts off the end mark; a character without a code
    // makes value() throw.
    auto putRecord = [&](std::int64_t offset, std::string_view name) {
        std::vector<std::uint8_t> bytes = EncodeGameText(name).value();
        bytes.push_back(0xFF);
        bytes.resize(kRecordLength, 0x00);
        std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
    };
    putRecord(namesBegin, "-");
    for (std::size_t k = 0; k < DemoMoveNames().size(); ++k) {
        putRecord(layout.nameOffset + std::int64_t(k) * kRecordLength, DemoMoveNames()[k]);
    }
    for (std::size_t i = 0; i < DemoTmMoves().size(); ++i) {
        // Low byte first: move 0x0123 is stored as 23 01.
        image[tmBegin + 2 * i] = std::uint8_t(DemoTmMoves()[i] & 0xFF);
        image[tmBegin + 2 * i + 1] = std::uint8_t(DemoTmMoves()[i] >> 8);
    }
    if (layout.learnerTables) {
        PlaceDemoLearnerTables(image, layout);
    }
    return image;
}

void WriteDemoRom(const std::filesystem::path& out, const DemoRomLayout& layout)
{
    const std::vector<std::uint8_t> image = BuildDemoRom(layout);
    // O_EXCL makes the existence check and the creation one step, so a file that appears just
    // before the call is still not overwritten.
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw RomError(errno == EEXIST
                           ? out.string() + " already exists; not overwritten"
                           : "cannot create " + out.string() + ": " + std::strerror(errno));
    }
    std::size_t done = 0;
    // A write may take only part of the data, so the loop resumes behind what was accepted; an
    // interrupted call is repeated.
    while (done < image.size()) {
        const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += std::size_t(n);
    }
    // Saved before close(), which may overwrite errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (done != image.size() || !closed) {
        ::unlink(out.c_str());
        throw RomError("cannot write " + out.string() + ": " +
                       std::strerror(done != image.size() ? writeError : errno));
    }
}

} // namespace rom
