#include "editor/form1.h"

#include "rom/game_text.h"
#include "rom/hex_functions.h"
#include "rom/profile_locator.h"
#include "rom/read_ini.h"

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

std::string hexByte(int value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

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

void Form1::cmdOpen_Click()
{
    std::filesystem::path chosen;
    try {
        m_romPath.clear();
        chosen = m_view.showOpenDialog(kRomFilter, kOpenTitle);
    } catch (const std::exception& failure) {
        showFailure(kLoadFailure, reasonFor(failure));
        return;
    } catch (...) {
        showFailure(kLoadFailure, "an unexpected failure");
        return;
    }
    openRom(chosen);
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
        m_gameCode = rom::ReadGameCode(m_romPath);
        const int revision = rom::ReadRevision(m_romPath);
        const std::filesystem::path profile =
            rom::LocateProfile(m_view.applicationFolder() / "Data", m_gameCode, revision);
        std::string nameOffset = rom::ReadIniValue(profile, "Nameoffset", "offset");
        std::string tmOffset = rom::ReadIniValue(profile, "Dataoffset", "offset");
        m_fields.txtStart = std::move(nameOffset);
        m_fields.txtDataOffset = std::move(tmOffset);
        m_profile = profile;
    } catch (...) {
        // The previous ROM's offsets and names must not be used on a ROM that was not identified:
        // a save would write into unrelated data.
        m_fields.txtStart.clear();
        m_fields.txtDataOffset.clear();
        m_view.clearList(EditorList::List2);
        throw;
    }
}

void Form1::cmdAdd_Click()
{
    m_view.clearList(EditorList::List2);
    const std::int32_t lastRecord = m_fields.LastRecord();
    for (std::int64_t k = 0; k <= lastRecord; ++k) {
        const std::int32_t offset = m_fields.RecordOffset(k);
        const std::int32_t count = m_fields.RecordByteCount();
        m_view.appendListItem(EditorList::List2,
                              rom::DecodeGameText(rom::ReadHexBytes(m_romPath, offset, count)));
    }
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
        const std::string high =
            rom::ReadHexBytes(m_romPath, m_fields.TmEntryOffset(selected(EditorList::List1), 1), 1);
        const std::string low =
            rom::ReadHexBytes(m_romPath, m_fields.TmEntryOffset(selected(EditorList::List1), 0), 1);
        return std::int16_t(std::stoi(high + low, nullptr, 16));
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
        const std::int32_t lowOffset = m_fields.TmEntryOffset(t, 0);
        const std::int32_t highOffset = m_fields.TmEntryOffset(t, 1);
        // Both bytes are checked before the first is written, so a failed save changes nothing.
        rom::CheckByteWritable(m_romPath, lowOffset);
        rom::CheckByteWritable(m_romPath, highOffset);
        rom::WriteHexByte(m_romPath, lowOffset, hexByte(moveNumber));
        rom::WriteHexByte(m_romPath, highOffset, moveNumber >= 256 ? "01" : "00");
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
