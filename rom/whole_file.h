#pragma once

// The whole ROM file for the passes that look at every byte (the search of the game's code, the
// scan for the tables' shapes, the search for what a table holds): mapped where the system allows
// (the page cache read in place, with no copy), read into memory otherwise, and only when first
// asked for, so that every pass of one open shares it. The passes split a large file into parts
// looked at side by side.

#include "rom/file_access.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace rom {

// A word of the file that is a GBA address inside it: the place it leads to, and where it is.
struct AddressWord {
    std::uint32_t target;
    std::uint32_t at;
};

// What one pass over the file notes for the looks made after it, part by part (PartsFor), each
// in the order they stand: the aligned words that are GBA addresses inside the file (a scan for
// a table's shape follows them), and the even places where a run of 0xFFFF halfwords begins (a
// list of halfwords that ends with that mark ends at one of them).
struct Landmarks {
    std::vector<std::vector<AddressWord>> addresses;
    std::vector<std::vector<std::uint32_t>> endMarks;

    explicit Landmarks(std::size_t parts) : addresses(parts), endMarks(parts) {}
};

// What one look at a stretch of the file notes, each after what was noted before; a null list is
// not looked for.
struct StretchNotes {
    std::vector<AddressWord>* addresses = nullptr;
    std::vector<std::uint32_t>* endMarks = nullptr;
    // The odd offsets whose byte is one of oddBytes (at most four): the opcodes of the Thumb
    // instructions a search of the game's code anchors on.
    std::span<const std::uint8_t> oddBytes;
    std::vector<std::uint32_t>* odd = nullptr;
};

// The comparisons a look makes at once: the widest the processor has, unless a test asks for
// the narrower ones every x86-64 processor has, or for one place at a time.
enum class Comparisons { Widest, Sse2, OneByOne };

// Looks at [from, to) of file, from a multiple of 4, in one loop over its bytes.
void NoteStretch(std::span<const std::uint8_t> file, std::size_t from, std::size_t to,
                 const StretchNotes& notes, Comparisons comparisons = Comparisons::Widest);

// Notes the landmarks of [from, to) of file, from a multiple of 4, after those noted before.
inline void NoteLandmarks(std::span<const std::uint8_t> file, std::size_t from, std::size_t to,
                          std::vector<AddressWord>& addresses, std::vector<std::uint32_t>& endMarks)
{
    NoteStretch(file, from, to, {&addresses, &endMarks, {}, nullptr});
}

class WholeFile {
public:
    WholeFile(const FileHandle& file, std::int64_t size);
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile();

    // The file's bytes; nullopt when it cannot be read whole.
    std::optional<std::span<const std::uint8_t>> bytes();

    // The landmarks of the whole file, once a pass has noted them all; null before.
    const Landmarks* landmarks() const { return m_landmarks.get(); }
    void keepLandmarks(Landmarks landmarks)
    {
        m_landmarks = std::make_unique<Landmarks>(std::move(landmarks));
    }

private:
    const FileHandle& m_file;
    std::size_t m_size;
    bool m_tried = false;
    const std::uint8_t* m_mapped = nullptr;
    std::unique_ptr<std::uint8_t[]> m_copy;
    std::unique_ptr<Landmarks> m_landmarks;
};

// How many parts a pass over bytes is made in: a thread is worth its start for a few MiB, and more
// than a few do not help a pass this short.
std::size_t PartsFor(std::size_t bytes);

// Runs look(part, from, to) for each part of [0, size), side by side, the parts' bounds multiples
// of align (a power of two); part 0 runs on the calling thread. Returns when all are done.
template <class Look>
void InParts(std::size_t size, std::size_t align, Look&& look)
{
    const std::size_t parts = PartsFor(size);
    const std::size_t step = (size / parts + align - 1) & ~(align - 1);
    std::vector<std::thread> threads;
    for (std::size_t part = 1; part < parts; ++part) {
        const std::size_t from = std::min(size, part * step);
        const std::size_t to = part + 1 == parts ? size : std::min(size, from + step);
        threads.emplace_back([&look, part, from, to] { look(part, from, to); });
    }
    look(std::size_t(0), std::size_t(0), parts == 1 ? size : std::min(size, step));
    for (std::thread& thread : threads) {
        thread.join();
    }
}

} // namespace rom
