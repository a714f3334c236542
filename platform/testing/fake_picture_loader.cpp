/*
 * Serves pictures from an in-memory map keyed by reference string, so a load is a lookup with no
 * file access or decoding, and builds one-colour pictures to fill it.
 */
#include "platform/testing/fake_picture_loader.h"

#include "platform/units.h"

#include <stdexcept>

namespace platform {

void FakePictureLoader::add(const std::string& reference, PictureRef picture)
{
    // Adding a reference a second time replaces its earlier picture.
    m_pictures[reference] = std::move(picture);
}

void FakePictureLoader::addSolid(const std::string& reference, int width, int height, Color color)
{
    add(reference, solidPicture(width, height, color, reference));
}

PictureRef FakePictureLoader::load(std::string_view reference) const
{
    // The map's std::less<> lets find compare the string_view directly, without building a
    // std::string key.
    const auto found = m_pictures.find(reference);
    if (found == m_pictures.end()) {
        throw std::runtime_error("no such picture: " + std::string(reference));
    }
    return found->second;
}

PictureRef FakePictureLoader::solidPicture(int width, int height, Color color, std::string source)
{
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    // One entry per pixel, so 4 x 3 gives 12 copies of the colour.
    picture->pixels.assign(static_cast<std::size_t>(width * height), color);
    picture->himetricWidth = himetricOfPixels(width);
    picture->himetricHeight = himetricOfPixels(height);
    picture->source = std::move(source);
    return picture;
}

} // namespace platform
