// facet-render: draws one FacetButton without a display, with the real font,
// and writes what its redraw drew as a PNG.

#include "app/facet-render/render_request.h"
#include "app/facet-render/stored_setting.h"
#include "app/facet-tools/gallery_pictures.h"
#include "app/facet-tools/whole_file.h"
#include "button/model/facet_button.h"
#include "button/model/stored_values.h"
#include "platform/property_store.h"
#include "platform/stored_data.h"
#include "qt/facet_button_widget.h"
#include "qt/facet_button_widget_private.h"
#include "qt/qt_font.h"

#include <QApplication>
#include <QFile>
#include <QImage>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Exit statuses: 1 when a valid command line could not be carried out, 2 when the command line
// itself is wrong.
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// Not derived from std::exception, so the handlers for library errors in this program let it pass,
// and main prints its message.
struct Failure {
    std::string message;
};

// The one section of a stored-data file.
platform::PropertyStore loadProps(const std::string& path, const platform::PictureLoader& loader)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        throw Failure{"cannot read " + path + ": " + file.errorString().toStdString()};
    }
    const QByteArray text = file.readAll();
    try {
        // The length is passed along, so a zero byte in the file does not end the text early.
        const platform::StoredData data =
            platform::StoredData::parse(std::string_view(text.constData(), text.size()), &loader);
        const std::vector<std::string> names = data.sectionNames();
        // An empty file is refused here too, as holding 0 buttons. This Failure leaves the try
        // block untouched, since the handler takes StoreError alone.
        if (names.size() != 1) {
            throw Failure{path + " holds " + std::to_string(names.size()) +
                          " buttons; it must hold one"};
        }
        // The name comes from the same data, so the lookup finds it. The store is returned by
        // value because data ends with this block.
        return *data.find(names.front());
    } catch (const platform::StoreError& error) {
        throw Failure{path + ": " + error.what()};
    }
}

// Makes a picture of the region with one byte per pixel, 255 inside and 0 outside. Rows are
// fetched through scanLine because QImage pads them to four bytes: a width of 5 takes 8 bytes per
// row.
QImage shapeImage(const platform::Region& shape, int width, int height)
{
    QImage mask(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* line = mask.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[x] = shape.contains(x, y) ? 255 : 0;
        }
    }
    return mask;
}

// Only errors reach the terminal; the platform's notes do not concern the user.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << "facet-render: " << message.toStdString() << "\n";
    }
}

void save(const QImage& image, const std::string& path)
{
    try {
        facet_tools::WriteWholePng(QString::fromStdString(path), image);
    } catch (const std::runtime_error& error) {
        throw Failure{error.what()};
    }
}

// Merges the stored values, checks them, builds the button, sets its look and saves the drawing,
// in that order. Problems are thrown and main turns them into an exit status, so a return means
// success.
int render(const facet_render::RenderRequest& request)
{
    // PNG files and resources, and the pictures of a file the gallery saved.
    const facet_tools::GalleryPictureLoader loader;
    platform::PropertyStore store = request.propsFile.empty()
                                        ? platform::PropertyStore(&loader)
                                        : loadProps(request.propsFile, loader);
    // Applied on top of the file's values and in the given order, so the command line overrides
    // the file.
    for (const auto& [key, value] : request.settings) {
        facet_render::ApplySetting(store, key, value, loader);
    }
    // Checked after the merge, so values from both sources are covered before a button is built
    // from them.
    if (const std::string problem = button::StoredDataProblem(store); !problem.empty()) {
        throw Failure{request.propsFile.empty() ? problem : request.propsFile + ": " + problem};
    }
    // Comes after the settings, so --disabled wins even over --set ENAB=True.
    if (request.disabled) {
        store.writeBool("ENAB", false);
    }

    // The stored buttons' usual font unless FONT says otherwise.
    platform::FontDescription font;
    font.face = "MS Sans Serif";
    font.sizePoints = 8.25;
    // Set before the button exists, so that it starts out with this font.
    QApplication::setFont(qtui::QtFont::toQFont(font));

    std::unique_ptr<qtui::FacetButtonWidget> widget;
    try {
        // Without a parent the button has no Qt owner, so the unique_ptr has to delete it.
        widget.reset(qtui::newStoredButton("facetRender", store, nullptr));
    } catch (const std::exception& error) {
        throw Failure{error.what()};
    }
    QString failure;
    // The handler runs directly during the emit, so failure is already filled when it is tested
    // after the redraw. Of several messages the last one stays.
    QObject::connect(&*widget, &qtui::FacetButtonWidget::handlerFailed,
                     [&failure](const QString& message) { failure = message; });
    widget->setUserMode(!request.design);
    widget->setDisplayAsDefault(request.asDefault);
    // Shown without a window: the resize and the show run, nothing takes the focus.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->resize(request.width, request.height);
    widget->show();

    button::FacetButton& facet = qtui::buttonOf(*widget);
    // Set after the show and right before the redraw, so events of the show cannot replace the
    // requested look.
    facet.state().IsOver = button::toBool16(request.hover);
    facet.state().HasFocus = button::toBool16(request.focus);
    try {
        facet.Redraw(request.down ? button::StateDown : button::StateUp, true);
    } catch (const std::exception& error) {
        throw Failure{error.what()};
    }
    // Tested before anything is saved, so a failed handler leaves no output file.
    if (!failure.isEmpty()) {
        throw Failure{failure.toStdString()};
    }
    save(widget->image(), request.output);
    // The mask is written second; if that fails, the picture is already on disk.
    if (!request.maskOutput.empty()) {
        save(shapeImage(facet.shapeRegion(), request.width, request.height), request.maskOutput);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    facet_render::RenderRequest request;
    try {
        request = facet_render::ParseRenderArguments(args);
    } catch (const facet_render::UsageError& error) {
        std::cerr << "facet-render: " << error.message << "\n" << facet_render::Usage();
        return kUsageError;
    }
    // Answered before Qt starts, so the help needs no platform plugin.
    if (request.help) {
        std::cout << facet_render::Usage();
        return 0;
    }
    // Headless wherever it runs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // QApplication reads this variable when it is constructed, so it must be set earlier. A
        // value chosen by the user is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Installed before the application object, so messages from its start are filtered too.
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    try {
        return render(request);
    } catch (const facet_render::SettingError& error) {
        std::cerr << "facet-render: " << error.what() << "\n";
    } catch (const Failure& failure) {
        std::cerr << "facet-render: " << failure.message << "\n";
    }
    // Both handlers end up here after printing their message.
    return kFailure;
}
