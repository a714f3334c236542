// facet-gallery: every FacetButton style and switch in one window, or with
// --snapshot DIR one PNG per style written without a display. --palette dark
// and --scheme N start the window with those switches set.

#include "app/facet-gallery/gallery_window.h"
#include "app/facet-gallery/snapshot.h"
#include "platform/font_description.h"
#include "qt/qt_font.h"

#include <QApplication>

#include <cstring>
#include <exception>
#include <iostream>

namespace {

constexpr const char* kUsage =
    "usage: facet-gallery [--snapshot DIR] [--palette light|dark] [--scheme 1-4]\n";

// The stored buttons' usual font for every button that keeps the default.
void useButtonFont()
{
    platform::FontDescription font;
    font.face = "MS Sans Serif";
    font.sizePoints = 8.25;
    QApplication::setFont(qtui::QtFont::toQFont(font));
}

} // namespace

int main(int argc, char** argv)
{
    const char* snapshotFolder = nullptr;
    bool dark = false;
    int scheme = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--snapshot") == 0 && i + 1 < argc) {
            snapshotFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--palette") == 0 && i + 1 < argc &&
                   (std::strcmp(argv[i + 1], "light") == 0 ||
                    std::strcmp(argv[i + 1], "dark") == 0)) {
            dark = std::strcmp(argv[++i], "dark") == 0;
        } else if (std::strcmp(argv[i], "--scheme") == 0 && i + 1 < argc &&
                   std::strlen(argv[i + 1]) == 1 && argv[i + 1][0] >= '1' &&
                   argv[i + 1][0] <= '4') {
            scheme = argv[++i][0] - '0';
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "facet-gallery: unknown argument \"" << argv[i] << "\"\n" << kUsage;
            return 2;
        }
    }
    if (snapshotFolder != nullptr && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    useButtonFont();
    if (snapshotFolder != nullptr) {
        try {
            facet_gallery::WriteSnapshots(QString::fromLocal8Bit(snapshotFolder));
        } catch (const std::exception& error) {
            std::cerr << "facet-gallery: " << error.what() << "\n";
            return 1;
        }
        return 0;
    }
    facet_gallery::GalleryWindow window;
    if (scheme != 0) {
        window.setColorSchemeOfAll(scheme);
    }
    window.setDark(dark);
    window.show();
    return app.exec();
}
