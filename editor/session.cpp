#include "editor/session.h"

#include "rom/profile_warnings.h"

namespace editor {

void Session::open(const std::filesystem::path& path, const rom::OpenOptions& options)
{
    close();
    try {
        m_rom = rom::RomImage::Open(path, options);
    } catch (const rom::FormatNotKnownError& error) {
        m_unknownFormat = error;
        m_unknownPath = path;
        throw;
    }
    // The open reads no more than the machines' moves, to mark what changes; the learner tables
    // are read when a window first needs them.
    m_movesAtOpen = rom::MachineMoves(*m_rom);
}

void Session::close()
{
    m_rom.reset();
    m_unknownFormat.reset();
    m_unknownPath.clear();
    m_tables.reset();
    m_problem.clear();
    m_tablesFailed = false;
    m_movesAtOpen.clear();
    m_tutors.reset();
    m_tutorMovesAtOpen.clear();
}

rom::TutorTables* Session::tutorTables()
{
    if (!m_rom) {
        return nullptr;
    }
    if (!m_tutors) {
        // Reading throws only when the file cannot be read; that is a problem of the tutors too.
        try {
            m_tutors = rom::TutorTables::Read(*m_rom, int(m_rom->moveNameList().size()));
        } catch (const std::exception& error) {
            m_tutors = rom::TutorTables::Unusable(error.what());
        }
        m_tutorMovesAtOpen = m_tutors->moves();
    }
    return &*m_tutors;
}

std::string Session::changedOnDisk()
{
    return m_rom ? m_rom->recheckIdentity() : std::string();
}

rom::LearnerTables* Session::learnerTables()
{
    if (!m_rom) {
        m_problem = "no ROM is open";
        return nullptr;
    }
    if (!m_tables && !m_tablesFailed) {
        // Read once, from the ROM that was opened: a file changed since is not read, and may be
        // tried again once it is opened again.
        if (std::string changed = m_rom->recheckIdentity(); !changed.empty()) {
            m_problem = std::move(changed);
            return nullptr;
        }
        try {
            // The All TMs window shows the battle moves' type and power, which may wait for a
            // scan of the file.
            m_rom->locateDeferredTables();
            m_tables = rom::LearnerTables::Read(*m_rom);
        } catch (const std::exception& error) {
            m_problem = error.what();
            m_tablesFailed = true;
        }
    }
    return m_tables ? &*m_tables : nullptr;
}

std::string Session::machineMoveName(int machine) const
{
    if (!m_rom) {
        return {};
    }
    try {
        const std::uint16_t move = m_rom->machineMove(machine);
        const std::vector<std::string> names = m_rom->moveNameList();
        return move >= 1 && move <= names.size() ? names[move - 1] : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<std::string> Session::tableReport()
{
    if (m_unknownFormat) {
        const rom::LocatedTables& located = m_unknownFormat->located();
        std::vector<std::string> lines = {
            m_unknownPath.string() + ": " + located.game->describe() + ", \"" +
                m_unknownFormat->title() + "\"",
            "format: not one the program knows; open for reading only, nothing is written",
            "  note: " + std::string(m_unknownFormat->what())};
        for (const std::string& line : located.report()) {
            lines.push_back(line);
        }
        return lines;
    }
    if (!m_rom) {
        return {};
    }
    if (std::string changed = m_rom->recheckIdentity(); !changed.empty()) {
        return {std::move(changed)};
    }
    // The report shows every table, the battle moves too: their scan is made now if the open
    // left it.
    m_rom->locateDeferredTables();
    const std::string& code = m_rom->identity().gameCode;
    std::vector<std::string> lines = {
        m_rom->path().string() + ": " +
            (m_rom->game() ? m_rom->game()->describe()
                           : "game code " + code + ", none of the five games"),
        "profile: " + (m_rom->profile().empty() ? std::string("none") : m_rom->profile().string())};
    for (const std::string& note : rom::ProfileNotes(m_rom->located())) {
        lines.push_back("  note: " + note);
    }
    for (const std::string& line : m_rom->located().report()) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace editor
