#include "rom/demo/demo_routines.h"

#include "rom/code_reader.h"
#include "rom/gen3.h"

#include <algorithm>
#include <map>
#include <set>

namespace rom::demo {
namespace {

// Literals the made code loads that are not the table: a RAM address, or the cartridge's first
// byte where the rule counts ROM addresses before the table's.
constexpr std::uint32_t kRamLiteral = 0x03000000;
constexpr std::uint32_t kRomLiteral = 0x08000000;
// The farthest an `ldr Rd,[pc,#imm8]` reaches past its word-aligned pc + 4.
constexpr std::int64_t kLdrReach = 1020;

struct Span {
    std::int64_t begin;
    std::int64_t end;
};

bool overlaps(const std::vector<Span>& spans, Span span)
{
    return std::any_of(spans.begin(), spans.end(),
                       [&](const Span& s) { return s.begin < span.end && span.begin < s.end; });
}

void putWord(std::vector<std::uint8_t>& image, std::int64_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        image[std::size_t(at + i)] = std::uint8_t(value >> (8 * i));
    }
}

void putHalf(std::vector<std::uint8_t>& image, std::int64_t at, std::uint16_t value)
{
    image[std::size_t(at)] = std::uint8_t(value);
    image[std::size_t(at + 1)] = std::uint8_t(value >> 8);
}

bool isLdr(std::uint16_t half)
{
    return (half >> 11) == 0x09;
}

// Makes one routine from match to its literal; returns the bytes it took, or nullopt (with the
// image unchanged) when the rule cannot be met there.
// One table a routine reads: its rule, where its literal lies, and the table's address.
struct Goal {
    LiteralRule rule;
    std::int64_t literal;
    std::uint32_t address;
};

// Makes one routine from match on, whose rules lead each to its literal (a routine may read
// several tables); returns the bytes it took, or nullopt (with the image unchanged) when the rules
// cannot be met there.
class RoutineMaker {
public:
    RoutineMaker(std::vector<std::uint8_t>& image,
                 const std::map<std::int64_t, std::uint32_t>& fixed)
        : m_image(image), m_fixed(fixed)
    {
    }

    std::optional<Span> make(const BytePattern& pattern, std::int64_t match,
                             std::vector<Goal> goals)
    {
        const std::int64_t size = std::int64_t(m_image.size());
        m_words.clear();
        m_code.clear();
        std::int64_t last = 0;
        for (const Goal& goal : goals) {
            if (match < 0 || goal.literal + 4 > size || goal.literal < match + pattern.length ||
                goal.literal - match > kRoutineReach - 4) {
                return std::nullopt;
            }
            m_words[goal.literal] = goal.address;
            last = std::max(last, goal.literal);
        }
        // The rules are met in the order of their literals; a fixed word needs no code.
        std::sort(goals.begin(), goals.end(),
                  [](const Goal& a, const Goal& b) { return a.literal < b.literal; });
        // Two signatures of one routine (a strict one and one a hack leaves matching) read the
        // same literal: the first one's rule makes it.
        goals.erase(
            std::unique(goals.begin(), goals.end(),
                        [](const Goal& a, const Goal& b) { return a.literal == b.literal; }),
            goals.end());
        std::erase_if(goals, [](const Goal& goal) {
            return goal.rule.ldrNumber == 0 && goal.rule.romLiteralNumber == 0;
        });
        // The signature. Where versions differ (call targets mostly), a call's halfwords: high
        // bytes 0xF0 then 0xF8, never an ldr's; low bytes that differ from routine to routine,
        // so that no other routine's signature takes this one for its own. An ldr whose offset
        // is masked is pointed at a word of its own below.
        for (std::size_t i = 0; i < pattern.length; ++i) {
            const std::int64_t at = match + std::int64_t(i);
            if (pattern.mask[i] != 0) {
                m_code[at] = pattern.bytes[i];
            } else if (i % 2 == 1) {
                const bool secondHalf =
                    i >= 3 && pattern.mask[i - 2] == 0 && (m_code[at - 2] & 0xF8) == 0xF0;
                m_code[at] = secondHalf ? 0xF8 : 0xF0;
            } else {
                m_code[at] = std::uint8_t((match >> 1) * 7 + std::int64_t(i) * 37);
            }
        }
        std::size_t next = 0;
        if (goals.empty()) {
            return commit(match, last);
        }
        std::set<std::int64_t> pool;
        int ldrs = 0;
        int roms = 0;
        // Whether the next instruction that loads a literal must be the next goal's.
        auto due = [&] {
            const LiteralRule& rule = goals[next].rule;
            return (rule.ldrNumber == 0 || ldrs == rule.ldrNumber - 1) &&
                   (rule.romLiteralNumber == 0 || roms == rule.romLiteralNumber - 1);
        };
        auto load = [&](std::int64_t at) {
            pool.insert(at);
            pool.insert(at + 2);
            ++ldrs;
            std::uint32_t value = 0;
            if (const std::optional<std::uint32_t> known = wordAt(at)) {
                value = *known;
            } else {
                const int wantRoms = goals[next].rule.romLiteralNumber;
                value = wantRoms != 0 && roms < wantRoms - 1 ? kRomLiteral : kRamLiteral;
                m_words[at] = value;
            }
            roms += IsRomAddress(value);
        };
        // The next goal's literal loaded: true when that was the last goal.
        auto reached = [&] {
            load(goals[next].literal);
            return ++next == goals.size();
        };
        const std::int64_t signatureEnd = match + pattern.length;
        for (std::int64_t pc = match; pc < last; pc += 2) {
            if (pool.count(pc) != 0) {
                continue;
            }
            const std::int64_t literal = goals[next].literal;
            if (pc >= literal) {
                // The walk would run into a table's literal before its rule loaded it.
                return std::nullopt;
            }
            const std::int64_t base = (pc + 4) & ~std::int64_t(3);
            const bool reaches = literal >= base && literal - base <= kLdrReach;
            const LiteralRule& rule = goals[next].rule;
            if (pc < signatureEnd) {
                const std::size_t i = std::size_t(pc - match);
                const bool maskedOffset = pattern.mask[i] == 0 && i + 1 < pattern.length &&
                                          pattern.mask[i + 1] != 0 &&
                                          isLdr(std::uint16_t(pattern.bytes[i + 1] << 8));
                if (maskedOffset) {
                    if (due() && reaches) {
                        setLdr(pc, base, literal);
                        if (reached()) {
                            return commit(match, last);
                        }
                        continue;
                    }
                    const std::optional<std::int64_t> free =
                        freeWord(base, literal, signatureEnd, pool);
                    if (!free || due()) {
                        return std::nullopt;
                    }
                    setLdr(pc, base, *free);
                    load(*free);
                    continue;
                }
                const std::uint16_t half = std::uint16_t(m_code[pc] | m_code[pc + 1] << 8);
                if (!isLdr(half)) {
                    continue;
                }
                const std::int64_t at = base + std::int64_t(half & 0xFF) * 4;
                if (at == literal || due()) {
                    // The signature's own instruction loads the table, or the rule says it must.
                    if (at != literal || !due()) {
                        return std::nullopt;
                    }
                    if (reached()) {
                        return commit(match, last);
                    }
                    continue;
                }
                load(at);
                continue;
            }
            if (m_fixed.count(pc & ~std::int64_t(3)) != 0) {
                // A word another table's pointer keeps: walked over as the game's code would be.
                if (isLdr(fixedHalf(pc))) {
                    return std::nullopt;
                }
                continue;
            }
            if (due()) {
                if (!reaches) {
                    // Too far yet for one instruction: the routine's body goes on.
                    continue;
                }
                setLdr(pc, base, literal);
                if (reached()) {
                    return commit(match, last);
                }
                continue;
            }
            if ((rule.ldrNumber != 0 && ldrs >= rule.ldrNumber - 1) ||
                (rule.romLiteralNumber != 0 && roms >= rule.romLiteralNumber)) {
                return std::nullopt;
            }
            const std::optional<std::int64_t> free = freeWord(base, literal, pc + 2, pool);
            if (!free) {
                return std::nullopt;
            }
            setLdr(pc, base, *free);
            load(*free);
        }
        return std::nullopt;
    }

private:
    std::optional<std::uint32_t> wordAt(std::int64_t at) const
    {
        if (const auto it = m_words.find(at); it != m_words.end()) {
            return it->second;
        }
        if (const auto it = m_fixed.find(at); it != m_fixed.end()) {
            return it->second;
        }
        return std::nullopt;
    }

    std::uint16_t fixedHalf(std::int64_t pc) const
    {
        const std::uint32_t word = m_fixed.at(pc & ~std::int64_t(3));
        return std::uint16_t((pc & 2) != 0 ? word >> 16 : word);
    }

    // The first word from base on, before the literal and past from, that holds nothing yet.
    std::optional<std::int64_t> freeWord(std::int64_t base, std::int64_t literal, std::int64_t from,
                                         const std::set<std::int64_t>& pool) const
    {
        for (std::int64_t at = std::max(base, (from + 3) & ~std::int64_t(3));
             at + 4 <= literal && at - base <= kLdrReach; at += 4) {
            if (pool.count(at) == 0 && !wordAt(at) && m_code.count(at) == 0 &&
                m_code.count(at + 2) == 0) {
                return at;
            }
        }
        return std::nullopt;
    }

    void setLdr(std::int64_t pc, std::int64_t base, std::int64_t at)
    {
        const std::uint16_t half = std::uint16_t(0x4800 | ((at - base) / 4));
        m_code[pc] = std::uint8_t(half);
        m_code[pc + 1] = std::uint8_t(half >> 8);
    }

    std::optional<Span> commit(std::int64_t match, std::int64_t literal)
    {
        std::int64_t end = literal + 4;
        for (const auto& [at, value] : m_words) {
            end = std::max(end, at + 4);
        }
        if (end > std::int64_t(m_image.size())) {
            return std::nullopt;
        }
        // What lies between the code and the pools is what a routine's body would be: no ldr.
        for (std::int64_t at = match; at < literal; at += 2) {
            if (m_code.count(at) == 0 && m_fixed.count(at & ~std::int64_t(3)) == 0 &&
                m_words.count(at & ~std::int64_t(3)) == 0) {
                putHalf(m_image, at, 0x0000);
            }
        }
        for (const auto& [at, byte] : m_code) {
            m_image[std::size_t(at)] = byte;
        }
        for (const auto& [at, value] : m_words) {
            putWord(m_image, at, value);
        }
        return Span{match, end};
    }

    std::vector<std::uint8_t>& m_image;
    const std::map<std::int64_t, std::uint32_t>& m_fixed;
    std::map<std::int64_t, std::uint32_t> m_words;
    std::map<std::int64_t, std::uint8_t> m_code;
};

} // namespace

DemoRoutinesLaid LayDemoRoutines(std::vector<std::uint8_t>& image, VersionId version,
                                 const DemoTableAt& tableAt)
{
    DemoRoutinesLaid laid;
    // The tables the image holds, and the words that refer to them, which no routine overwrites.
    std::vector<Span> taken;
    std::map<std::int64_t, std::uint32_t> fixed;
    for (const RetailPlace& place : RetailPlaces()) {
        if (!(place.version == version)) {
            continue;
        }
        const std::optional<std::int64_t> at = tableAt(place.table);
        if (!at) {
            continue;
        }
        taken.push_back({*at, *at + place.bytes});
        for (const std::uint32_t slot : place.slots()) {
            if (slot + 4 <= image.size()) {
                fixed[slot] = std::uint32_t(kRomAddressBase + *at);
            }
        }
    }
    for (const auto& [slot, address] : fixed) {
        putWord(image, slot, address);
    }
    const RoutineSearch& search = CodeSignatureSearch();
    // The routines by their first byte: one routine may read several tables, each with a
    // signature of its own.
    std::map<std::int64_t, std::vector<const RoutinePlace*>> routines;
    for (const RoutinePlace& place : RoutinePlaces()) {
        if (place.version == version && tableAt(CodeSignatures()[place.signature].table)) {
            routines[place.match].push_back(&place);
        }
    }
    std::set<std::uint16_t> done;
    for (const auto& [match, group] : routines) {
        BytePattern pattern;
        std::vector<Goal> goals;
        std::vector<std::uint16_t> signatures;
        std::int64_t end = match;
        bool fits = true;
        for (const RoutinePlace* place : group) {
            if (done.count(place->signature) != 0) {
                continue;
            }
            // The bytes every signature of the routine asks for.
            const BytePattern& own = search.pattern(place->signature);
            for (std::size_t i = 0; i < own.length; ++i) {
                if (own.mask[i] != 0) {
                    fits = fits && (pattern.mask[i] == 0 || pattern.bytes[i] == own.bytes[i]);
                    pattern.bytes[i] = own.bytes[i];
                    pattern.mask[i] = 0xFF;
                }
            }
            pattern.length = std::max(pattern.length, own.length);
            const CodeSignature& signature = CodeSignatures()[place->signature];
            goals.push_back({signature.rule, place->literal,
                             std::uint32_t(kRomAddressBase + *tableAt(signature.table))});
            signatures.push_back(place->signature);
            end = std::max(end, std::int64_t(place->literal) + 4);
        }
        if (goals.empty() || !fits || overlaps(taken, {match, end})) {
            continue;
        }
        // Its own literals are among the fixed words: the maker writes them, with their values.
        std::map<std::int64_t, std::uint32_t> others = fixed;
        for (const Goal& goal : goals) {
            others.erase(goal.literal);
        }
        RoutineMaker maker(image, others);
        const std::optional<Span> made = maker.make(pattern, match, goals);
        if (!made) {
            continue;
        }
        taken.push_back(*made);
        done.insert(signatures.begin(), signatures.end());
        ++laid.routines;
    }
    for (const RoutinePlace& place : RoutinePlaces()) {
        if (place.version == version && done.count(place.signature) == 0 &&
            tableAt(CodeSignatures()[place.signature].table)) {
            done.insert(place.signature);
            ++laid.refused;
        }
    }
    return laid;
}

} // namespace rom::demo
