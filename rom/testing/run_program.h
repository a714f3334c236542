#pragma once

// Runs a program as a user would from a shell and keeps what it printed, for the tests of the
// command line and the hardening suites.

#include <filesystem>
#include <string>
#include <vector>

namespace rom::testing {

struct ProgramResult {
    int status = -1; // the exit status; -1 when it did not start or did not exit
    std::string out;
    std::string err;
};

// Runs program with args; standard output and error pass through files in workDir, removed
// afterwards. environment's NAME=value entries are added to this process's environment, in place
// of variables of the same name. Standard output goes to standardOutput when one is given (e.g.
// /dev/full), and is then not read back.
ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir,
                         const std::vector<std::string>& environment = {},
                         const std::filesystem::path& standardOutput = {});

} // namespace rom::testing
