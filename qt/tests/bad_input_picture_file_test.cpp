// Tests that a stored picture reference to a file that is not a PNG picture fails the read with a
// StoreError naming key and line, at once (a FIFO used to block the load until another process
// wrote to it), and creates or changes nothing beside it.
#include "platform/property_store.h"
#include "platform/stored_data.h"
#include "qt/qt_picture_loader.h"

#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

namespace qtui {
namespace {

using ::testing::HasSubstr;

// Declared ahead because each type names the other: the struct's make takes the fixture by
// reference, and the fixture takes the struct as its test parameter. A reference needs no complete
// type.
class PictureFileTest;

// One kind of bad input. The name becomes the last part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct PictureFile {
    const char* name;
    // Makes the file the reference names; returns its path.
    std::function<std::filesystem::path(PictureFileTest&)> make;
};

class PictureFileTest : public ::testing::TestWithParam<PictureFile> {
public:
    PictureFileTest()
    {
        // Two random draws in the name keep test processes that run at the same time out of each
        // other's directory.
        std::random_device random;
        m_dir = std::filesystem::temp_directory_path() /
                ("quillane-pictures-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_dir);
    }
    ~PictureFileTest() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path write(const std::string& name, const std::string& bytes) const
    {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before its path is returned.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return m_dir / name;
    }

    // A real 8 x 8 PNG picture, as bytes.
    std::string png() const
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        const std::filesystem::path path = m_dir / "scratch.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        // Removed so that tree() sees the file a case makes and not this scratch copy.
        std::filesystem::remove(path);
        return bytes;
    }

    // Compares names, not contents: a file the read adds or deletes changes the set, wherever
    // below m_dir it lies.
    std::set<std::string> tree() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir)) {
            names.insert(entry.path().lexically_relative(m_dir).string());
        }
        return names;
    }

    std::filesystem::path m_dir;
};

TEST_P(PictureFileTest, FailsNamingKeyAndLineAndChangesNothing)
{
    // The file is made before the first tree(), so it belongs to the expected state.
    const std::filesystem::path file = GetParam().make(*this);
    const std::set<std::string> before = tree();
    const QtPictureLoader loader;
    const platform::StoredData data = platform::StoredData::parse(
        "[cmdOpen]\npicn=picture(\"file:" + file.string() + "\")\n", &loader);
    // A load that blocks would stall the whole suite; the alarm ends it as a failure.
    ::alarm(20);
    try {
        data.find("cmdOpen")->readPicture("PICN", nullptr);
        ADD_FAILURE() << "the picture loaded";
    } catch (const platform::StoreError& error) {
        EXPECT_EQ(error.key(), "picn");
        EXPECT_EQ(error.line(), 2);
        // The match stops at the path, so the text after it may differ from case to case.
        EXPECT_THAT(error.what(), HasSubstr("cannot load picture \"file:" + file.string()));
    }
    ::alarm(0);
    EXPECT_EQ(tree(), before);
}

// Directory, Fifo and the link stop at the loader's regular-file check. Missing passes it, since
// the check wants an existing file, and fails in QImageReader like Empty, Text and PngCutShort.
INSTANTIATE_TEST_SUITE_P(
    BadInput, PictureFileTest,
    ::testing::Values(
        PictureFile{"Missing", [](PictureFileTest& t) { return t.m_dir / "missing.png"; }},
        PictureFile{"Empty", [](PictureFileTest& t) { return t.write("empty.png", ""); }},
        PictureFile{"Text", [](PictureFileTest& t) { return t.write("notes.png", "hello\n"); }},
        PictureFile{"PngCutShort",
                    [](PictureFileTest& t) { return t.write("cut.png", t.png().substr(0, 40)); }},
        PictureFile{"Directory",
                    [](PictureFileTest& t) {
                        std::filesystem::create_directory(t.m_dir / "folder.png");
                        return t.m_dir / "folder.png";
                    }},
        PictureFile{"Fifo",
                    [](PictureFileTest& t) {
                        // EXPECT, not ASSERT, because an ASSERT returns without a value and this
                        // lambda must return a path.
                        EXPECT_EQ(::mkfifo((t.m_dir / "fifo.png").c_str(), 0644), 0);
                        return t.m_dir / "fifo.png";
                    }},
        PictureFile{"SymbolicLinkToAFifo",
                    [](PictureFileTest& t) {
                        EXPECT_EQ(::mkfifo((t.m_dir / "fifo").c_str(), 0644), 0);
                        // A relative target is resolved from the link's own directory. QFileInfo
                        // follows the link, so it sees a FIFO and not a regular file.
                        std::filesystem::create_symlink("fifo", t.m_dir / "link.png");
                        return t.m_dir / "link.png";
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the bad files: the same "file:" form loads when the PNG is whole. As a TEST_F
// it has no parameter, so it must not call GetParam().
TEST_F(PictureFileTest, AWholePngLoads)
{
    const std::filesystem::path file = write("whole.png", png());
    const QtPictureLoader loader;
    const platform::PictureRef picture = loader.load("file:" + file.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 8);
    EXPECT_EQ(picture->height, 8);
}

} // namespace
} // namespace qtui
