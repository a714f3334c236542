#pragma once

// What every family of quillane-tm's commands (learners, sheets, sharing) does alike with its
// table of commands, whose entries each hold the command, its name, usage and summary: a
// command found by name, the usages for the general help, one command's help, the words of its
// options, and the errors of a command line that does not fit.

#include "app/quillane-tm/command_line.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane_tm {

// The table's entry of command; the first entry for a command not in it.
template <typename Table>
const auto& EntryOf(const Table& table, Command command)
{
    for (const auto& entry : table) {
        if (entry.command == command) {
            return entry;
        }
    }
    return *std::begin(table);
}

template <typename Table>
std::optional<Command> CommandNamedIn(const Table& table, std::string_view word)
{
    for (const auto& entry : table) {
        if (entry.name == word) {
            return entry.command;
        }
    }
    return std::nullopt;
}

template <typename Table>
std::vector<std::string> UsagesOf(const Table& table)
{
    std::vector<std::string> usages;
    for (const auto& entry : table) {
        usages.emplace_back(entry.usage);
    }
    return usages;
}

inline std::string HelpOf(std::string_view usage, std::string_view summary)
{
    return "usage: quillane-tm " + std::string(usage) + "\n\n" + std::string(summary) + "\n";
}

template <typename Entry>
std::string HelpOf(const Entry& entry)
{
    return HelpOf(entry.usage, entry.summary);
}

// An option word of a command line: its name, and its value when it follows "=" in the same
// word; otherwise a value is the next word.
struct OptionWord {
    std::string name;
    std::optional<std::string> value;
};

inline OptionWord SplitOption(const std::string& arg)
{
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
        return {arg, std::nullopt};
    }
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

// The option's value, from its own word or the next one, at which at then stands.
inline std::string TakeValue(const OptionWord& option, const std::vector<std::string>& args,
                             std::size_t& at)
{
    if (option.value) {
        return *option.value;
    }
    if (at + 1 >= args.size()) {
        throw UsageError{option.name + " needs a value"};
    }
    return args[++at];
}

inline UsageError NotAnOptionOf(std::string_view command, const std::string& arg)
{
    return UsageError{"'" + arg + "' is not an option of " + std::string(command) +
                      " (see quillane-tm " + std::string(command) + " --help)"};
}

inline UsageError UsageOf(std::string_view usage)
{
    return UsageError{"usage: quillane-tm " + std::string(usage)};
}

} // namespace quillane_tm
