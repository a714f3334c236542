// quillane-tm: the TM table editor's core on the command line, for scripted edits.

#include "app/quillane-tm/command_line.h"
#include "app/quillane-tm/commands.h"
#include "rom/application_folder.h"

#include <exception>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    try {
        const quillane_tm::Invocation invocation =
            quillane_tm::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        // Output is held back until the command has succeeded, so a failure prints nothing else.
        std::ostringstream out;
        quillane_tm::RunCommand(invocation, rom::ApplicationFolder() / "Data", out);
        std::cout << out.str() << std::flush;
        return std::cout ? 0 : 1;
    } catch (const quillane_tm::UsageError& error) {
        std::cerr << "quillane-tm: " << error.message << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "quillane-tm: " << error.what() << '\n';
        return 1;
    }
}
