#pragma once

#include <stdexcept>

namespace rom {

// A failure of ROM or profile access; what() says why, in words fit for a message's detail text.
class RomError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A profile that cannot be opened or read.
class ProfileError : public RomError {
public:
    using RomError::RomError;
};

} // namespace rom
