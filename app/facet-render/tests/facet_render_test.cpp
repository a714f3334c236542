// Tests facet-render: its command line, the KEY=VALUE settings it stores, and
// the built program's PNGs, messages and exit status.

#include "app/facet-render/render_request.h"
#include "app/facet-render/stored_setting.h"
#include "platform/property_store.h"
#include "platform/testing/fake_picture_loader.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace facet_render {
namespace {

namespace fs = std::filesystem;

// Settings keep their typed spelling and order even when two name the same key: TX and tx both
// stay, so a later one can override an earlier one. The second also shows that only the first '='
// splits, giving the value "a=b".
TEST(RenderArguments, TakesEveryOptionAndKeepsSettingsInOrder)
{
    const RenderRequest r = ParseRenderArguments(
        {"--props",   "b.txt",    "--set",  "BTYPE=3", "--set",   "TX=",        "--set",
         "tx=a=b",    "--size",   "193x41", "--down",  "--hover", "--disabled", "--focus",
         "--default", "--design", "-o",     "out.png", "--mask",  "mask.png"});
    EXPECT_EQ(r.propsFile, "b.txt");
    using Setting = std::pair<std::string, std::string>;
    EXPECT_EQ(r.settings, (std::vector<Setting>{{"BTYPE", "3"}, {"TX", ""}, {"tx", "a=b"}}));
    EXPECT_EQ(r.width, 193);
    EXPECT_EQ(r.height, 41);
    EXPECT_TRUE(r.down && r.hover && r.disabled && r.focus && r.asDefault && r.design);
    EXPECT_EQ(r.output, "out.png");
    EXPECT_EQ(r.maskOutput, "mask.png");
}

TEST(RenderArguments, RejectsWhatDoesNotFitTheUsage)
{
    // In order: no size, no output, a size without a height, a zero width, a height of 5000, a
    // setting with an empty key, --set with nothing after it, and an unknown option. "0x10" is a
    // width of 0 and a height of 10 here, not a hex number.
    const std::array<std::vector<std::string>, 8> cases = {{
        {"-o", "a.png"},
        {"--size", "10x10"},
        {"--size", "10", "-o", "a.png"},
        {"--size", "0x10", "-o", "a.png"},
        {"--size", "10x5000", "-o", "a.png"},
        {"--size", "10x10", "-o", "a.png", "--set", "=3"},
        {"--size", "10x10", "-o", "a.png", "--set"},
        {"--size", "10x10", "-o", "a.png", "--glow"},
    }};
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_THROW(ParseRenderArguments(args), UsageError);
    }
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty store.
class SettingTest : public ::testing::Test {
protected:
    // The picture is registered with the "file:" prefix because ApplySetting adds it to the value:
    // PICN=icon.png asks the loader for "file:icon.png".
    SettingTest() { loader.addSolid("file:icon.png", 16, 16, 0x00FF00); }

    // Declared before the store, which is given its address, so it is built first and destroyed
    // last.
    platform::FakePictureLoader loader;
    platform::PropertyStore store{&loader};
};

struct NumberCase {
    const char* key;
    const char* value;
    // Signed, so a colour with its top bit set is expected as a negative number, as 0x8000000F is
    // -2147483633.
    std::int32_t stored;
};

// The cases share one store, and BTYPE is written three times, so each value is read back right
// after its own write.
TEST_F(SettingTest, NumbersAreDecimalOrHexBitPatterns)
{
    const std::array<NumberCase, 10> cases = {{
        {"BTYPE", "3", 3},
        {"btype", "14", 14},
        {"PICPOS", "4", 4},
        {"BCOL", "0x804000", 0x804000},
        {"BCOL", "0x8000000F", static_cast<std::int32_t>(0x8000000Fu)},
        {"FX", "+1", 1},
        {"BTYPE", "1", 1},
        {"COLTYPE", "4", 4},
        {"MCOL", "0xFFFFFF", 0xFFFFFF},
        {"FCOL", "0x8000001E", static_cast<std::int32_t>(0x8000001Eu)},
    }};
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        ApplySetting(store, c.key, c.value, loader);
        // Reads with the key as typed, so the "btype" and "BTYPE" cases also need the store to
        // find a name in either case. The fallback 12345 is no expected value, so a key that was
        // not written fails.
        EXPECT_EQ(store.readInt32(c.key, 12345), c.stored);
    }
    // Kept out of the table because MPTR is a 16-bit key and is read back with readInt16. 99 lies
    // outside the run of shapes from 0 to 15 and is accepted as a value of its own.
    ApplySetting(store, "MPTR", "99", loader);
    EXPECT_EQ(store.readInt16("MPTR", 0), 99);
}

TEST_F(SettingTest, BooleansAreMinusOneZeroTrueOrFalse)
{
    // The expected values alternate, so a spelling that wrote nothing would leave the opposite
    // value from the case before it.
    const std::array<std::pair<const char*, bool>, 5> cases = {{
        {"-1", true},
        {"0", false},
        {"True", true},
        {"false", false},
        {"TRUE", true},
    }};
    for (const auto& [value, stored] : cases) {
        SCOPED_TRACE(value);
        ApplySetting(store, "SOFT", value, loader);
        // The fallback is the opposite of the expected value, so a missing key cannot pass.
        EXPECT_EQ(store.readBool("SOFT", !stored), stored);
    }
}

TEST_F(SettingTest, CaptionFontAndPictures)
{
    // The ampersands must come back exactly as given; storing a caption does not interpret them.
    ApplySetting(store, "TX", "Save && &Quit", loader);
    EXPECT_EQ(store.readText("TX", "-"), "Save && &Quit");
    // An empty caption is a stored value: the read gives "" and not the fallback "-".
    ApplySetting(store, "TX", "", loader);
    EXPECT_EQ(store.readText("TX", "-"), "");

    // The value is the braced form that the stored data uses for fonts; a bare face name is
    // refused, as the failure cases below show.
    ApplySetting(store, "FONT", "{face=\"Arial\", size=12, bold=True}", loader);
    const platform::FontDescription font = store.readFont("FONT", {});
    EXPECT_EQ(font.face, "Arial");
    EXPECT_EQ(font.sizePoints, 12);
    EXPECT_TRUE(font.bold);

    ApplySetting(store, "PICN", "icon.png", loader);
    // Stops the test on null, since the next line dereferences the picture.
    ASSERT_NE(store.readPicture("PICN", nullptr), nullptr);
    EXPECT_EQ(store.readPicture("PICN", nullptr)->width, 16);
    // Unlike TX, an empty picture value removes the key, here one that was set just before.
    ApplySetting(store, "PICN", "", loader);
    EXPECT_FALSE(store.contains("PICN"));
}

struct BadCase {
    const char* key;
    const char* value;
    // The start of the expected message. Some cases stop early because the rest is the loader's or
    // the parser's own wording.
    const char* message;
};

TEST_F(SettingTest, UnknownKeysAndBadValuesFailWithAPlainMessage)
{
    // The cases reach different checks. 4294967296 is 2^32, one past the largest 32-bit pattern,
    // and 40000 exceeds 32767, so both fail on width. BTYPE=65536 fits 32 bits and must fail on
    // the style range; cut to 16 bits it would be 0. MPTR=16 fits 16 bits and fails on its range
    // too. 0x8000001F is one above 0x8000001E, which the number test accepts as a system colour.
    const std::array<BadCase, 23> cases = {{
        {"GLOW", "1", "unknown key \"GLOW\""},
        {"BTYPE", "three", "bad value for BTYPE: \"three\" (not a number)"},
        {"BTYPE", "", "bad value for BTYPE: \"\" (not a number)"},
        {"BTYPE", "4294967296", "bad value for BTYPE: \"4294967296\" (outside 32 bits)"},
        {"BCOL", "0x", "bad value for BCOL: \"0x\" (not a number)"},
        {"MPTR", "40000", "bad value for MPTR: \"40000\" (outside 16 bits)"},
        {"BCOL", "0x1FFFFFFFF", "bad value for BCOL: \"0x1FFFFFFFF\" (outside 32 bits)"},
        {"ENAB", "1", "bad value for ENAB: \"1\" (booleans are -1, 0, True or False)"},
        {"PICN", "missing.png", "bad value for PICN: \"missing.png\""},
        {"FONT", "Arial", "bad value for FONT: \"Arial\""},
        // Numbers the button has no meaning for: a style of 99 would draw only a background.
        {"BTYPE", "99", "bad value for BTYPE: \"99\" (a style from 1 to 14)"},
        {"BTYPE", "0", "bad value for BTYPE: \"0\" (a style from 1 to 14)"},
        {"BTYPE", "-1", "bad value for BTYPE: \"-1\" (a style from 1 to 14)"},
        {"BTYPE", "65536", "bad value for BTYPE: \"65536\" (a style from 1 to 14)"},
        {"COLTYPE", "0", "bad value for COLTYPE: \"0\" (a colour scheme from 1 to 4)"},
        {"COLTYPE", "5", "bad value for COLTYPE: \"5\" (a colour scheme from 1 to 4)"},
        {"PICPOS", "5", "bad value for PICPOS: \"5\" (a picture position from 0 to 4)"},
        {"FX", "-1", "bad value for FX: \"-1\" (an effect from 0 to 3)"},
        {"MPTR", "16", "bad value for MPTR: \"16\" (a pointer shape from 0 to 15 or 99"},
        {"MPTR", "-1", "bad value for MPTR: \"-1\" (a pointer shape from 0 to 15 or 99"},
        {"BCOL", "0x01000000", "bad value for BCOL: \"0x01000000\" (a colour 0x00BBGGRR, or"},
        {"FCOLO", "0x8000001F", "bad value for FCOLO: \"0x8000001F\" (a colour 0x00BBGGRR, or"},
        {"MCOL", "0x80000100", "bad value for MCOL: \"0x80000100\" (a colour 0x00BBGGRR, or"},
    }};
    for (const BadCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        try {
            ApplySetting(store, c.key, c.value, loader);
            // Reached only when ApplySetting did not throw. It records the failure and lets the
            // other cases run.
            ADD_FAILURE() << "no error";
        } catch (const SettingError& error) {
            // rfind with position 0 matches only at the start of the text, so this is a prefix
            // test.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
        // No case may leave a value behind. The store is shared by all of them, so a bad value
        // that got stored would show here under its key.
        EXPECT_FALSE(store.contains(c.key));
    }
}

struct ProgramRun {
    // Stays -1 unless the shell exited normally; real exit statuses run from 0 to 255, so the two
    // cannot be confused.
    int status = -1;
    std::string err;
};

// Runs the built facet-render in a fresh temporary folder.
class FacetRenderProgram : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time apart. Tests in one process
    // reuse the path in turn, so the folder is emptied before use as well as after. badge.png is
    // the picture that the settings below refer to.
    FacetRenderProgram()
    {
        dir = fs::temp_directory_path() / ("facet-render-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        QImage badge(32, 32, QImage::Format_RGB32);
        badge.fill(QColor(0, 128, 255));
        badge.save(QString::fromStdString((dir / "badge.png").string()));
    }
    ~FacetRenderProgram() override { fs::remove_all(dir); }

    // `limits` are shell commands run before the program, as "ulimit -f 1".
    ProgramRun run(const std::string& args, const std::string& limits = "") const
    {
        // Lies in the test folder itself, so a listing of that folder includes it, and each run
        // overwrites the last one's text.
        const fs::path err = dir / "stderr.txt";
        // The shell starts in the test folder, so file names in args are relative to it. args is
        // not quoted and is split at spaces. limits needs its own closing ';' before the program's
        // path, and what it sets holds for the program because the same shell starts it. Only the
        // program's stderr is redirected.
        const std::string command = "cd '" + dir.string() + "' && " + limits +
                                    " '" FACET_RENDER_PATH "' " + args + " 2>'" + err.string() +
                                    "'";
        ProgramRun result;
        const int status = std::system(command.c_str());
        // std::system returns a wait status and not the exit code, so the code has to be unpacked
        // from it.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(err);
        std::ostringstream text;
        text << in.rdbuf();
        result.err = text.str();
        return result;
    }

    // A missing or unreadable file gives a null image, and two null images compare equal. Tests
    // therefore assert the exit status before they compare pictures.
    QImage image(const std::string& name) const
    {
        return QImage(QString::fromStdString((dir / name).string()));
    }

    fs::path dir;
};

// Holds no output option, so each test appends its own -o and any extra flags.
constexpr const char* kSave = "--set BTYPE=3 --set COLTYPE=2 --set BCOL=0x804000 --set "
                              "BCOLO=0xC06000 --set FCOL=0xFFFFFF --set TX=Save --set "
                              "PICN=badge.png --size 193x41";

TEST_F(FacetRenderProgram, DrawsEveryPixelOfTheRedrawAndTheShapeApart)
{
    ASSERT_EQ(run(std::string(kSave) + " -o up.png --mask shape.png").status, 0);
    const QImage up = image("up.png");
    ASSERT_EQ(up.size(), QSize(193, 41));
    // The picture has no transparency; which pixels belong to the button is told by the mask file
    // alone.
    EXPECT_FALSE(up.hasAlphaChannel());
    const QImage shape = image("shape.png");
    // An assertion, because the loop below reads pixels by these fixed bounds.
    ASSERT_EQ(shape.size(), QSize(193, 41));
    int cut = 0;
    for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 193; ++x) {
            // Black in the mask is outside the button's shape and white is inside.
            cut += qGray(shape.pixel(x, y)) == 0 ? 1 : 0;
        }
    }
    // Three pixels at each corner of the rounded style.
    EXPECT_EQ(cut, 12);
    // The outermost corner pixel is cut, while its diagonal neighbour already belongs to the
    // button.
    EXPECT_EQ(qGray(shape.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(shape.pixel(1, 1)), 255);
}

TEST_F(FacetRenderProgram, EveryLookDiffersFromTheUpLook)
{
    ASSERT_EQ(run(std::string(kSave) + " -o up.png").status, 0);
    const QImage up = image("up.png");
    // Each pass adds one flag to the same settings, so a difference can come only from that flag.
    // look.png is overwritten each time, and the status check keeps a failed run from comparing
    // the previous look.
    for (const std::string look : {"--down", "--hover", "--disabled", "--focus"}) {
        SCOPED_TRACE(look);
        ASSERT_EQ(run(std::string(kSave) + " " + look + " -o look.png").status, 0);
        const QImage drawn = image("look.png");
        EXPECT_EQ(drawn.size(), up.size());
        EXPECT_NE(drawn, up);
    }
}

TEST_F(FacetRenderProgram, PropsFileDrawsAsTheSameSettingsGivenOneByOne)
{
    // The same values as kSave in the stored form: &H804000& is 0x804000. The picture carries its
    // "file:" prefix here, while --set adds it to a bare path.
    std::ofstream(dir / "save.txt") << "[cmdSave]\nbtype=3\ncoltype=2\nbcol=&H804000&\n"
                                       "bcolo=&HC06000&\nfcol=&HFFFFFF&\ntx=\"Save\"\n"
                                       "picn=picture(\"file:badge.png\")\n";
    ASSERT_EQ(run("--props save.txt --size 193x41 -o props.png").status, 0);
    ASSERT_EQ(run(std::string(kSave) + " -o sets.png").status, 0);
    // Compares the decoded pixels, not the bytes of the files.
    EXPECT_EQ(image("props.png"), image("sets.png"));
    // A setting after the file wins over it.
    ASSERT_EQ(run("--props save.txt --set BTYPE=2 --size 193x41 -o other.png").status, 0);
    // The file says BTYPE 3 and the option says 2, so equal pictures would mean that the option
    // was ignored.
    EXPECT_NE(image("other.png"), image("props.png"));
}

// Status 1 marks settings or files that cannot be used, and status 2 a command line that does not
// fit the usage.
TEST_F(FacetRenderProgram, FailuresExitWithAPlainMessage)
{
    const ProgramRun unknown = run("--set NOPE=1 --size 10x10 -o a.png");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "facet-render: unknown key \"NOPE\"\n");
    const ProgramRun bad = run("--set BTYPE=x --size 10x10 -o a.png");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "facet-render: bad value for BTYPE: \"x\" (not a number)\n");
    // Each section is one button, so this file holds two and there is no telling which to draw.
    std::ofstream(dir / "two.txt") << "[a]\nbtype=1\n[b]\nbtype=2\n";
    const ProgramRun two = run("--props two.txt --size 10x10 -o a.png");
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(two.err, "facet-render: two.txt holds 2 buttons; it must hold one\n");
    // No -o is given, which is a usage error.
    EXPECT_EQ(run("--size 10x10").status, 2);
    // The folder was fresh, so one check at the end covers all the runs above that named a.png.
    EXPECT_FALSE(fs::exists(dir / "a.png"));
}

TEST_F(FacetRenderProgram, PropsFileWithAValueTheButtonCannotTakeIsRefusedWithItsLine)
{
    std::ofstream(dir / "bad.txt") << "[cmdSave]\nbtype=99\ntx=\"Save\"\n";
    const ProgramRun bad = run("--props bad.txt --size 10x10 -o a.png");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "facet-render: bad.txt: line 2: btype=99: BTYPE is a style from 1 to 14\n");
    EXPECT_FALSE(fs::exists(dir / "a.png"));
    // The same value set right again draws.
    EXPECT_EQ(run("--props bad.txt --set BTYPE=3 --size 10x10 -o a.png").status, 0);
}

// The gallery saves its own drawn pictures by their "gallery:" references.
TEST_F(FacetRenderProgram, ReadsAFileTheGallerySaved)
{
    // Both files start with this same text, so plain.png and gallery.png can differ only through
    // the pictures.
    const std::string button = "[cmdStyle5]\nbtype=5\ncoltype=1\ntx=\"&Save\"\n";
    std::ofstream(dir / "plain.txt") << button;
    std::ofstream(dir / "gallery.txt") << button << "picn=picture(\"gallery:disc\")\n"
                                       << "pich=picture(\"gallery:star\")\n";
    const ProgramRun saved = run("--props gallery.txt --size 120x40 -o gallery.png");
    // Prints the program's own message when the run fails.
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_EQ(run("--props plain.txt --size 120x40 -o plain.png").status, 0);
    EXPECT_NE(image("gallery.png"), image("plain.png"));
    ASSERT_EQ(run("--props gallery.txt --size 120x40 --hover -o hover.png").status, 0);
    // The hovered button must not look like the resting one; the file gives it the star as pich
    // and the disc as picn.
    EXPECT_NE(image("hover.png"), image("gallery.png"));
}

TEST_F(FacetRenderProgram, WritesThePictureWholeOrNotAtAllAndSaysWhy)
{
    // Old content at the target, so that a failed write can be shown to leave it alone.
    std::ofstream(dir / "old.png") << "old";
    // A disk that takes 512 bytes, as a full one would; the write's signal is ignored, as a
    // write to a full disk raises none.
    const ProgramRun full =
        run(std::string(kSave) + " --size 400x300 -o old.png", "ulimit -f 1; trap '' XFSZ;");
    EXPECT_EQ(full.status, 1);
    // The limit holds for stderr.txt as well; this message is short enough to fit.
    EXPECT_EQ(full.err, "facet-render: cannot write old.png: File too large\n");
    std::ifstream old(dir / "old.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
    // Nothing half-written is left beside it.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no fixed order.
    std::sort(names.begin(), names.end());
    // badge.png comes from the fixture and stderr.txt from run(); any other name would be a
    // leftover of the failed write.
    EXPECT_EQ(names, (std::vector<std::string>{"badge.png", "old.png", "stderr.txt"}));

    // A folder cannot be replaced by a file, so this write fails for another reason than lack of
    // space.
    fs::create_directory(dir / "folder");
    const ProgramRun folder = run(std::string(kSave) + " -o folder");
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err.rfind("facet-render: cannot write folder: ", 0), 0u) << folder.err;
    // The reason's wording is left open; the message only has to be longer than one with an empty
    // reason.
    EXPECT_GT(folder.err.size(), std::string("facet-render: cannot write folder: \n").size());
}

} // namespace
} // namespace facet_render
