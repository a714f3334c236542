// A drag source for the tests under X: a small window that, once pressed, drags the file named on
// its command line as a file URL (text/uri-list), as a file manager does, through the X server's
// drag and drop. Prints what the drop target answered, and ends ten seconds later.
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
        const Qt::DropAction result = drag->exec(Qt::CopyAction);
        std::printf("%s\n", result == Qt::CopyAction ? "dropped" : "refused");
        std::fflush(stdout);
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
