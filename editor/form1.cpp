#include "editor/form1.h"

#include "rom/move_table.h"
#include "rom/profile_locator.h"

#include <cstdio>

namespace editor {
namespace {

using editor::EditorList;
using editor::MessageIcon;

constexpr std::string_view kCaption = "Quillane Professional";
constexpr std::string_view kMessageTitle = "Quillane Pro";
constexpr std::string_view kRomFilter = "GBA ROM (*.gba)|*.gba";
constexpr std::string_view kOpenTitle = "Open a Pokemon Advance ROM...";
constexpr std::string_view kLoadFailure =
    "An Error occured while trying to load your ROM, please try a Cleaner ROM.";
constexpr std::string_view kSaveFailure =
    "An Error occured while trying to save you TM Data, sorry for any inconvinence.";
constexpr std::string_view kSaveSuccess = "Your TM Data was saved successfully.";
constexpr int kTmCount = 50;
constexpr int kPlaceholderCount = 44;

} // namespace

Form1::Form1(editor::EditorView& view) : m_view(view)
{
}

void Form1::showStartState()
{
    m_view.clearList(EditorList::List1);
    for (int tm = 1; tm <= kTmCount; ++tm) {
        char label[8];
        std::snprintf(label, sizeof label, "TM%02d", tm);
        m_view.appendListItem(EditorList::List1, label);
    }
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
        m_romPath.clear();
        chosen = m_view.showOpenDialog(kRomFilter, kOpenTitle);
    } catch (const std::exception& failure) {
        showFailure(kLoadFailure, reasonFor(failure));
        return false;
    } catch (...) {
        showFailure(kLoadFailure, "an unexpected failure");
        return false;
    }
    return openRom(chosen);
}

bool Form1::openRom(const std::filesystem::path& path)
{
    try {
        m_romPath = path;
        if (m_romPath.empty()) {
            m_view.clearList(EditorList::List2);
            m_view.setSaveEnabled(false);
            return false;
        }
        m_view.setListEnabled(EditorList::List1, true);
        loadProfile();
        cmdAdd_Click();
        m_view.setCaption(std::string(kCaption) + " - " + m_gameCode);
        return true;
    } catch (const std::exception& failure) {
        showFailure(kLoadFailure, reasonFor(failure));
    } catch (...) {
        showFailure(kLoadFailure, "an unexpected failure");
    }
    return false;
}

void Form1::loadProfile()
{
    m_profile.clear();
    try {
        const rom::RomProfile found =
            rom::LocateRomProfile(m_view.applicationFolder() / "Data", m_romPath);
        m_gameCode = found.gameCode;
        rom::ProfileOffsetTexts offsets = rom::ReadProfileOffsetTexts(found.profile);
        m_fields.txtStart = std::move(offsets.nameOffset);
        m_fields.txtDataOffset = std::move(offsets.tmOffset);
        m_profile = found.profile;
    } catch (...) {
        // The previous ROM's game code, offsets and names must not be used on a ROM that was not
        // identified: a save would write into unrelated data.
        m_gameCode.clear();
        m_fields.txtStart.clear();
        m_fields.txtDataOffset.clear();
        m_view.clearList(EditorList::List2);
        throw;
    }
}

void Form1::cmdAdd_Click()
{
    m_view.clearList(EditorList::List2);
    if (m_fields.LastRecord() < 0) {
        return;
    }
    rom::ReadMoveNames(m_romPath, m_fields.MoveNameTable(), [this](std::string name) {
        m_view.appendListItem(EditorList::List2, name);
    });
}

void Form1::List1_Click()
{
    if (selected(EditorList::List1) != -1) {
        m_view.setListEnabled(EditorList::List2, true);
        m_view.setSaveEnabled(true);
    }
    const std::optional<std::int32_t> value = readTmValue();
    // A value without a position in the list (0, above the listed moves, or 0x8000 and more,
    // which reads as negative) shows no move.
    const int count = m_view.listItemCount(EditorList::List2);
    const bool listed = value && *value >= 1 && *value <= count;
    m_view.selectListItem(EditorList::List2, listed ? int(*value - 1) : -1);
}

std::optional<std::int32_t> Form1::readTmValue() const
{
    try {
        const std::int32_t entry = m_fields.TmEntryOffset(selected(EditorList::List1), 0);
        return std::int16_t(rom::ReadTmEntry(m_romPath, entry));
    } catch (const FieldError&) {
        // No entry offset (txtDataOffset holds no number): there is no move to show.
        return std::nullopt;
    }
}

void Form1::cmdSave_Click()
{
    try {
        const std::int16_t t = selected(EditorList::List1);
        const int moveNumber = selected(EditorList::List2) + 1;
        rom::WriteTmEntry(m_romPath, m_fields.TmEntryOffset(t, 0), std::uint16_t(moveNumber));
        m_view.showMessage(
            {std::string(kSaveSuccess), std::string(kMessageTitle), MessageIcon::Information, {}});
    } catch (const std::exception& failure) {
        showFailure(kSaveFailure, reasonFor(failure));
    } catch (...) {
        showFailure(kSaveFailure, "an unexpected failure");
    }
}

std::int16_t Form1::selected(EditorList list) const
{
    return std::int16_t(m_view.selectedListItem(list));
}

std::string Form1::reasonFor(const std::exception& failure) const
{
    const auto* field = dynamic_cast<const FieldError*>(&failure);
    if (field != nullptr && field->text().empty() && !m_profile.empty()) {
        if (field->field() == Field::txtStart) {
            return "key offset missing in section [Nameoffset] of profile " + m_profile.string();
        }
        if (field->field() == Field::txtDataOffset) {
            return "key offset missing in section [Dataoffset] of profile " + m_profile.string();
        }
    }
    return failure.what();
}

void Form1::showFailure(std::string_view text, std::string detail)
{
    m_view.showMessage(
        {std::string(text), std::string(kMessageTitle), MessageIcon::Critical, std::move(detail)});
}

} // namespace editor
