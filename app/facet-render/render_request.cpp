/*
 * Turns the command-line words into a RenderRequest, or throws a UsageError that names the word at
 * fault. One pass over the words fills the request; the required options are checked after it, so
 * their order does not matter. The switches for the look come from a table of names and member
 * pointers, and the property names in the help text come from the button's own key list. Nothing
 * is opened or drawn here, and property values are passed on as plain text.
 */
#include "app/facet-render/render_request.h"

#include "button/model/stored_keys.h"

#include <array>
#include <charconv>
#include <sstream>

namespace facet_render {
namespace {

// "WxH" with both sides from 1 to 4096 pixels.
bool parseSize(const std::string& text, int& width, int& height)
{
    // Splits at the first x. In 10x20x30 the second side would be "20x30", which is refused
    // because digits must fill the whole side.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    // from_chars skips no spaces, takes no plus sign and reports overflow as an error. The end
    // check refuses trailing text, as in 20px, and the range check refuses zero and negative
    // numbers. The width may already be stored when the height fails, so the outputs count only on
    // success.
    const auto side = [](std::string_view digits, int& out) {
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return ec == std::errc() && end == digits.data() + digits.size() && out >= 1 && out <= 4096;
    };
    const std::string_view all(text);
    return side(all.substr(0, x), width) && side(all.substr(x + 1), height);
}

// `words` after `head`, wrapped at the usage's width under the option descriptions.
std::string wrapped(std::string_view head, const std::string& words)
{
    constexpr std::size_t kWidth = 85;
    const std::string indent(19, ' ');
    std::string out(head);
    std::size_t lineStart = 0;
    bool first = true;
    std::istringstream split(words);
    for (std::string word; split >> word;) {
        // The sum is the line's length with a space and the next word added, indent included. At
        // 80 columns a word of 4 letters makes 85 and stays; one of 5 letters starts a new line.
        if (!first && out.size() - lineStart + 1 + word.size() > kWidth) {
            out += '\n';
            // Taken before the indent is added, so the indent counts towards the width of the new
            // line.
            lineStart = out.size();
            out += indent;
        } else if (!first) {
            out += ' ';
        }
        out += word;
        first = false;
    }
    return out + '\n';
}

// The keys come from the button's own list.
std::string setDescription()
{
    std::string words = "one stored property:";
    for (const button::StoredKey& key : button::kStoredKeys) {
        words += ' ';
        words += key.name;
        // Finds the last key by address, which works because the loop variable is a reference into
        // the list and not a copy.
        words += &key == &button::kStoredKeys.back() ? '.' : ',';
    }
    words += " Numbers decimal or 0x hex (colours 0x00BBGGRR), booleans -1/0 or True/False, "
             "pictures PNG paths, FONT as {face=\"...\", size=8.25, bold=True, ...}";
    // The head is 19 characters long, the same as the indent in wrapped, so the following lines
    // start under the first word.
    return wrapped("  --set KEY=VALUE  ", words);
}

// The switches that choose the look, each one flag of the request.
constexpr std::array<std::pair<std::string_view, bool RenderRequest::*>, 6> kLookFlags = {{
    {"--down", &RenderRequest::down},
    {"--hover", &RenderRequest::hover},
    {"--disabled", &RenderRequest::disabled},
    {"--focus", &RenderRequest::focus},
    {"--default", &RenderRequest::asDefault},
    {"--design", &RenderRequest::design},
}};

// A null member pointer means that the word is no look switch. The parser uses it as a condition,
// then sets the flag through it.
bool RenderRequest::*lookFlagNamed(std::string_view arg)
{
    for (const auto& [name, flag] : kLookFlags) {
        if (name == arg) {
            return flag;
        }
    }
    return nullptr;
}

} // namespace

const std::string& Usage()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string usage =
        "usage: facet-render [--props FILE] [--set KEY=VALUE]... --size WxH [--down] [--hover]\n"
        "                    [--disabled] [--focus] [--default] [--design] -o OUT.png\n"
        "                    [--mask MASK.png]\n"
        "Draws one button as its redraw does and writes the drawn pixels as PNG.\n"
        "  --props FILE     stored-data file with one button's settings\n" +
        setDescription() +
        "  --down           the pushed look instead of the up look\n"
        "  --hover          the pointer over the button\n"
        "  --disabled       the button disabled (ENAB False)\n"
        "  --focus          the button holding the focus\n"
        "  --default        shown as the container's default button\n"
        "  --design         in a form designer (user mode off)\n"
        "  --mask FILE      also write the window shape, white inside\n";
    return usage;
}

RenderRequest ParseRenderArguments(const std::vector<std::string>& args)
{
    RenderRequest request;
    bool sized = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word and moves the loop past it, so it is not read again as an option.
        // The word is taken as it stands: "--props --down" names a file called --down. arg still
        // refers to the option after the move, as it is bound to the element and not to i.
        const auto operand = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError{arg + " needs a value"};
            }
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a wrong word after --help is still an error.
            request.help = true;
        } else if (arg == "--props") {
            request.propsFile = operand();
        } else if (arg == "--set") {
            const std::string& setting = operand();
            // The first equals sign splits, so a value may hold more of them: FONT={size=8.25}
            // gives the key FONT and the value {size=8.25}. An empty value is allowed, an empty
            // key is not.
            const std::size_t eq = setting.find('=');
            if (eq == std::string::npos || eq == 0) {
                throw UsageError{"--set takes KEY=VALUE, not \"" + setting + "\""};
            }
            request.settings.emplace_back(setting.substr(0, eq), setting.substr(eq + 1));
        } else if (arg == "--size") {
            const std::string& size = operand();
            if (!parseSize(size, request.width, request.height)) {
                throw UsageError{"--size takes WxH from 1x1 to 4096x4096, not \"" + size + "\""};
            }
            sized = true;
        } else if (arg == "-o" || arg == "--output") {
            // When repeated, the last one counts, while --set collects all its settings.
            request.output = operand();
        } else if (arg == "--mask") {
            request.maskOutput = operand();
        } else if (const auto flag = lookFlagNamed(arg)) {
            request.*flag = true;
        } else {
            throw UsageError{"unknown argument \"" + arg + "\""};
        }
    }
    // Help needs neither a size nor an output file, so it returns before those checks.
    if (request.help) {
        return request;
    }
    if (!sized) {
        throw UsageError{"--size WxH is required"};
    }
    // An empty name given to -o is refused here as well.
    if (request.output.empty()) {
        throw UsageError{"-o OUT.png is required"};
    }
    return request;
}

} // namespace facet_render
