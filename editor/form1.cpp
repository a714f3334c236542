#include "editor/form1.h"

#include "rom/machine_item_text.h"
#include "rom/numeric_text.h"
#include "rom/profile_warnings.h"
#include "rom/rom_image.h"
#include "rom/tmhm_compatibility.h"

#include <cstdio>

namespace editor {
namespace {

using editor::EditorList;
using editor::MessageIcon;

constexpr std::string_view kCaption = "Quillane Professional";
constexpr std::string_view kMessageTitle = "Quillane Pro";
constexpr std::string_view kRomFilter = "GBA ROM (*.gba)|*.gba|All files (*)|*";
constexpr std::string_view kOpenTitle = "Open a Pokemon Advance ROM...";
constexpr std::string_view kLoadFailure =
    "An Error occured while trying to load your ROM, please try a Cleaner ROM.";
constexpr std::string_view kSaveFailure =
    "An Error occured while trying to save you TM Data, sorry for any inconvinence.";
constexpr std::string_view kSaveSuccess = "Your TM Data was saved successfully.";
constexpr std::string_view kReadOnly =
    "This ROM is open for reading only, so nothing can be saved to it.";
constexpr std::string_view kReadOnlyCaption = " (read only)";
constexpr int kPlaceholderCount = 44;

std::string tmLabel(int t)
{
    char label[16];
    std::snprintf(label, sizeof label, "TM%02d", t + 1);
    return label;
}

} // namespace

void Form1::listTms(int count)
{
    // The list is filled again only when the count changes, so that a selection of the same
    // TMs is not lost to a refill.
    if (m_view.listItemCount(EditorList::List1) == count) {
        return;
    }
    m_view.clearList(EditorList::List1);
    for (int t = 0; t < count; ++t) {
        m_view.appendListItem(EditorList::List1, tmLabel(t));
    }
}

Form1::Form1(editor::EditorView& view, Session& session) : m_view(view), m_session(session)
{
}

void Form1::showStartState()
{
    m_view.clearList(EditorList::List1);
    listTms(rom::kTmMachines);
    m_view.setListEnabled(EditorList::List1, false);
    m_view.clearList(EditorList::List2);
    for (int i = 0; i < kPlaceholderCount; ++i) {
        m_view.appendListItem(EditorList::List2, "N/A");
    }
    m_view.setListEnabled(EditorList::List2, false);
    m_view.setSaveEnabled(false);
    m_view.setCaption(kCaption);
}

bool Form1::cmdOpen_Click()
{
    std::filesystem::path chosen;
    try {
        chosen = m_view.showOpenDialog(kRomFilter, kOpenTitle);
    } catch (const std::exception& failure) {
        showFailure(kLoadFailure, reasonFor(failure));
        return false;
    } catch (...) {
        showFailure(kLoadFailure, "an unexpected failure");
        return false;
    }
    // A cancelled dialog changes nothing: the ROM open before stays open, as the user left it.
    if (chosen.empty()) {
        return false;
    }
    return openRom(chosen);
}

bool Form1::openRom(const std::filesystem::path& path)
{
    // A move chosen but not saved is the user's work: it is saved, dropped or kept (the ROM
    // before stays open) as the user answers, as going to another TM does.
    if (!path.empty() && !settleChosenMove("opening " + path.filename().string(),
                                           m_view.selectedListItem(EditorList::List2))) {
        return false;
    }
    return loadRom(path);
}

bool Form1::loadRom(const std::filesystem::path& path)
{
    try {
        forgetRom();
        m_view.selectListItem(EditorList::List1, -1);
        m_view.setSaveEnabled(false);
        m_romPath = path;
        if (m_romPath.empty()) {
            m_view.clearList(EditorList::List2);
            m_view.setCaption(kCaption);
            return false;
        }
        m_view.setListEnabled(EditorList::List1, true);
        openChosen();
        // Every TM the game's code counts: TM01..TM100 in a hack base with 100.
        listTms(m_session.rom()->machineSet().tms);
        cmdAdd_Click();
        const std::string readOnly = m_session.rom()->readOnlyReason();
        m_view.setCaption(std::string(kCaption) + " - " + m_gameCode +
                          (readOnly.empty() ? "" : std::string(kReadOnlyCaption)));
        showProfileNote();
        if (!readOnly.empty()) {
            m_view.showMessage({std::string(kReadOnly), std::string(kMessageTitle),
                                MessageIcon::Information, readOnly});
        }
        return true;
    } catch (const rom::FormatNotKnownError& error) {
        showUnknownFormat(error);
        return true;
    } catch (const std::exception& failure) {
        showFailedOpen(reasonFor(failure));
    } catch (...) {
        showFailedOpen("an unexpected failure");
    }
    return false;
}

void Form1::showUnknownFormat(const rom::FormatNotKnownError& error)
{
    // One of the five games by its header, its tables in a format of its own: it is named and
    // shown open for reading only, with what was found, and nothing of it is listed or written.
    const rom::LocatedTables& located = error.located();
    m_gameCode = located.game->gameCode;
    m_view.clearList(EditorList::List2);
    m_view.setSaveEnabled(false);
    m_view.setCaption(std::string(kCaption) + " - " + m_gameCode + std::string(kReadOnlyCaption));
    m_view.showMessage({m_gameCode + " \"" + error.title() + "\" (" + located.game->describe() +
                            ") keeps its tables in a format the program does not know: it is "
                            "open for reading only, nothing is listed and nothing is written. "
                            "ROM > Tables shows what was found.",
                        std::string(kMessageTitle), MessageIcon::Information, error.what()});
}

void Form1::showFailedOpen(const std::string& reason)
{
    // Nothing of a ROM that did not open may be shown or used: the names and caption of the one
    // before would describe another game, and a save would write into unrelated data.
    forgetRom();
    m_view.clearList(EditorList::List2);
    m_view.setSaveEnabled(false);
    m_view.setCaption(kCaption);
    showFailure(kLoadFailure, reason);
}

void Form1::showProfileNote()
{
    // A profile passed over or overruled is said where it asks nothing of the user: the first
    // in the status area, every one in ROM > Tables.
    const std::vector<std::string> warnings = rom::ProfileWarnings(m_session.rom()->located());
    if (warnings.empty()) {
        return;
    }
    const std::size_t more = warnings.size() - 1;
    m_view.showNote("Profile: " + warnings.front() +
                    (more == 0 ? std::string(" (see ROM > Tables)")
                               : " (and " + std::to_string(more) + " more in ROM > Tables)"));
    m_noteShown = true;
}

void Form1::forgetRom()
{
    // The TMs of a game that is no longer open are not offered.
    listTms(rom::kTmMachines);
    if (m_noteShown) {
        m_view.showNote({});
        m_noteShown = false;
    }
    m_shownTm = -1;
    m_shownMove = -1;
    m_session.close();
    m_gameCode.clear();
    m_profile.clear();
    m_moveNames.clear();
}

void Form1::openChosen()
{
    try {
        m_session.open(m_romPath,
                       {m_view.applicationFolder() / "Data", m_view.userProfileFolder()});
    } catch (...) {
        m_fields.txtStart.clear();
        m_fields.txtDataOffset.clear();
        throw;
    }
    const rom::RomImage& rom = *m_session.rom();
    m_gameCode = rom.identity().gameCode;
    m_profile = rom.profile();
    // The working fields are the window's text form of the tables found: a place a profile gave
    // goes into its field as the profile writes it; a place the game's pointers or a scan found,
    // as a decimal number; the record length and the last record listed as the table found has
    // them. The ROM object reads and writes only the places it verified.
    const rom::ProfileValues& values = rom.profileValues();
    const rom::TablePlace& names = rom.moveNames();
    m_fields.txtStart = names.source() == rom::PlaceSource::Profile
                            ? values.nameOffsetText
                            : std::to_string(names.usedBegin());
    if (rom::LeadingNumber(m_fields.txtLength) != names.recordBytes) {
        m_fields.txtLength = std::to_string(names.recordBytes);
    }
    // Records 0..txtNumber are listed, record k naming move k + 1.
    const std::int32_t lastRecord = names.usedRecords() - 1;
    if (rom::LeadingNumber(m_fields.txtNumber) != lastRecord) {
        m_fields.txtNumber = std::to_string(lastRecord);
    }
    const std::optional<rom::TablePlace>& tm = rom.tmTable();
    m_fields.txtDataOffset = !tm ? values.tmOffsetText
                             : tm->source() == rom::PlaceSource::Profile
                                 ? values.tmOffsetText
                                 : std::to_string(tm->offset);
}

void Form1::cmdAdd_Click()
{
    m_view.clearList(EditorList::List2);
    m_moveNames.clear();
    if (m_session.rom() == nullptr) {
        throw rom::RomError("no ROM is open");
    }
    if (m_fields.LastRecord() < 0) {
        return;
    }
    std::vector<std::string> names;
    m_session.rom()->readMoveNames(m_fields.MoveNameTable(),
                                   [&](std::string name) { names.push_back(std::move(name)); });
    for (const std::string& name : names) {
        m_view.appendListItem(EditorList::List2, name);
    }
    m_moveNames = std::move(names);
}

bool Form1::confirmRomOnDisk()
{
    const std::string changed = m_session.changedOnDisk();
    if (changed.empty()) {
        return true;
    }
    const std::filesystem::path path = m_romPath;
    if (m_view.askQuestion({changed + ".\n\nOpen it again, to show and edit what it holds now? "
                                      "No closes it.",
                            std::string(kMessageTitle),
                            MessageIcon::Information,
                            {}})) {
        loadRom(path);
    } else {
        forgetRom();
        m_romPath.clear();
        showStartState();
    }
    return false;
}

void Form1::List1_Click()
{
    if (!confirmRomOnDisk()) {
        return;
    }
    const int tm = selected(EditorList::List1);
    if (!settleChosenMove(tm)) {
        return;
    }
    // A ROM open for reading only shows its moves, but offers nothing that would edit them.
    if (tm != -1 && m_session.rom() != nullptr && !readOnly()) {
        m_view.setListEnabled(EditorList::List2, true);
        m_view.setSaveEnabled(true);
    }
    const std::optional<std::int32_t> value = readTmValue();
    // A value without a position in the list (0, above the listed moves, or 0x8000 and more,
    // which reads as negative) shows no move.
    const int count = m_view.listItemCount(EditorList::List2);
    const bool listed = value && *value >= 1 && *value <= count;
    m_view.selectListItem(EditorList::List2, listed ? int(*value - 1) : -1);
    m_shownTm = tm;
    m_shownMove = listed ? int(*value - 1) : -1;
}

bool Form1::settleChosenMove(int tm)
{
    if (tm == m_shownTm ||
        settleChosenMove("going to " + tmLabel(tm), selected(EditorList::List2))) {
        return true;
    }
    // Cancelled, or the save failed (and said why): the TM stays shown with the move chosen.
    m_view.selectListItem(EditorList::List1, m_shownTm);
    return false;
}

bool Form1::settleChosenMove(const std::string& goingTo, int chosen)
{
    if (m_shownTm < 0 || m_session.rom() == nullptr || readOnly()) {
        return true;
    }
    if (chosen < 0 || chosen == m_shownMove) {
        return true;
    }
    const UnsavedChoice choice =
        m_view.askUnsaved({tmLabel(m_shownTm) + " is to teach " + moveLabel(unsigned(chosen + 1)) +
                               ", which is not saved. Save it before " + goingTo + "?",
                           std::string(kMessageTitle),
                           MessageIcon::Information,
                           {}});
    return choice == UnsavedChoice::Discard ||
           (choice == UnsavedChoice::Save && saveMove(std::int16_t(m_shownTm), chosen));
}

std::optional<std::int32_t> Form1::readTmValue() const
{
    if (m_session.rom() == nullptr) {
        return std::nullopt;
    }
    try {
        const std::optional<int> entry =
            m_session.rom()->machineAt(m_fields.TmEntryOffset(selected(EditorList::List1), 0));
        if (!entry) {
            return std::nullopt;
        }
        return std::int16_t(m_session.rom()->machineMove(*entry));
    } catch (const std::exception&) {
        // No entry to read (txtDataOffset holds no number, the ROM has no usable TM table, or
        // the entry cannot be read): there is no move to show.
        return std::nullopt;
    }
}

void Form1::cmdSave_Click()
{
    saveMove(selected(EditorList::List1), selected(EditorList::List2));
}

bool Form1::changeMove(int position, bool keepItemText)
{
    const std::int16_t tm = selected(EditorList::List1);
    if (tm < 0 || m_session.rom() == nullptr || readOnly()) {
        return false;
    }
    m_view.selectListItem(EditorList::List2, position);
    return saveMove(tm, position, keepItemText);
}

bool Form1::saveMove(std::int16_t t, int position, bool keepItemText)
{
    try {
        if (m_session.rom() == nullptr) {
            throw rom::RomError("no ROM is open; open one, choose a TM and a move, then save");
        }
        if (const std::string reason = m_session.rom()->readOnlyReason(); !reason.empty()) {
            throw rom::RomError("the ROM is open for reading only: " + reason +
                                "; nothing was written");
        }
        const std::string tm = tmLabel(t);
        if (position < 0) {
            throw rom::RomError("no move is chosen in the list; choose the move " + tm +
                                " should teach, then save. Nothing was written");
        }
        const std::int32_t offset = m_fields.TmEntryOffset(t, 0);
        const std::optional<int> entry = m_session.rom()->machineAt(offset);
        if (!entry) {
            throw rom::RomError(m_session.rom()->tmTable()
                                    ? "offset " + std::to_string(offset) +
                                          " is no entry of the TM table; nothing was written"
                                    : "the ROM is open for reading only: " +
                                          m_session.rom()->tmProblem());
        }
        const std::uint16_t moveNumber = std::uint16_t(position + 1);
        if (m_session.rom()->machineMove(*entry) == moveNumber) {
            m_view.showMessage({"Nothing was changed: " + tm + " already teaches " +
                                    moveLabel(moveNumber) + ". Nothing was written.",
                                std::string(kMessageTitle),
                                MessageIcon::Information,
                                {}});
        } else {
            const rom::MachineSaveReport report =
                m_session.rom()->setMachineMove(*entry, moveNumber, {keepItemText});
            // Both changes of the save: the entry, and what became of the item's description.
            const std::string moveName = moveNumber <= m_moveNames.size()
                                             ? m_moveNames[moveNumber - 1]
                                             : "move " + std::to_string(moveNumber);
            m_view.showMessage({std::string(kSaveSuccess), std::string(kMessageTitle),
                                MessageIcon::Information,
                                tm + " now teaches " + moveLabel(report.after) + " instead of " +
                                    moveLabel(report.before) + ": " + report.describeEntry() +
                                    ". " + rom::DescribeItemText(report, tm, moveName) + "."});
        }
        if (t == m_shownTm) {
            m_shownMove = position;
        }
        return true;
    } catch (const std::exception& failure) {
        showFailure(kSaveFailure, reasonFor(failure));
    } catch (...) {
        showFailure(kSaveFailure, "an unexpected failure");
    }
    return false;
}

std::string Form1::moveLabel(unsigned moveNumber) const
{
    const std::string number = "move " + std::to_string(moveNumber);
    if (moveNumber >= 1 && moveNumber <= m_moveNames.size()) {
        return m_moveNames[moveNumber - 1] + " (" + number + ")";
    }
    return number;
}

std::int16_t Form1::selected(EditorList list) const
{
    return std::int16_t(m_view.selectedListItem(list));
}

std::string Form1::reasonFor(const std::exception& failure) const
{
    // An empty or refused TM table offset: the profile's own diagnosis says more than the field's.
    const auto* field = dynamic_cast<const FieldError*>(&failure);
    if (field != nullptr && field->field() == Field::txtDataOffset && m_session.rom() != nullptr &&
        !m_session.rom()->tmProblem().empty()) {
        return m_session.rom()->tmProblem();
    }
    return failure.what();
}

void Form1::showFailure(std::string_view text, std::string detail)
{
    m_view.showMessage(
        {std::string(text), std::string(kMessageTitle), MessageIcon::Critical, std::move(detail)});
}

} // namespace editor
