#pragma once

#include <stdexcept>
#include <string_view>

namespace platform {
class PictureLoader;
class PropertyStore;
} // namespace platform

namespace facet_render {

// An unknown key or a value its key cannot take; exit status 1.
class SettingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stores KEY=VALUE in `store` with the type the button loads the key with.
// KEY is one of button::kStoredKeys in any case ("BTYPE", "tx"); integers are
// decimal or 0x hex (a 32-bit pattern: 0x8000000F names a system colour);
// booleans -1, 0, True or False; pictures PNG paths (loaded here, so a bad
// one fails now), empty for none; FONT the stored-data font form; TX as is.
void ApplySetting(platform::PropertyStore& store, std::string_view key, std::string_view value,
                  const platform::PictureLoader& loader);

} // namespace facet_render
