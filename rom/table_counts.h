#pragma once

// How many moves, species and machines a game has, as its own code and tables say: the species
// from the bound the routine that asks whether a species can learn a machine compares with (the
// egg's number, which follows the last species), the TMs from the routine that asks whether a
// move is an HM (it reads the list from the first HM on, past the TMs), and the moves from the
// extent of the move-name table the game's code reads. A retail version's move names keep the
// length its facts give. A hack built with longer tables in the same record formats is so read
// and written at its full length.

#include "rom/code_locator.h"
#include "rom/file_access.h"
#include "rom/table_rules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rom {

struct GameCounts {
    std::optional<int> moves;
    std::optional<int> species;
    std::optional<int> tms;
    // Where each came from, in words: "1206 species: the bound of CanMonLearnTMHM at 0x6D7C0".
    std::vector<std::string> sources;
};

// The counts the routines found (code) and the move-name table they read say; a count they do
// not say is nullopt. Reads only the routines' first bytes and the move names' records.
GameCounts CountsFromGame(const FileHandle& file, std::int64_t size, const CodeFindings& code,
                          const TableContext& context);

// The number of names from record 1 on of a name table at offset (record 0 the placeholder): the
// records that hold game text ended within the record, up to the first that does not.
int NameExtent(const FileHandle& file, std::int64_t size, std::int64_t offset,
               std::int32_t recordBytes, Charset charset);

// A profile that gives a table's place without its count was written for the retail lengths:
// where the game's code counts other lengths (a hack base's longer tables), the places of the
// tables that are longer there are no evidence (whatever lies at a retail place of a longer
// table would be read at the longer length), so they are taken out of values, each with a note
// naming the profile, its line and the count the game's code gives.
void PassOverPlacesOfOtherCounts(ProfileValues& values, const TableCounts& counts,
                                 std::vector<std::string>& notes);

} // namespace rom
