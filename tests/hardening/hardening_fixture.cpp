/*
 * Builds a temporary folder tree that holds the editor's data and a runnable quillane-tm, and
 * turns the whole tree into a map that can be compared. The constructor sets XDG_DATA_HOME for the
 * process and puts the program in app(). A test then takes a snapshot, acts through trySave or
 * tool, takes a second snapshot and hands both to SnapshotDifferences, which returns an empty list
 * when they agree. tool goes through run, whose captured output lands in m_output, outside root(),
 * and so does not show up as a difference.
 */
#include "tests/hardening/hardening_fixture.h"

#include <cstdlib>

namespace hardening {
namespace {

constexpr const char* kProgram = "quillane-tm";

std::string describeEntry(const std::filesystem::directory_entry& entry)
{
    // symlink_status looks at the link itself. status would report the type of the target, and a
    // link to a file would then be described by the target's bytes instead of the link's path.
    switch (entry.symlink_status().type()) {
    case std::filesystem::file_type::regular:
        // The program itself is not what any test changes, and is large.
        return entry.path().filename() == kProgram
                   ? "program"
                   : "file:" + editor::testing::ReadBytes(entry.path());
    case std::filesystem::file_type::directory:
        return "directory";
    case std::filesystem::file_type::symlink:
        return "link:" + std::filesystem::read_symlink(entry.path()).string();
    case std::filesystem::file_type::fifo:
        return "fifo";
    default:
        return "other";
    }
}

} // namespace

HardeningTest::HardeningTest()
{
    // quillane-tm reads no profile of the user who runs the tests, but may be given one here.
    ::setenv("XDG_DATA_HOME", (root() / "user-data").c_str(), 1);
    // A hard link finds its profiles beside itself, like a copy, without copying the program.
    std::error_code linkFailed;
    // The error_code overload reports a failed link, such as one across file systems, without
    // throwing, so that the copy can take its place. A failed copy does throw.
    std::filesystem::create_hard_link(QUILLANE_TM_PATH, app() / kProgram, linkFailed);
    if (linkFailed) {
        std::filesystem::copy_file(QUILLANE_TM_PATH, app() / kProgram);
    }
}

std::filesystem::path HardeningTest::makeFile(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = root() / name;
    rom::testing::WriteFile(path, bytes);
    return path;
}

bool HardeningTest::trySave(int t)
{
    if (!list1().enabled) {
        return false;
    }
    selectTm(t);
    if (!m_view.saveEnabled()) {
        return false;
    }
    m_form.cmdSave_Click();
    return true;
}

ToolResult HardeningTest::tool(const std::vector<std::string>& args) const
{
    return run(app() / kProgram, args);
}

ToolResult HardeningTest::run(const std::filesystem::path& program,
                              const std::vector<std::string>& args,
                              const std::vector<std::string>& environment,
                              const std::filesystem::path& standardOutput) const
{
    return rom::testing::RunProgram(program, args, m_output.path(), environment, standardOutput);
}

FolderSnapshot HardeningTest::snapshot() const
{
    FolderSnapshot entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
        entries[entry.path().lexically_relative(root()).string()] = describeEntry(entry);
    }
    return entries;
}

std::vector<std::string> SnapshotDifferences(const FolderSnapshot& before,
                                             const FolderSnapshot& after)
{
    std::vector<std::string> differences;
    for (const auto& [name, was] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            differences.push_back("removed " + name);
        } else if (now->second != was) {
            // Two regular files share the "file:" prefix, so the positions counted lie in their
            // contents.
            const auto changed = editor::testing::ChangedBytes(was, now->second);
            differences.push_back("changed " + name + " (" + std::to_string(changed.size()) +
                                  " positions of its description)");
        }
    }
    for (const auto& [name, is] : after) {
        if (!before.contains(name)) {
            differences.push_back("created " + name);
        }
    }
    return differences;
}

} // namespace hardening
