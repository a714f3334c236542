#pragma once

// The open ROM and what the editing surfaces share of it: the ROM object, its learner tables
// and its move tutors (each read once, when a window first needs them) and the machines' moves as
// they were at open. The TM
// list window (Form1), the Learners and the All TMs editors are its views, and every window
// reaches the ROM through it.

#include "rom/learner_tables.h"
#include "rom/machine_rows.h"
#include "rom/rom_image.h"
#include "rom/tutor_tables.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace editor {

class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the ROM (rom::RomImage::Open) in place of the one open before, which is closed
    // whatever the outcome. Throws rom::RomError; for a ROM of the five games in a format the
    // program does not know, rom::FormatNotKnownError, which is kept (unknownFormat()).
    void open(const std::filesystem::path& path, const rom::OpenOptions& options);
    void close();

    // The open ROM; null when none is.
    const rom::RomImage* rom() const { return m_rom ? &*m_rom : nullptr; }
    rom::RomImage* rom() { return m_rom ? &*m_rom : nullptr; }
    // The ROM the last open refused for its format: the game its header names and what was
    // found, for the windows to show; nothing of it is read again or written. Null otherwise.
    const rom::FormatNotKnownError* unknownFormat() const
    {
        return m_unknownFormat ? &*m_unknownFormat : nullptr;
    }

    // Why the open ROM's file is no longer the ROM that was opened (RomImage::recheckIdentity);
    // empty when it still is or no ROM is open. The windows ask before they read from it.
    std::string changedOnDisk();

    // The learner tables of the open ROM, read the first time they are asked for (with the scan
    // the open left for the battle moves), once the file is shown to be still the ROM that was
    // opened; null, with the reason in learnerTablesProblem(), when no ROM is open, the file is
    // no longer that ROM, or they cannot be read.
    rom::LearnerTables* learnerTables();
    const std::string& learnerTablesProblem() const { return m_problem; }

    // The move tutors of the open ROM, found and read the first time they are asked for and kept
    // until the ROM is closed, so a window costs no search of the file; null when no ROM is open.
    // Unusable, with the reason in problem(), in a game without tutors or when a table fails.
    rom::TutorTables* tutorTables();
    // The tutors' moves as they were when they were first read, to mark what changed since.
    const std::vector<std::uint16_t>& tutorMovesAtOpen() const { return m_tutorMovesAtOpen; }

    // The machines' moves as they were when the ROM was opened, to mark what changed since.
    const std::vector<std::optional<std::uint16_t>>& machineMovesAtOpen() const
    {
        return m_movesAtOpen;
    }
    // The name of the move the machine teaches now; empty when it has none or cannot be read.
    std::string machineMoveName(int machine) const;

    // How the open ROM's tables were found, with the checks each passed and every way tried, as
    // lines for a window of their own (for a ROM refused for its format, what was found of it);
    // empty when no ROM is open. Makes the scan the open left
    // for the battle moves, if any. A file that is no longer the ROM that was opened gives the
    // one line that says so.
    std::vector<std::string> tableReport();

private:
    std::optional<rom::RomImage> m_rom;
    std::optional<rom::FormatNotKnownError> m_unknownFormat;
    std::filesystem::path m_unknownPath;
    std::optional<rom::LearnerTables> m_tables;
    std::string m_problem;
    // Whether the learner tables were tried and could not be read (the reason in m_problem).
    bool m_tablesFailed = false;
    std::vector<std::optional<std::uint16_t>> m_movesAtOpen;
    std::optional<rom::TutorTables> m_tutors;
    std::vector<std::uint16_t> m_tutorMovesAtOpen;
};

} // namespace editor
