#pragma once

#include <string>
#include <string_view>

// ASCII case, the one case folding of keys, section names, profile lines and command words. Other
// bytes (UTF-8 included) stay as they are, and no locale takes part.

namespace platform {

constexpr char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace platform
