#pragma once

#include "platform/picture_loader.h"

namespace qtui {

// Loads PNG pictures: "res:NAME" from the compiled-in resources (":/NAME"),
// "file:PATH" from a file; a reference without either prefix is a path, so
// ":/NAME" names a resource too. "builtin:hand" is the hand cursor.
class QtPictureLoader : public platform::PictureLoader {
public:
    platform::PictureRef load(std::string_view reference) const override;
};

} // namespace qtui
