#pragma once

// Finding the game's routines by their byte signatures: every signature in one pass over the
// file. Each signature is anchored on one of its halfwords (a Thumb instruction, at an even
// offset) whose high byte, the opcode, belongs to a small set (push with lr, bx, ...); the pass
// looks for those bytes 64 at a time, in the same loop as for the landmarks a scan of the tables'
// shapes needs (rom/whole_file.h), lets only the halfwords some signature anchors on through a
// bitmap, and compares the survivors' signatures whole, masked.

#include "rom/whole_file.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace rom {

// A signature as bytes and a mask (0xFF where the byte must match, 0 where any byte will do).
struct BytePattern {
    std::array<std::uint8_t, 32> bytes{};
    std::array<std::uint8_t, 32> mask{};
    std::uint8_t length = 0;

    // From pairs of hexadecimal digits, "??" for any byte; at most 32 bytes. An empty pattern for
    // text that is not one.
    static BytePattern Parse(std::string_view text);
    bool matches(const std::uint8_t* at) const;
};

struct RoutineMatch {
    std::uint32_t pattern = 0;
    std::int64_t offset = 0;

    bool operator==(const RoutineMatch&) const = default;
};

class RoutineSearch {
public:
    // Patterns without a whole halfword to anchor on at an even offset are never found.
    explicit RoutineSearch(std::vector<BytePattern> patterns);
    ~RoutineSearch();
    RoutineSearch(const RoutineSearch&) = delete;
    RoutineSearch& operator=(const RoutineSearch&) = delete;

    // Every place, at an even offset, where a pattern matches, ordered by offset and pattern.
    // landmarks, when given (with PartsFor(file.size()) parts), gets the file's landmarks, noted
    // in the same loop over its bytes.
    std::vector<RoutineMatch> find(std::span<const std::uint8_t> file,
                                   Landmarks* landmarks = nullptr) const;

    const BytePattern& pattern(std::uint32_t index) const { return m_patterns[index]; }
    std::size_t size() const { return m_patterns.size(); }

private:
    struct Index;
    void scan(std::span<const std::uint8_t> file, std::size_t from, std::size_t to,
              std::vector<RoutineMatch>& out, std::vector<AddressWord>* addresses,
              std::vector<std::uint32_t>* endMarks) const;

    std::vector<BytePattern> m_patterns;
    std::unique_ptr<Index> m_index;
};

} // namespace rom
