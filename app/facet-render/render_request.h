#pragma once

// The command line of facet-render, parsed but not yet run.

#include <string>
#include <utility>
#include <vector>

namespace facet_render {

struct RenderRequest {
    std::string propsFile;
    // KEY=VALUE settings in the order given; later ones win.
    std::vector<std::pair<std::string, std::string>> settings;
    int width = 0;
    int height = 0;
    bool down = false;
    bool hover = false;
    bool disabled = false;
    bool focus = false;
    bool asDefault = false;
    bool design = false;
    std::string output;
    std::string maskOutput;
    bool help = false;
};

// A command line that does not fit the usage; exit status 2.
struct UsageError {
    std::string message;
};

RenderRequest ParseRenderArguments(const std::vector<std::string>& args);

const std::string& Usage();

} // namespace facet_render
