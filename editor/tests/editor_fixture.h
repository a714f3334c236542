#pragma once

// A Form1 on a fake window whose application folder is a fresh temporary folder holding its own
// copy of the shipped Data/ profiles, with helpers to make ROMs and to act as the user.

#include "editor/form1.h"
#include "editor/testing/fake_editor_view.h"
#include "rom/demo/demo_rom.h"
#include "rom/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace editor::testing {

inline constexpr const char* kLoadFailure =
    "An Error occured while trying to load your ROM, please try a Cleaner ROM.";
inline constexpr const char* kSaveFailure =
    "An Error occured while trying to save you TM Data, sorry for any inconvinence.";
inline constexpr const char* kSaveSuccess = "Your TM Data was saved successfully.";
inline constexpr const char* kStartCaption = "Quillane Professional";

// Offsets of the demo ROM's tables (the FireRed revision 0 profile).
inline constexpr std::int32_t kNameOffset = 2388129;
inline constexpr std::int32_t kTmOffset = 4565004;

class EditorTest : public ::testing::Test {
protected:
    EditorTest();
    void TearDown() override;

    std::filesystem::path dataFolder() const { return m_dir / "app" / "Data"; }
    // A demo ROM in the temporary folder.
    std::filesystem::path makeRom(const std::string& name,
                                  const rom::demo::DemoRomLayout& layout = {});
    void writeProfile(const std::string& name, const std::string& content);

    // The user opens path through the dialog (an empty path cancels it).
    void open(const std::filesystem::path& path);
    void cancelOpen() { open({}); }
    // The user selects TM index t (0 for TM01) in List1.
    void selectTm(int t);
    // The user selects move position p in List2.
    void selectMove(int p);
    // The user clicks Save, which must be enabled.
    void save();

    // Every file of Data/ with its content, to show that nothing was created or changed.
    std::map<std::string, std::string> dataSnapshot() const;

    const FakeEditorView::ListState& list1() const
    {
        return m_view.list(editor::EditorList::List1);
    }
    const FakeEditorView::ListState& list2() const
    {
        return m_view.list(editor::EditorList::List2);
    }

    rom::testing::TempDir m_dir;
    FakeEditorView m_view;
    Session m_session;
    Form1 m_form;
};

// Overwrites bytes of a file in place.
void Patch(const std::filesystem::path& file, std::int32_t offset,
           const std::vector<std::uint8_t>& bytes);
// The whole file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);
// The positions at which two images differ; a size difference counts as a position.
std::vector<std::size_t> ChangedBytes(const std::string& before, const std::string& after);
// Expects the file to hold exactly the bytes it held before.
void ExpectUnchanged(const std::string& before, const std::filesystem::path& file);
// text with every occurrence of from replaced by to.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
// The bytes at offset as upper-case hexadecimal text.
std::string BytesAt(const std::string& content, std::int32_t offset, std::int32_t count);

// Makes a file unwritable for as long as it lives, even for the superuser, whom permissions do
// not bind (the immutable attribute).
class UnwritableFile {
public:
    explicit UnwritableFile(std::filesystem::path file);
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;
    ~UnwritableFile();

    bool ok() const { return m_ok; }

private:
    std::filesystem::path m_file;
    bool m_ok = false;
};

} // namespace editor::testing
