/*
 * Compares two ROMs first by meaning (machines, compatibility, move and species names) and then by
 * bytes. CompareRoms opens both, and Comparison maps their known tables as regions, lets each
 * compare step add its lines, and has those steps mark through explain() the bytes their lines
 * account for. The byte listing comes last: it walks the differing ranges, leaves out what is
 * explained and names the place of the rest. Bytes are explained only where both ROMs keep the
 * table at the same offset, so a change in a moved table shows both as a named line and as bytes.
 */
#include "app/quillane-tm/rom_diff.h"

#include "app/patching/byte_runs.h"
#include "app/patching/patch_files.h"
#include "app/quillane-tm/open_rom.h"
#include "rom/hm_moves.h"
#include "rom/item_table.h"
#include "rom/learner_tables.h"
#include "rom/offset_text.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>
#include <array>
#include <functional>

namespace quillane_tm {
namespace {

// The address at which the console sees the first byte of the cartridge. A pointer stored in the
// ROM is this plus a file offset, so 0x08001234 points at offset 0x1234.
constexpr std::int64_t kCartridgeBase = 0x08000000;

// What the comparison needs of one ROM. Comparison keeps references to two of these and its region
// callbacks read from them, so both must outlive it.
struct OpenedRom {
    rom::RomImage image;
    rom::LearnerTables tables;
    std::vector<std::string> moveNames;
    std::vector<std::uint8_t> bytes;
    // The game's machines, as its code counts them.
    rom::MachineSet machines;
};

OpenedRom open(const std::filesystem::path& path, const rom::OpenOptions& options)
{
    rom::RomImage image = rom::RomImage::Open(path, options);
    SayProfileWarnings(image);
    TellInterruptedSave(image);
    image.locateDeferredTables();
    rom::LearnerTables tables = rom::LearnerTables::Read(image);
    std::vector<std::string> names = image.moveNameList();
    // The whole file is kept beside the image because the byte listing and the pointer search work
    // on plain file offsets.
    std::vector<std::uint8_t> bytes = patching::ReadWholeFile(path, "the ROM");
    // Taken before the return, where the image is moved from.
    const rom::MachineSet machines = image.machineSet();
    return {std::move(image), std::move(tables), std::move(names), std::move(bytes), machines};
}

// A table of one ROM or both, and how its records are named.
struct Region {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::string table;
    // "the first ROM", "the second ROM", or empty where both keep it there.
    std::string whose;
    // where() divides by this to turn an offset into a record number, so it must not be 0.
    std::int32_t recordBytes = 1;
    // "move 58 (ICE BEAM)" for record k.
    std::function<std::string(std::int64_t record)> record;
};

// A half-open range of file offsets: 0xB2 to 0xB3 is the one byte at 0xB2. The fields listed below
// follow each other without a gap from 0x00 to 0xC0, so a changed byte under 0xC0 is always named
// by its field.
struct HeaderField {
    std::int64_t begin;
    std::int64_t end;
    const char* name;
};

// The fields of the Game Boy Advance cartridge header.
constexpr std::array<HeaderField, 12> kHeaderFields = {{
    {0x00, 0x04, "entry branch"},
    {0x04, 0xA0, "logo"},
    {0xA0, 0xAC, "title"},
    {0xAC, 0xB0, "game code"},
    {0xB0, 0xB2, "maker code"},
    {0xB2, 0xB3, "fixed byte"},
    {0xB3, 0xB4, "unit code"},
    {0xB4, 0xB5, "device type"},
    {0xB5, 0xBC, "reserved bytes"},
    {0xBC, 0xBD, "software revision"},
    {0xBD, 0xBE, "complement check"},
    {0xBE, 0xC0, "reserved bytes"},
}};

std::string quoted(const std::string& name)
{
    return name.empty() ? std::string() : " (" + name + ")";
}

std::string nameOf(const std::vector<std::string>& names, std::int64_t index)
{
    // An index outside the list gives an empty name, which quoted() then leaves out. Move 0 is
    // looked up as index -1 and so reads just "move 0".
    return index >= 0 && std::size_t(index) < names.size() ? names[std::size_t(index)]
                                                           : std::string();
}

// Holds the state of a single comparison, with m_a the first ROM and m_b the second. run() moves
// the result out, so an object serves for one run only.
class Comparison {
public:
    Comparison(const OpenedRom& before, const OpenedRom& after) : m_a(before), m_b(after)
    {
        m_result.movesBefore = m_a.moveNames;
        m_result.movesAfter = m_b.moveNames;
    }

    RomDifferences run()
    {
        // The regions must be complete before listBytes, which cuts and names stretches by them,
        // and the three compare steps must come before it too, since they fill m_explained.
        addRegions();
        compareMachines();
        compareCompatibility();
        compareNames();
        listBytes();
        return std::move(m_result);
    }

private:
    // The places of one table kind in both ROMs: one region where they agree, else one each.
    void addTable(const std::optional<rom::TablePlace>& a, const std::optional<rom::TablePlace>& b,
                  const std::string& table,
                  const std::function<std::string(std::int64_t record, bool second)>& record)
    {
        // The callback is stored in the region and called long after addTable has returned, so it
        // holds its own copy of record, together with the ROM whose names it should use.
        auto region = [&](const rom::TablePlace& place, const std::string& whose, bool second) {
            m_regions.push_back({place.offset, place.end(), table, whose, place.recordBytes,
                                 [record, second](std::int64_t k) { return record(k, second); }});
        };
        // Both ends must agree, not just the starts. Tables of 50 and 58 records from the same
        // offset become two regions, each marked with its ROM. A shared region takes its record
        // names from the second ROM.
        if (a && b && a->offset == b->offset && a->end() == b->end()) {
            region(*b, "", true);
            return;
        }
        if (a) {
            region(*a, "where the first ROM keeps it", false);
        }
        if (b) {
            region(*b, "where the second ROM keeps it", true);
        }
    }

    void addRegions()
    {
        const rom::LocatedTables& a = m_a.image.located();
        const rom::LocatedTables& b = m_b.image.located();
        // Record k holds the name of move k, but the name list starts at move 1, hence k - 1 here
        // and for the battle moves below.
        addTable(a.moveNames().place, b.moveNames().place, "the move-name table",
                 [this](std::int64_t k, bool second) {
                     return "move " + std::to_string(k) +
                            quoted(nameOf(second ? m_b.moveNames : m_a.moveNames, k - 1));
                 });
        // The TM table's place covers the TMs; the HMs follow it.
        auto machines = [](const OpenedRom& rom) {
            std::optional<rom::TablePlace> whole = rom.image.tmTable();
            if (whole) {
                // Changes only this copy of the place. With 50 TMs and 8 HMs the count is raised
                // to 58, so that a changed HM entry is named as part of the list; a place that
                // already has more records keeps them.
                whole->records = std::max(whole->records, rom.machines.count());
            }
            return whole;
        };
        addTable(machines(m_a), machines(m_b), "the TM/HM list",
                 [this](std::int64_t k, bool second) {
                     const rom::MachineSet& set = (second ? m_b : m_a).machines;
                     return k < set.count() ? rom::MachineLabel(int(k), set)
                                            : "entry " + std::to_string(k);
                 });
        addTable(a.compatibility().place, b.compatibility().place, "the compatibility table",
                 [this](std::int64_t k, bool second) {
                     return "species " + std::to_string(k) +
                            quoted((second ? m_b : m_a).tables.speciesLabel(int(k)));
                 });
        addTable(a.speciesNames().place, b.speciesNames().place, "the species-name table",
                 [this](std::int64_t k, bool second) {
                     return "species " + std::to_string(k) +
                            quoted(nameOf((second ? m_b : m_a).tables.speciesNames(), k));
                 });
        addTable(a.battleMoves().place, b.battleMoves().place, "the battle-move table",
                 [this](std::int64_t k, bool second) {
                     return "move " + std::to_string(k) +
                            quoted(nameOf(second ? m_b.moveNames : m_a.moveNames, k - 1));
                 });
        addTable(a.hmMoveList().place, b.hmMoveList().place, "the HM move list",
                 [this](std::int64_t k, bool second) {
                     const rom::MachineSet& set = (second ? m_b : m_a).machines;
                     // The list holds HMs only, so its record k is machine tms + k: with 50 TMs,
                     // record 0 is machine 50, HM01. A record past the last HM is called the end
                     // mark.
                     return k < set.hms ? rom::MachineLabel(set.tms + int(k), set)
                                        : std::string("its end mark");
                 });
        // The machines' items are known in the retail numbering only (TM01..HM08 from item
        // 289); a game with other machines says nothing of its items.
        addTable(a.items().place, b.items().place, "the item table",
                 [this](std::int64_t k, bool second) {
                     const rom::MachineSet& set = (second ? m_b : m_a).machines;
                     // Counts from the item of TM01: item 290 gives machine 1, TM02, and item 346
                     // gives machine 57, HM08. Items before 289 or after 346 get a number without
                     // a label.
                     const std::int64_t machine = k - rom::kFirstMachineItem;
                     return "item " + std::to_string(k) +
                            (set == rom::MachineSet{} && machine >= 0 && machine < set.count()
                                 ? " (" + rom::MachineLabel(int(machine), set) + ")"
                                 : std::string());
                 });
        // where() and pointerAt() take the first region that fits, so the order decides which one
        // names an overlap. m_regions must not change after this, because m_lastRegion points into
        // it.
        std::sort(m_regions.begin(), m_regions.end(),
                  [](const Region& x, const Region& y) { return x.begin < y.begin; });
    }

    // Marks a record's bytes as accounted for by a line of the result.
    void explain(std::int64_t offset, std::int64_t size)
    {
        // Stored as a half-open range, so explain(0x1000, 2) covers 0x1000 and 0x1001. The listing
        // skips these offsets in both ROMs at once, which is why callers first check that both
        // keep the table in the same place.
        m_explained.push_back({offset, offset + size});
    }

    bool samePlace(const std::optional<rom::TablePlace>& a, const std::optional<rom::TablePlace>& b)
    {
        // Looks at the starts only, unlike addTable: a table that is merely longer in one ROM
        // still counts as the same place. Two absent tables do not.
        return a && b && a->offset == b->offset;
    }

    std::optional<unsigned> machineMove(const OpenedRom& rom, int machine)
    {
        // One unreadable entry must not end the comparison. If the machine is unreadable in both
        // ROMs the two results are equal and it gets no line; differing bytes there are still
        // listed.
        try {
            return rom.image.machineMove(machine);
        } catch (const rom::RomError&) {
            return std::nullopt;
        }
    }

    // A machine of either ROM by its label: TM01.. up to the most TMs either has, then HM01..
    struct MachinePair {
        std::string label;
        std::optional<int> before;
        std::optional<int> after;
        // Its HM number from 0; nullopt for a TM.
        std::optional<int> hm;
    };

    std::vector<MachinePair> machinePairs() const
    {
        const rom::MachineSet& a = m_a.machines;
        const rom::MachineSet& b = m_b.machines;
        // Gives the machine number of the k-th TM or HM in one ROM, or nothing when that ROM has
        // fewer.
        auto in = [](int k, int count, int first) {
            return k < count ? std::optional(first + k) : std::nullopt;
        };
        std::vector<MachinePair> pairs;
        const rom::MachineSet& moreTms = a.tms >= b.tms ? a : b;
        for (int tm = 0; tm < moreTms.tms; ++tm) {
            pairs.push_back(
                {rom::MachineLabel(tm, moreTms), in(tm, a.tms, 0), in(tm, b.tms, 0), std::nullopt});
        }
        // HMs are paired by HM number because their machine numbers shift with the TM count.
        // Between a ROM with 50 TMs and one with 60, HM01 pairs machine 50 with machine 60, while
        // TM51 to TM60 have no counterpart in the first.
        const rom::MachineSet& moreHms = a.hms >= b.hms ? a : b;
        for (int hm = 0; hm < moreHms.hms; ++hm) {
            pairs.push_back({rom::MachineLabel(moreHms.tms + hm, moreHms), in(hm, a.hms, a.tms),
                             in(hm, b.hms, b.tms), hm});
        }
        return pairs;
    }

    void compareMachines()
    {
        // When neither ROM has a usable list, the note gives the first ROM's problem.
        if (!m_a.image.tmTable() || !m_b.image.tmTable()) {
            m_result.notes.push_back("the machines were not compared: " +
                                     (m_a.image.tmTable() ? m_b : m_a).image.tmProblem());
            return;
        }
        if (m_a.machines != m_b.machines) {
            auto machines = [](const rom::MachineSet& set) {
                return rom::MachineLabel(0, set) + ".." + rom::MachineLabel(set.tms - 1, set) +
                       " with " + rom::MachineLabel(set.tms, set) + ".." +
                       rom::MachineLabel(set.count() - 1, set);
            };
            m_result.notes.push_back(
                "the ROMs have different machines (" + machines(m_a.machines) + ", and " +
                machines(m_b.machines) +
                "): they are compared by their labels, a machine one ROM lacks shown as absent");
        }
        const bool same = samePlace(m_a.image.tmTable(), m_b.image.tmTable());
        // An HM's move is repeated in the HM move list, which changes with it.
        const auto& listA = m_a.image.located().hmMoveList().place;
        const auto& listB = m_b.image.located().hmMoveList().place;
        const bool sameList = listA && listB && listA->offset == listB->offset;
        for (const MachinePair& pair : machinePairs()) {
            MachineDifference difference{pair.label, {}, {}, !pair.before, !pair.after};
            if (pair.before) {
                difference.before = machineMove(m_a, *pair.before);
            }
            if (pair.after) {
                difference.after = machineMove(m_b, *pair.after);
            }
            // An absent machine and an unreadable one both have no move, so the absent flags are
            // compared as well; otherwise a machine missing from one ROM and unreadable in the
            // other would go unreported.
            if (difference.before == difference.after &&
                difference.absentBefore == difference.absentAfter) {
                continue;
            }
            m_result.machines.push_back(std::move(difference));
            // The same entry of the same list: its bytes are this line.
            if (same && pair.before && pair.before == pair.after) {
                explain(m_b.image.tmTable()->offset + 2 * *pair.after, 2);
            }
            // This list is indexed by HM number, not by machine number, so it can be matched even
            // when the TM counts differ.
            if (sameList && pair.hm && pair.before && pair.after) {
                explain(listB->offset + 2 * *pair.hm, 2);
            }
        }
    }

    // The machine a bit of a mask stands for in both ROMs, or the bit by its number.
    std::string bitLabel(int bit) const
    {
        const rom::MachineSet& a = m_a.machines;
        const rom::MachineSet& b = m_b.machines;
        // A label is used only if it is true of both ROMs. If bit 50 is HM01 in one and TM51 in
        // the other, the text is "bit 50".
        if (a.hasBit(bit) && b.hasBit(bit) &&
            rom::MachineLabel(bit, a) == rom::MachineLabel(bit, b)) {
            return rom::MachineLabel(bit, b);
        }
        return "bit " + std::to_string(bit);
    }

    void compareCompatibility()
    {
        const auto& a = m_a.tables.compatibility();
        const auto& b = m_b.tables.compatibility();
        if (!a || !b) {
            m_result.notes.push_back("the compatibility was not compared: " +
                                     (a ? m_b : m_a).tables.compatibilityProblem());
            return;
        }
        const bool same = samePlace(m_a.image.located().compatibility().place,
                                    m_b.image.located().compatibility().place);
        // Masks past the shorter table have nothing to be compared with; noteCounts tells the user
        // which species were covered.
        const int count = std::min(a->speciesCount(), b->speciesCount());
        noteCounts("compatibility table", a->speciesCount(), b->speciesCount(), "species", 0);
        for (int species = 0; species < count; ++species) {
            const rom::LearnMask before = a->mask(species);
            const rom::LearnMask after = b->mask(species);
            if (before == after) {
                continue;
            }
            CompatibilityDifference difference{species, m_b.tables.speciesLabel(species), {}, {}};
            for (int bit = 0; bit < rom::kMaskBits; ++bit) {
                // With a mask of binary 0101 before and 0110 after, bit 0 is forgotten, bit 1 is
                // learned and bit 2, set in both, is not mentioned.
                const bool had = (before >> bit) & 1;
                const bool has = (after >> bit) & 1;
                if (has && !had) {
                    difference.learns.push_back(bitLabel(bit));
                } else if (had && !has) {
                    difference.forgets.push_back(bitLabel(bit));
                }
            }
            m_result.compatibility.push_back(std::move(difference));
            if (same) {
                // The whole record is marked, as the learned and forgotten lists together cover
                // each bit that changed in the mask.
                explain(m_b.image.located().compatibility().place->offset +
                            std::int64_t(species) * rom::kCompatibilityRecordBytes,
                        rom::kCompatibilityRecordBytes);
            }
        }
    }

    // What is compared of two tables of different lengths: the records both have.
    void noteCounts(const std::string& table, std::size_t before, std::size_t after,
                    const std::string& records, int first)
    {
        if (before == after) {
            return;
        }
        // With 412 and 440 species counted from 0, the note says 0..411 were compared; with 354
        // and 400 moves counted from 1, it says 1..354.
        const std::size_t both = std::min(before, after);
        m_result.notes.push_back("the first ROM's " + table + " has " + std::to_string(before) +
                                 " " + records + " and the second's " + std::to_string(after) +
                                 ": only " + records + " " + std::to_string(first) + ".." +
                                 std::to_string(first + std::int64_t(both) - 1) +
                                 ", which both have, were compared");
    }

    // Renamed moves and species; a record whose bytes differ but whose name reads the same is
    // left to the byte stretches.
    void compareNames()
    {
        const rom::LocatedTables& a = m_a.image.located();
        const rom::LocatedTables& b = m_b.image.located();
        const bool sameMoves = samePlace(a.moveNames().place, b.moveNames().place);
        noteCounts("move-name table", m_a.moveNames.size(), m_b.moveNames.size(), "moves", 1);
        for (std::size_t k = 0; k < std::min(m_a.moveNames.size(), m_b.moveNames.size()); ++k) {
            if (m_a.moveNames[k] != m_b.moveNames[k]) {
                m_result.moves.push_back({int(k + 1), m_a.moveNames[k], m_b.moveNames[k]});
                if (sameMoves) {
                    const rom::TablePlace& place = *b.moveNames().place;
                    // The name list leaves out record 0 of the table, so index 57 is move 58 and
                    // its bytes are record 58. Species names below start at record 0 and need no
                    // such shift.
                    explain(place.offset + std::int64_t(k + 1) * place.recordBytes,
                            place.recordBytes);
                }
            }
        }
        const std::vector<std::string>& speciesA = m_a.tables.speciesNames();
        const std::vector<std::string>& speciesB = m_b.tables.speciesNames();
        // The move names have been compared by now, so leaving here gives up the species names
        // only.
        if (speciesA.empty() || speciesB.empty()) {
            m_result.notes.push_back("the species names were not compared: " +
                                     (speciesA.empty() ? m_a : m_b).tables.speciesNamesProblem());
            return;
        }
        const bool sameSpecies = samePlace(a.speciesNames().place, b.speciesNames().place);
        noteCounts("species-name table", speciesA.size(), speciesB.size(), "species", 0);
        for (std::size_t k = 0; k < std::min(speciesA.size(), speciesB.size()); ++k) {
            if (speciesA[k] != speciesB[k]) {
                m_result.species.push_back({int(k), speciesA[k], speciesB[k]});
                if (sameSpecies) {
                    const rom::TablePlace& place = *b.speciesNames().place;
                    explain(place.offset + std::int64_t(k) * place.recordBytes, place.recordBytes);
                }
            }
        }
    }

    // The value of the aligned word at offset of bytes, when it lies wholly inside.
    static std::optional<std::uint32_t> word(const std::vector<std::uint8_t>& bytes,
                                             std::int64_t offset)
    {
        // The sign is tested before the cast, which would turn a negative offset into a huge one.
        if (offset < 0 || std::size_t(offset) + 4 > bytes.size()) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        // Words are little-endian, so the highest byte is taken first: the bytes 34 12 00 08 give
        // 0x08001234.
        for (int k = 3; k >= 0; --k) {
            value = value << 8 | bytes[std::size_t(offset + k)];
        }
        return value;
    }

    // "a pointer to the move-name table" when either ROM's aligned word there points at the
    // start of a table it keeps.
    std::optional<std::string> pointerAt(std::int64_t offset) const
    {
        // A changed pointer often differs in only some of its bytes, so the stretch may start
        // inside the word: 0x1236 is taken back to 0x1234.
        const std::int64_t aligned = offset & ~std::int64_t(3);
        for (const Region& region : m_regions) {
            for (const OpenedRom* rom : {&m_b, &m_a}) {
                // A word that does not fit in the file is empty and equals no address. Both ROMs
                // are tried because a pointer to a moved table may match only in the one that
                // keeps the table there.
                if (word(rom->bytes, aligned) == std::uint32_t(kCartridgeBase + region.begin)) {
                    return "a pointer to " + region.table + " at " + rom::HexOffset(aligned);
                }
            }
        }
        return std::nullopt;
    }

    // Where [begin, end) lies, which the caller has cut so that it is wholly inside one region,
    // one header field or neither.
    std::string where(std::int64_t begin, std::int64_t end) const
    {
        for (const HeaderField& field : kHeaderFields) {
            if (begin >= field.begin && begin < field.end) {
                return "the cartridge header's " + std::string(field.name);
            }
        }
        for (const Region& region : m_regions) {
            if (begin >= region.begin && begin < region.end) {
                const std::int64_t first = (begin - region.begin) / region.recordBytes;
                // end is exclusive, hence the - 1. With 13-byte records, bytes 13 up to 26 of a
                // table give 25 / 13 = 1, so only record 1 is named; 26 / 13 would wrongly add
                // record 2.
                const std::int64_t last = (end - 1 - region.begin) / region.recordBytes;
                std::string text = region.table;
                if (!region.whose.empty()) {
                    text += " (" + region.whose + ")";
                }
                text += ", " + region.record(first);
                if (last != first) {
                    text += " to " + region.record(last);
                }
                return text;
            }
        }
        // A longer stretch cannot lie within a single pointer, so it is not looked up.
        if (end - begin <= 4) {
            if (const std::optional<std::string> pointer = pointerAt(begin)) {
                return *pointer;
            }
        }
        std::string text = "outside any known table";
        const Region* before = nullptr;
        for (const Region& region : m_regions) {
            // Regions are sorted by their start and may overlap, so the last one passed need not
            // be the nearest; the one with the greatest end is.
            if (region.end <= begin && (before == nullptr || region.end > before->end)) {
                before = &region;
            }
        }
        if (before != nullptr) {
            text += ", " + rom::HexOffset(begin - before->end) + " bytes after " + before->table;
        } else if (begin >= 0xC0) {
            text += ", " + rom::HexOffset(begin - 0xC0) + " bytes after the cartridge header";
        }
        // The ROMs may differ in length, so begin can lie past either end. This test also guards
        // the free-space scan below, which reads the first ROM from begin and clips end to its
        // size.
        if (std::size_t(begin) >= m_a.bytes.size()) {
            text += ", past the end of the first ROM";
        } else if (std::size_t(begin) >= m_b.bytes.size()) {
            text += ", past the end of the second ROM";
        } else if (std::all_of(m_a.bytes.begin() + begin,
                               m_a.bytes.begin() + std::min<std::int64_t>(end, m_a.bytes.size()),
                               [](std::uint8_t x) { return x == 0xFF; })) {
            text += ", free space (0xFF) in the first ROM";
        }
        return text;
    }

    // Where a stretch must be cut: the edges of every region, header field and explained record.
    std::vector<std::int64_t> cuts() const
    {
        std::vector<std::int64_t> edges;
        for (const Region& region : m_regions) {
            edges.push_back(region.begin);
            edges.push_back(region.end);
        }
        for (const HeaderField& field : kHeaderFields) {
            edges.push_back(field.begin);
            edges.push_back(field.end);
        }
        // listBytes finds the next edge by binary search, which needs them in order.
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        return edges;
    }

    const Region* oneSidedRegionAt(std::int64_t offset) const
    {
        for (const Region& region : m_regions) {
            if (offset >= region.begin && offset < region.end && !region.whose.empty()) {
                return &region;
            }
        }
        return nullptr;
    }

    // A table only one ROM keeps there (one a hack moved) differs nearly everywhere from the
    // other ROM's bytes: its stretches are one line.
    void addStretch(std::int64_t begin, std::int64_t end)
    {
        const Region* region = oneSidedRegionAt(begin);
        // Successive stretches in the same one-sided table grow one entry, equal bytes between
        // them included. Stretches 0x100 to 0x104 and 0x110 to 0x112 become 18 bytes from 0x100,
        // "6 of these bytes differing". The place is worked out anew, as the entry now spans more
        // records.
        if (region != nullptr && region == m_lastRegion && !m_result.bytes.empty()) {
            ByteDifference& last = m_result.bytes.back();
            m_lastDiffering += end - begin;
            last.size = end - last.offset;
            last.where = where(last.offset, end) + ", " + std::to_string(m_lastDiffering) +
                         " of these bytes differing";
            return;
        }
        // Outside a one-sided table this is null, so the next stretch starts its own entry. The
        // count restarts along with it.
        m_lastRegion = region;
        m_lastDiffering = end - begin;
        m_result.bytes.push_back({begin, end - begin, where(begin, end)});
    }

    // The explained stretch that holds offset, or else the first after it.
    std::vector<std::pair<std::int64_t, std::int64_t>>::const_iterator
    explainedFrom(std::int64_t offset) const
    {
        // Searches by the exclusive end of each stretch. For one from 0x10 to 0x12, offset 0x11
        // finds it, while 0x12 goes on to the next.
        return std::upper_bound(m_explained.begin(), m_explained.end(), offset,
                                [](std::int64_t x, const std::pair<std::int64_t, std::int64_t>& r) {
                                    return x < r.second;
                                });
    }

    void listBytes()
    {
        // explainedFrom searches this list by halving, so it must be in order before the first
        // lookup.
        std::sort(m_explained.begin(), m_explained.end());
        const std::vector<std::int64_t> edges = cuts();
        for (const patching::ByteRange& range : patching::DifferingRanges(m_a.bytes, m_b.bytes)) {
            std::int64_t begin = std::int64_t(range.offset);
            const std::int64_t end = begin + std::int64_t(range.size);
            while (begin < end) {
                const auto next = explainedFrom(begin);
                if (next != m_explained.end() && next->first <= begin) {
                    // May land beyond end when the record is longer than the differing range,
                    // which simply ends the loop.
                    begin = next->second;
                    continue;
                }
                std::int64_t stop = end;
                // Looks for an edge strictly after begin, so stop is always greater than begin and
                // the loop moves forward.
                if (const auto edge = std::upper_bound(edges.begin(), edges.end(), begin);
                    edge != edges.end()) {
                    stop = std::min(stop, *edge);
                }
                if (next != m_explained.end()) {
                    // cuts() does not hold the explained edges, so they are applied here. A range
                    // from 0x100 to 0x110 with 0x104 to 0x106 explained is listed as 0x100 to
                    // 0x104 and 0x106 to 0x110.
                    stop = std::min(stop, next->first);
                }
                addStretch(begin, stop);
                begin = stop;
            }
        }
    }

    const OpenedRom& m_a;
    const OpenedRom& m_b;
    RomDifferences m_result;
    std::vector<Region> m_regions;
    // Half-open file offsets that hold for both ROMs, in no set order until listBytes sorts them.
    std::vector<std::pair<std::int64_t, std::int64_t>> m_explained;
    // The one-sided region of the latest entry, compared by address; null when that entry lies
    // elsewhere.
    const Region* m_lastRegion = nullptr;
    std::int64_t m_lastDiffering = 0;
};

} // namespace

RomDifferences CompareRoms(const std::filesystem::path& before, const std::filesystem::path& after,
                           const rom::OpenOptions& options)
{
    const OpenedRom a = open(before, options);
    const OpenedRom b = open(after, options);
    RomDifferences differences = Comparison(a, b).run();
    // Different games are still compared in full; the note only warns that equal numbers and
    // offsets may not mean the same thing in both.
    if (a.image.identity().gameCode != b.image.identity().gameCode) {
        differences.notes.push_back("the ROMs are of different games (" +
                                    a.image.identity().gameCode + " and " +
                                    b.image.identity().gameCode +
                                    "): their tables are compared by number, their bytes by place");
    }
    return differences;
}

} // namespace quillane_tm
