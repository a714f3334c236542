// quillane-tm: the TM table editor's core on the command line, for scripted edits.

#include "app/quillane-tm/command_line.h"
#include "app/quillane-tm/commands.h"
#include "platform/folders.h"
#include "rom/rom_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <sstream>

namespace {

// Writes everything to standard output; false, with errno set, when it cannot.
bool writeOut(const std::string& text)
{
    // Cleared first so that main can tell a reason set by this write from one left by an earlier
    // call; main prints "write error" when it is still 0.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush comes first in the expression so that it runs even after a short write. Its result
    // counts too, since buffered text may fail to reach the output only at this point.
    return std::fflush(stdout) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quillane_tm;
    try {
        const Invocation invocation =
            ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        // Output is held back until the command has succeeded, so a failure prints nothing else.
        std::ostringstream out;
        // Nothing reaches standard output before this returns. The flag is kept because a failed
        // write below means something different once the ROM has been changed.
        const bool changed = RunCommand(invocation, platform::ApplicationFolder() / "Data", out);
        if (!writeOut(out.str())) {
            const std::string reason = errno != 0 ? std::strerror(errno) : "write error";
            // The save stands although the report was lost, so the report goes to standard error
            // with an exit code of its own, which lets a script know not to treat the edit as
            // failed.
            if (changed) {
                std::cerr << "quillane-tm: the ROM was saved, but its report could not be written "
                             "to standard output ("
                          << reason << "): " << out.str();
                return kSavedButNotReported;
            }
            std::cerr << "quillane-tm: cannot write to standard output: " << reason << '\n';
            return kFailure;
        }
        return kSuccess;
    } catch (const UsageError& error) {
        std::cerr << "quillane-tm: " << error.message << '\n';
        return kUsageError;
    } catch (const ProfileProblems& problems) {
        for (const std::string& line : problems.lines) {
            std::cerr << "quillane-tm: " << line << '\n';
        }
        return kFailure;
    } catch (const rom::SaveError& error) {
        // The first handler that matches runs, so this one stands before the general one, which
        // would drop the outcome.
        std::cerr << "quillane-tm: " << error.what() << '\n';
        return error.outcome() == rom::SaveError::Outcome::MayBeHalfWritten ? kMayBeHalfWritten
                                                                            : kFailure;
    } catch (const std::exception& error) {
        std::cerr << "quillane-tm: " << error.what() << '\n';
        return kFailure;
    }
}
