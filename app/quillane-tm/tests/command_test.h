#pragma once

// What the tests of quillane-tm's commands start from: a folder of the test's own, the built
// program run in it, and demo ROMs made there.

#include "rom/demo/demo_rom.h"
#include "rom/testing/run_program.h"
#include "rom/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quillane_tm::testing {

class CommandTest : public ::testing::Test {
protected:
    // quillane-tm with the arguments, in the test's folder; extraEnvironment is added to what
    // the test's process has.
    rom::testing::ProgramResult run(const std::vector<std::string>& args,
                                    const std::vector<std::string>& extraEnvironment = {}) const
    {
        return rom::testing::RunProgram(QUILLANE_TM_PATH, args, m_dir.path(), extraEnvironment);
    }

    // The demo ROM of the game code, revision 0, made in the folder the first time it is asked
    // for.
    std::filesystem::path make(const std::string& code) const
    {
        const std::filesystem::path rom = m_dir / (code + ".gba");
        if (!std::filesystem::exists(rom)) {
            rom::demo::WriteDemoRom(rom, rom::demo::DemoLayoutOf(code, 0));
        }
        return rom;
    }

    rom::testing::TempDir m_dir;
};

} // namespace quillane_tm::testing
