// The editor's open action on arbitrary ROM headers and profiles, against the fake window, followed
// by a TM selection and a save when the window allows them.
//
// Input: two bytes of ROM size (little-endian), the 192 header bytes, one byte for the TM and one
// for the move to select, then the profile's text. The profile is stored under the ROM's game code
// (and revision) when the code is valid, else as BPRE.ini. Checks that the window's port is used
// within its contract, that a failed open or save ends in exactly one message (an open that
// leaves the ROM read-only says so in one), that Data/ and the folder are untouched, that only a
// verified TM table is written, and that the ROM keeps its size and changes at most in the two
// bytes of the saved entry, as the message says.

#include "editor/form1.h"
#include "editor/testing/fake_editor_view.h"
#include "fuzz/check.h"
#include "rom/profile_locator.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using editor::EditorList;

constexpr std::size_t kHeaderSize = 192;
constexpr const char* kSaveSuccess = "Your TM Data was saved successfully.";

class Folder {
public:
    Folder()
        : m_root(std::filesystem::temp_directory_path() /
                 ("quillane-fuzz-editor-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(data());
    }
    ~Folder() { std::filesystem::remove_all(m_root); }

    std::filesystem::path app() const { return m_root / "app"; }
    std::filesystem::path data() const { return m_root / "app" / "Data"; }
    std::filesystem::path rom() const { return m_root / "rom.gba"; }
    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Every file under root with its content.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        files[entry.path().lexically_relative(root).string()] =
            entry.is_regular_file() ? readFile(entry.path()) : std::string("<dir>");
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Folder folder;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto take = [&input](std::size_t count) {
        const std::string_view part = input.substr(0, count);
        input.remove_prefix(part.size());
        return part;
    };
    const std::string_view sizeBytes = take(2);
    const std::size_t romSize =
        sizeBytes.size() < 2 ? 0 : std::uint8_t(sizeBytes[0]) | std::uint8_t(sizeBytes[1]) << 8;
    std::string rom(take(kHeaderSize));
    rom.resize(romSize, '\0');
    for (std::size_t i = kHeaderSize; i < rom.size(); ++i) {
        rom[i] = char(i * 7);
    }
    const std::string_view choices = take(2);
    const int tm = choices.size() > 0 ? std::uint8_t(choices[0]) % 50 : 0;
    const int move = choices.size() > 1 ? std::uint8_t(choices[1]) : 0;

    for (const auto& entry : std::filesystem::directory_iterator(folder.data())) {
        std::filesystem::remove(entry.path());
    }
    const std::string code = rom.size() >= 176 ? rom.substr(172, 4) : std::string();
    const int revision = rom.size() > rom::kRevisionOffset ? std::uint8_t(rom[0xBC]) : 0;
    std::string profileName = "BPRE.ini";
    if (rom::IsValidGameCode(code)) {
        profileName = revision != 0 && move % 2 == 1
                          ? code + "-" + std::to_string(revision) + ".ini"
                          : code + ".ini";
    }
    writeFile(folder.data() / profileName, input);
    writeFile(folder.rom(), rom);
    const auto before = snapshot(folder.root());

    editor::testing::FakeEditorView view(folder.app());
    editor::Session session;
    editor::Form1 form(view, session);
    form.showStartState();
    view.answerDialog(folder.rom());
    form.cmdOpen_Click();
    FUZZ_CHECK(view.messages().size() <= 1, "an open showed more than one message");
    FUZZ_CHECK(snapshot(folder.root()) == before, "an open changed the folder");

    if (view.list(EditorList::List1).enabled) {
        view.userSelects(EditorList::List1, tm);
        form.List1_Click();
    }
    std::optional<std::int32_t> entry;
    try {
        entry = form.workingFields().TmEntryOffset(std::int16_t(tm), 0);
    } catch (const editor::FieldError&) {
    }
    const auto& moves = view.list(EditorList::List2);
    if (view.saveEnabled() && moves.enabled && !moves.items.empty()) {
        view.userSelects(EditorList::List2, move % int(moves.items.size()));
        const std::size_t earlier = view.messages().size();
        form.cmdSave_Click();
        FUZZ_CHECK(view.messages().size() == earlier + 1, "a save showed no single message");
        const bool saved = view.messages().back().text == kSaveSuccess;
        FUZZ_CHECK(!saved || (session.rom() != nullptr && session.rom()->tmTable()),
                   "a save succeeded on a ROM whose TM table was not verified");

        const std::string after = readFile(folder.rom());
        FUZZ_CHECK(after.size() == rom.size(), "a save changed the ROM's size");
        for (std::size_t i = 0; i < rom.size(); ++i) {
            if (after[i] != rom[i]) {
                FUZZ_CHECK(saved, "a failed save changed the ROM");
                FUZZ_CHECK(entry && (i == std::size_t(*entry) || i == std::size_t(*entry) + 1),
                           "a save changed a byte outside its entry");
            }
        }
        if (saved) {
            const int number = view.list(EditorList::List2).selected + 1;
            FUZZ_CHECK(std::uint8_t(after[*entry]) == (number & 0xFF) &&
                           std::uint8_t(after[*entry + 1]) == (number >> 8),
                       "a save wrote other bytes than the move's");
        }
        auto expected = before;
        expected["rom.gba"] = after;
        FUZZ_CHECK(snapshot(folder.root()) == expected, "a save changed the folder");
    }
    FUZZ_CHECK(view.violations().empty(), "the window's port was used outside its contract");
    return 0;
}
