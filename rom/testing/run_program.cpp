/*
 * Starts a program with posix_spawn, sends its output streams to files, waits for it to end and
 * returns the exit status with the text read back. The argument and environment strings are
 * completed first, because the arrays given to the spawn only point into them. File names in
 * workDir are fixed, so runs that share a workDir must not overlap.
 */
#include "rom/testing/run_program.h"

#include "rom/testing/temp_dir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rom::testing {

ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir,
                         const std::vector<std::string>& environment,
                         const std::filesystem::path& standardOutput)
{
    const std::filesystem::path outPath =
        standardOutput.empty() ? workDir / "program-stdout" : standardOutput;
    const std::filesystem::path errPath = workDir / "program-stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken once words is complete: a later insertion could move the strings and
    // leave argv dangling.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // The name keeps its '=', so PATH= is replaced by an entry PATH=/bin but not by PATHEXT=x.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        bool replaced = false;
        for (const std::string& extra : environment) {
            replaced = replaced || extra.starts_with(name);
        }
        if (!replaced) {
            variables.push_back(variable);
        }
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    ProgramResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code and gives -1, the value result also keeps
        // when the spawn fails.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (standardOutput.empty()) {
        result.out = ReadFile(outPath);
        std::filesystem::remove(outPath);
    }
    // If the spawn failed before this file was created, ReadFile gives an empty string and remove
    // finds nothing; neither throws.
    result.err = ReadFile(errPath);
    std::filesystem::remove(errPath);
    return result;
}

} // namespace rom::testing
