#pragma once

#include "platform/picture_loader.h"

#include <map>
#include <string>

namespace platform {

// A PictureLoader over pictures a test registers by reference.
class FakePictureLoader : public PictureLoader {
public:
    void add(const std::string& reference, PictureRef picture);
    // A width x height bitmap of one colour whose HIMETRIC size gives back
    // width x height pixels at 96 pixels per inch; its source is `reference`.
    void addSolid(const std::string& reference, int width, int height, Color color);

    // Throws std::runtime_error for a reference never added.
    PictureRef load(std::string_view reference) const override;

    static PictureRef solidPicture(int width, int height, Color color, std::string source);

private:
    std::map<std::string, PictureRef, std::less<>> m_pictures;
};

} // namespace platform
