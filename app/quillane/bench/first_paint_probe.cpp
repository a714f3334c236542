// The editor program as it starts, ending right after its window's first paint: prints the
// CLOCK_MONOTONIC time of that moment in nanoseconds, for bench_window to subtract its start.

#include "app/quillane/program.h"
#include "app/quillane/program_settings.h"

#include <QApplication>
#include <QEvent>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <exception>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Runs once the paint has been drawn and handed to the window system.
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%lld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillane Pro");
    QApplication::setDesktopFileName("quillane");
    try {
        QSettings settings(quillane::kSettingsOrganisation, quillane::kSettingsApplication);
        quillane::Program program(settings);
        FirstPaint firstPaint;
        program.window().installEventFilter(&firstPaint);
        program.window().show();
        return QApplication::exec();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quillane-first-paint: %s\n", failure.what());
        return 1;
    }
}
