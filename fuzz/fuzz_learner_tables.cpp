// The learner tables' codecs on arbitrary bytes, as a ROM (or a hack's edits) may hold them: the
// compatibility masks, species names, battle moves and the HM move list. Checks that a check
// refuses or passes without fault, that masks encode back to their bytes, and that a teach or
// forget changes exactly the bytes it reports, after which the learners agree with the request.

#include "fuzz/check.h"
#include "rom/battle_moves.h"
#include "rom/hm_moves.h"
#include "rom/rom_error.h"
#include "rom/species_names.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>
#include <span>
#include <vector>

// Reads the same bytes in turn as each kind of table. A block runs only when its minimum number of
// records fits, and the division drops an incomplete record at the end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);

    const std::size_t species = size / rom::kCompatibilityRecordBytes;
    // Two records are the least that leave a species to choose, since record 0 is never chosen;
    // with one, the modulus species - 1 below would be zero.
    if (species >= 2) {
        const auto whole = bytes.first(species * rom::kCompatibilityRecordBytes);
        // The verdict is dropped: arbitrary bytes may pass or be refused, and the table is decoded
        // either way.
        rom::CheckCompatibilityBytes(whole, int(species));
        rom::CompatibilityTable table = rom::CompatibilityTable::Decode(whole);
        FUZZ_CHECK(std::equal(whole.begin(), whole.end(), table.encode().begin()),
                   "masks do not encode back to their bytes");
        // The table's own first bytes also serve as the request: byte 0 picks the machine, byte 1
        // teach or forget, and bytes 2 to 11 up to ten species.
        const int machine = data[0] % rom::kMachineCount;
        const bool learn = data[1] & 1;
        std::vector<int> chosen;
        for (std::size_t i = 2; i < std::min<std::size_t>(size, 12); ++i) {
            // Gives 1..species - 1: with 5 species, byte 9 becomes 1 + 9 % 4 = 2. The same species
            // may be chosen more than once.
            chosen.push_back(1 + int(data[i] % (species - 1)));
        }
        const std::vector<rom::ByteChange> changes = table.changesFor(machine, chosen, learn);
        // Replays the changes on a plain copy of the bytes, independently of apply(). Each old
        // byte is compared with the copy as updated so far, so the order of the changes counts if
        // two share an offset.
        std::vector<std::uint8_t> expected(whole.begin(), whole.end());
        for (const rom::ByteChange& change : changes) {
            FUZZ_CHECK(expected[std::size_t(change.offset)] == change.before,
                       "a change's old byte is not the table's");
            FUZZ_CHECK(change.before != change.after, "a change that changes nothing");
            expected[std::size_t(change.offset)] = change.after;
        }
        table.apply(changes);
        FUZZ_CHECK(table.encode() == expected, "applying the changes gives other bytes");
        for (const int s : chosen) {
            FUZZ_CHECK(table.learns(s, machine) == learn, "a chosen species was not changed");
        }
        const std::vector<int> learners = table.learners(machine);
        for (const int s : learners) {
            const std::vector<int> machines = table.machinesOf(s);
            FUZZ_CHECK(std::find(machines.begin(), machines.end(), machine) != machines.end(),
                       "learners and machinesOf disagree");
        }
    }

    // A record length of 1 to 12, so the division below never has a zero divisor; a first byte of
    // 25 gives 1 + 25 % 12 = 2.
    const std::int32_t recordBytes = 1 + (size > 0 ? data[0] % 12 : 0);
    const std::size_t names = size / std::size_t(recordBytes);
    if (names >= 1) {
        const auto whole = bytes.first(names * std::size_t(recordBytes));
        const bool passed = !rom::CheckSpeciesNameBytes(whole, recordBytes, int(names)).has_value();
        const std::vector<std::string> decoded = rom::DecodeSpeciesNames(whole, recordBytes);
        // With at least one record, this also ensures that decoded.back() below has an element.
        FUZZ_CHECK(decoded.size() == names, "a name per record");
        if (passed) {
            for (const std::string& name : decoded) {
                FUZZ_CHECK(!name.empty(), "a name that passed its check is empty");
            }
        }
        // A RomError is an accepted answer for the last name; any other exception ends the run.
        try {
            rom::FindSpecies(decoded, decoded.back());
        } catch (const rom::RomError&) {
        }
    }

    const std::size_t moves = size / rom::kBattleMoveRecordBytes;
    if (moves >= 1) {
        const auto whole = bytes.first(moves * rom::kBattleMoveRecordBytes);
        rom::CheckBattleMoveBytes(whole, int(moves));
        for (const rom::BattleMove& move : rom::DecodeBattleMoves(whole)) {
            // The type comes from arbitrary bytes, so the lookup has to cope with whatever value
            // decoding yields.
            rom::MoveTypeName(move.type);
        }
    }

    if (const auto hms = rom::DecodeHmMoveList(bytes); hms && hms->size() == 8) {
        // Finding no list is accepted: value_or(0) turns it into an even number.
        FUZZ_CHECK(rom::FindHmMoveList(bytes, *hms).value_or(0) % 2 == 0,
                   "an HM move list found at an odd offset");
    }
    return 0;
}
