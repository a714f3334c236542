// A drag source for the tests under X: a small window that, once pressed, drags the file named on
// its command line as a file URL (text/uri-list), as a file manager does, through the X server's
// drag and drop. Prints a line at each step, so that a script moves the pointer only once the
// drag holds it and lets the button go only once the target has taken the drag: "dragging",
// "accepted" (the target would take a copy), then what the drop target answered ("dropped" or
// "refused"); it ends ten seconds later.
// Usage: quillane-drag-source FILE X Y (the window's place on the screen).

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

void say(const char* step)
{
    std::printf("%s\n", step);
    std::fflush(stdout);
}

class DragSource : public QWidget {
public:
    explicit DragSource(QString file) : m_file(std::move(file))
    {
        setWindowTitle("Quillane drag source");
        setFixedSize(100, 60);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_file)});
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            if (action == Qt::CopyAction) {
                say("accepted");
            }
        });
        // Run by the drag's own event loop, once the drag holds the pointer.
        QTimer::singleShot(0, this, [] { say("dragging"); });
        const Qt::DropAction result = drag->exec(Qt::CopyAction);
        say(result == Qt::CopyAction ? "dropped" : "refused");
        // Under X the drop target fetches the data after the drop: stay to hand it over.
        QTimer::singleShot(10000, qApp, &QApplication::quit);
    }

private:
    QString m_file;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE X Y\n", argv[0]);
        return 2;
    }
    DragSource source(QString::fromLocal8Bit(argv[1]));
    source.move(QString(argv[2]).toInt(), QString(argv[3]).toInt());
    source.show();
    return QApplication::exec();
}
