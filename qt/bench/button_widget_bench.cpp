// FacetButtonWidget against QPushButton: a full redraw of the editor's Save
// button, and the redraw with the widget's paint into a QImage, beside a
// Fusion QPushButton of the same size and icon rendered the same way, with
// their ratios; the heap each button takes; and, on an X server (xvfb-run),
// what a hovered button costs while the pointer rests on it (qt/bench/hover_cpu measures the
// same from outside the program).

#include "button/input/button_input.h"
#include "button/model/facet_button.h"
#include "platform/stored_data.h"
#include "qt/facet_button_widget.h"
#include "qt/facet_button_widget_private.h"
#include "qt/qt_font.h"
#include "qt/qt_picture_loader.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 193;
constexpr int kHeight = 41;

// The editor's Save button as its window stores it, enabled.
constexpr const char* kSaveButton =
    "[cmdSave]\n"
    "btype=3\ntx=\"Save\"\nenab=True\n"
    "font={face=\"MS Sans Serif\", size=8.25, weight=400, charset=0, bold=False, italic=False, "
    "underline=False, strikethrough=False}\n"
    "coltype=1\nfocusr=True\nbcol=&HD7D7D7&\nbcolo=&HD7D7D7&\nfcol=&H0&\nfcolo=&H0&\n"
    "mcol=&HC0C0C0&\nmptr=1\npicn=picture(\"file:" QUILLANE_SAVE_ICON "\")\n"
    "umcol=True\nsoft=False\npicpos=0\nngrey=False\nfx=0\nhand=False\ncheck=False\nvalue=False\n";

std::unique_ptr<qtui::FacetButtonWidget> makeSaveButton(QWidget* parent = nullptr)
{
    static const qtui::QtPictureLoader loader;
    const platform::StoredData data = platform::StoredData::parse(kSaveButton, &loader);
    std::unique_ptr<qtui::FacetButtonWidget> widget(
        qtui::newStoredButton("cmdSave", *data.find("cmdSave"), parent));
    widget->resize(kWidth, kHeight);
    return widget;
}

void BM_FacetButtonRedraw(benchmark::State& state)
{
    auto widget = makeSaveButton();
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    button::FacetButton& facet = qtui::buttonOf(*widget);
    for (auto _ : state) {
        facet.Redraw(button::StateUp, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FacetButtonRedraw);

// The button's whole cost to the screen: the redraw and the widget's paint,
// which presents the buffer the redraw drew into, the surface buttons share.
void BM_FacetButtonRedrawAndRender(benchmark::State& state)
{
    auto widget = makeSaveButton();
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        qtui::buttonOf(*widget).Redraw(button::StateUp, true);
        widget->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FacetButtonRedrawAndRender);

void renderPushButton(benchmark::State& state, bool withIcon)
{
    QPushButton push("Save");
    push.setStyle(QStyleFactory::create("Fusion"));
    push.resize(kWidth, kHeight);
    if (withIcon) {
        push.setIcon(QIcon(QUILLANE_SAVE_ICON));
        push.setIconSize(QSize(32, 32));
    }
    push.setAttribute(Qt::WA_DontShowOnScreen);
    push.show();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        push.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_QPushButtonRender(benchmark::State& state)
{
    renderPushButton(state, false);
}
BENCHMARK(BM_QPushButtonRender);

void BM_QPushButtonRenderWithIcon(benchmark::State& state)
{
    renderPushButton(state, true);
}
BENCHMARK(BM_QPushButtonRenderWithIcon);

// The two above side by side: batches of the button's redraw and paint and of
// the QPushButton's paint take turns, so that a machine busy with other work
// slows both alike and the ratio stays the one a quiet machine shows.
void BM_RedrawAndRenderAgainstPushButton(benchmark::State& state)
{
    constexpr int kBatch = 200;
    auto widget = makeSaveButton();
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    QPushButton push("Save");
    push.setStyle(QStyleFactory::create("Fusion"));
    push.resize(kWidth, kHeight);
    push.setIcon(QIcon(QUILLANE_SAVE_ICON));
    push.setIconSize(QSize(32, 32));
    push.setAttribute(Qt::WA_DontShowOnScreen);
    push.show();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    using Clock = std::chrono::steady_clock;
    Clock::duration facet{};
    Clock::duration pushed{};
    std::int64_t batches = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            qtui::buttonOf(*widget).Redraw(button::StateUp, true);
            widget->render(&image);
        }
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            push.render(&image);
        }
        facet += middle - start;
        pushed += Clock::now() - middle;
        ++batches;
        benchmark::DoNotOptimize(image.constBits());
    }
    const auto perCall = [&](Clock::duration total) {
        return std::chrono::duration<double, std::nano>(total).count() /
               static_cast<double>(batches * kBatch);
    };
    state.counters["FacetButton_ns"] = perCall(facet);
    state.counters["QPushButton_ns"] = perCall(pushed);
    state.counters["ratio"] = perCall(facet) / perCall(pushed);
}
BENCHMARK(BM_RedrawAndRenderAgainstPushButton)->MinTime(2.0);

// What a program sees through the public API: a caption change drawn to pixels, setText then
// render, for the editor's Save button made with the widget's own setters and for a Fusion
// QPushButton of the same size and icon, in alternating batches as above. The figure to hold:
// ratio at most 0.5.
void BM_CaptionChangeAgainstPushButton(benchmark::State& state)
{
    constexpr int kBatch = 200;
    facet::FacetButtonWidget button(QStringLiteral("cmdSave"), nullptr);
    button.setButtonType(facet::FacetButtonWidget::StyleRoundedGradient);
    button.setColorScheme(facet::FacetButtonWidget::SchemeCustom);
    button.setBackColor(QColor(0xD7, 0xD7, 0xD7));
    button.setIconSize(QSize(32, 32));
    button.setIcon(QIcon(QUILLANE_SAVE_ICON));
    button.resize(kWidth, kHeight);
    button.setAttribute(Qt::WA_DontShowOnScreen);
    button.show();
    QPushButton push("Save");
    push.setStyle(QStyleFactory::create("Fusion"));
    push.resize(kWidth, kHeight);
    push.setIcon(QIcon(QUILLANE_SAVE_ICON));
    push.setIconSize(QSize(32, 32));
    push.setAttribute(Qt::WA_DontShowOnScreen);
    push.show();
    const std::array<QString, 2> captions = {QStringLiteral("Save"), QStringLiteral("Saved")};
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    using Clock = std::chrono::steady_clock;
    Clock::duration facet{};
    Clock::duration pushed{};
    std::int64_t batches = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            button.setText(captions[static_cast<std::size_t>(i % 2)]);
            button.render(&image);
        }
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            push.setText(captions[static_cast<std::size_t>(i % 2)]);
            push.render(&image);
        }
        facet += middle - start;
        pushed += Clock::now() - middle;
        ++batches;
        benchmark::DoNotOptimize(image.constBits());
    }
    const auto perCall = [&](Clock::duration total) {
        return std::chrono::duration<double, std::nano>(total).count() /
               static_cast<double>(batches * kBatch);
    };
    state.counters["FacetButton_ns"] = perCall(facet);
    state.counters["QPushButton_ns"] = perCall(pushed);
    state.counters["ratio"] = perCall(facet) / perCall(pushed);
}
BENCHMARK(BM_CaptionChangeAgainstPushButton)->MinTime(2.0);

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Bytes of heap per button for 64 buttons of 193 x 41 shown and painted in a
// window. With `ownWindow` the window is just large enough for its buttons,
// so each button also takes the window's pixels it covers, as buttons do on
// a screen; without, the window is there first and only the buttons count.
// The surface all buttons draw into is made in the uncounted first round, as
// it is once in a program.
template <class Make>
double heapPerButton(Make make, bool ownWindow)
{
    constexpr int kColumns = 8;
    constexpr int kRows = 8;
    const std::size_t before = heapInUse();
    auto window = std::make_unique<QWidget>();
    window->resize(kColumns * kWidth, kRows * kHeight);
    window->show();
    QApplication::processEvents();
    const std::size_t withWindow = heapInUse();
    for (int i = 0; i < kColumns * kRows; ++i) {
        QWidget* button = make(window.get());
        button->setGeometry((i % kColumns) * kWidth, (i / kColumns) * kHeight, kWidth, kHeight);
        button->show();
    }
    window->repaint();
    QApplication::processEvents();
    const std::size_t after = heapInUse();
    return static_cast<double>(after - (ownWindow ? before : withWindow)) / (kColumns * kRows);
}

QStyle* fusion()
{
    static QStyle* style = QStyleFactory::create("Fusion");
    return style;
}

QWidget* makePushButton(QWidget* parent)
{
    auto* push = new QPushButton("Save", parent);
    push->setStyle(fusion());
    push->setIcon(QIcon(QUILLANE_SAVE_ICON));
    push->setIconSize(QSize(32, 32));
    return push;
}

QWidget* makeFacetButton(QWidget* parent)
{
    return makeSaveButton(parent).release();
}

// Arg 1: the buttons' own heap and the window's pixels they cover; arg 0: their own heap alone.
void BM_HeapPerButton(benchmark::State& state)
{
    const bool ownWindow = state.range(0) != 0;
    // A first round of each, uncounted: the caches Qt fills once for any number of buttons.
    heapPerButton(makePushButton, ownWindow);
    heapPerButton(makeFacetButton, ownWindow);
    for (auto _ : state) {
        const double push = heapPerButton(makePushButton, ownWindow);
        const double facet = heapPerButton(makeFacetButton, ownWindow);
        state.counters["QPushButton_bytes"] = push;
        state.counters["FacetButton_bytes"] = facet;
        state.counters["ratio"] = facet / push;
    }
}
BENCHMARK(BM_HeapPerButton)->Arg(0)->Arg(1)->Iterations(1);

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Clock ticks the X server has used, found by the display it serves; -1 if unknown.
long serverTicks()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (!cmdline.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (args.isEmpty() || !args.first().endsWith("Xvfb") || !args.contains(display.toUtf8())) {
            continue;
        }
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) {
            return -1;
        }
        const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
        // utime and stime are fields 14 and 15; after "pid (comm)" they are 12 and 13.
        return fields.value(11).toLong() + fields.value(12).toLong();
    }
    return -1;
}

struct Usage {
    double processPercent = 0;
    double serverPercent = -1;
    int ticks = 0;
};

Usage runFor(int milliseconds, const QTimer& timer)
{
    int ticks = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    const long serverBefore = serverTicks();
    const double before = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double used = cpuSeconds() - before;
    const long serverAfter = serverTicks();
    QObject::disconnect(counting);
    Usage usage;
    usage.processPercent = 100.0 * used / wall;
    if (serverBefore >= 0 && serverAfter >= 0) {
        usage.serverPercent =
            100.0 * static_cast<double>(serverAfter - serverBefore) / sysconf(_SC_CLK_TCK) / wall;
    }
    usage.ticks = static_cast<int>(ticks / wall);
    return usage;
}

// The Save button shown in a small window on the X server, settled after its first paint.
struct ShownButton {
    QWidget window;
    std::unique_ptr<qtui::FacetButtonWidget> widget;

    ShownButton()
    {
        window.setGeometry(0, 0, 240, 90);
        widget = makeSaveButton(&window);
        widget->move(20, 20);
        window.show();
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
    }
};

// Percent of one core the program (and the X server) use while one button is
// hovered (the pointer at rest on it), and while nothing hovers; ticks_per_s counts OverTimer's
// ticks, which a leave event makes needless on X.
void BM_HoverPollingCpu(benchmark::State& state)
{
    if (QGuiApplication::platformName() != "xcb") {
        state.SkipWithError("needs an X server: run under xvfb-run");
        return;
    }
    ShownButton shown;
    auto& widget = shown.widget;
    QEventLoop settle;
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QCursor::setPos(500, 500);
        QTimer::singleShot(100, &settle, &QEventLoop::quit);
        settle.exec();
        const Usage idle = runFor(seconds * 1000, qtui::overTimerOf(*widget));
        QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
        QTimer::singleShot(100, &settle, &QEventLoop::quit);
        settle.exec();
        if (qtui::buttonOf(*widget).state().IsOver == button::kFalse) {
            state.SkipWithError("the pointer did not reach the button");
            return;
        }
        const Usage hovered = runFor(seconds * 1000, qtui::overTimerOf(*widget));
        state.counters["idle_cpu_pct"] = idle.processPercent;
        state.counters["hover_cpu_pct"] = hovered.processPercent;
        state.counters["polling_cpu_pct"] = hovered.processPercent - idle.processPercent;
        state.counters["xserver_idle_pct"] = idle.serverPercent;
        state.counters["xserver_hover_pct"] = hovered.serverPercent;
        state.counters["ticks_per_s"] = hovered.ticks;
    }
}
BENCHMARK(BM_HoverPollingCpu)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

// One hover test as the tick makes it, on the real server.
void BM_IsCursorOverControl(benchmark::State& state)
{
    if (QGuiApplication::platformName() != "xcb") {
        state.SkipWithError("needs an X server: run under xvfb-run");
        return;
    }
    ShownButton shown;
    auto& widget = shown.widget;
    QEventLoop settle;
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(qtui::inputOf(*widget).IsCursorOverControl());
    }
}
BENCHMARK(BM_IsCursorOverControl);

// Prints each run and, at the end, the button's time over QPushButton's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto ratio = [this](const char* ours, const char* theirs) {
            if (m_times.count(ours) != 0 && m_times.count(theirs) != 0 && m_times[theirs] > 0) {
                std::printf("%s / %s = %.3f\n", ours, theirs, m_times[ours] / m_times[theirs]);
            }
        };
        ratio("BM_FacetButtonRedraw", "BM_QPushButtonRender");
        ratio("BM_FacetButtonRedraw", "BM_QPushButtonRenderWithIcon");
        // The target: redraw and present against the push button of the same size and icon.
        ratio("BM_FacetButtonRedrawAndRender", "BM_QPushButtonRenderWithIcon");
    }

private:
    std::map<std::string, double> m_times;
};

// The platform's notes (masks on windows it cannot shape) would break up the table.
void dropNotes(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(dropNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    platform::FontDescription font;
    font.face = "MS Sans Serif";
    font.sizePoints = 8.25;
    QApplication::setFont(qtui::QtFont::toQFont(font));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
