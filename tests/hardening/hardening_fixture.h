#pragma once

// The editor's test folder (a fake window over a fresh folder whose app/Data/ holds the shipped
// profiles) with the program quillane-tm placed in app/ as well, so that the editor's actions and
// the command line find the same profiles; and snapshots of the whole folder, which show that a
// bad input changed and created nothing anywhere in it.

#include "editor/tests/editor_fixture.h"
#include "rom/testing/run_program.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace hardening {

using editor::testing::kLoadFailure;
using editor::testing::kNameOffset;
using editor::testing::kSaveFailure;
using editor::testing::kSaveSuccess;
using editor::testing::kStartCaption;
using editor::testing::kTmOffset;

// What a run of quillane-tm left behind.
using ToolResult = rom::testing::ProgramResult;

// Every entry of a folder tree by relative path: its kind and, for a file, its bytes; a symbolic
// link shows its target and is not followed.
using FolderSnapshot = std::map<std::string, std::string>;

class HardeningTest : public editor::testing::EditorTest {
protected:
    HardeningTest();

    const std::filesystem::path& root() const { return m_dir.path(); }
    std::filesystem::path app() const { return root() / "app"; }

    // A file of exactly these bytes in the test's folder.
    std::filesystem::path makeFile(const std::string& name, const std::string& bytes);

    // The user picks TM index t when List1 lets them, and then clicks Save when it is enabled;
    // returns whether Save could be clicked.
    bool trySave(int t);

    // Runs app/quillane-tm with these arguments.
    ToolResult tool(const std::vector<std::string>& args) const;
    // Runs a program with these arguments, adding (or replacing) the NAME=value entries of
    // environment; standard output goes to standardOutput when one is given (its content is then
    // not read back).
    ToolResult run(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {},
                   const std::filesystem::path& standardOutput = {}) const;

    FolderSnapshot snapshot() const;

private:
    rom::testing::TempDir m_output; // quillane-tm's stdout and stderr, outside the test's folder
};

// The entries that two snapshots disagree on, for a readable failure.
std::vector<std::string> SnapshotDifferences(const FolderSnapshot& before,
                                             const FolderSnapshot& after);

} // namespace hardening
