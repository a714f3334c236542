/*
 * Checks the conversion of filter strings, the set-up of the open dialog and the message box, the
 * masking of a picture and the memory of the last folder. The set-up tests build a dialog and read
 * its properties without running it, so nothing waits for a user. The folder test does run the
 * open dialog, and answerOpenDialog() answers it from a timer that fires inside the dialog's own
 * event loop. The functions ending in _data fill the rows for the test of the same name, which Qt
 * Test runs once for each row.
 */
#include "app/quillane/modal_dialogs.h"
#include "app/quillane/program_settings.h"
#include "app/quillane/window_dialogs.h"
#include "qt/masked_image.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Runs the real open dialog of dialogs; once it is shown, records the folder it lists and then
// chooses file (relative to that folder), or cancels when file is empty.
QString answerOpenDialog(quillane::ModalDialogs& dialogs, const QString& file, QString* shownFolder)
{
    // The timer has to be set before openFile(), which does not return until the dialog is closed.
    // The file name is copied into the lambda, but shownFolder points at the caller's variable.
    QTimer::singleShot(0, [file, shownFolder] {
        // The cast finds the dialog because it is Qt's own widget; a native dialog would not be a
        // QFileDialog on the screen.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        *shownFolder = dialog->directory().absolutePath();
        // The folder is recorded before this point because selectFile() with an absolute path
        // moves the dialog to that file's folder.
        if (file.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(file);
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // file dialog's own version still runs through the cast.
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    return dialogs.openFile(nullptr, {"GBA ROM (*.gba)"}, "Open a Pokemon Advance ROM...");
}

} // namespace

class WindowDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void nameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ROM filter, patterns already named")
            << "GBA ROM (*.gba)|*.gba" << QStringList{"GBA ROM (*.gba)"};
        QTest::newRow("patterns added to the description")
            << "Pictures|*.png;*.bmp" << QStringList{"Pictures (*.png *.bmp)"};
        QTest::newRow("two entries")
            << "ROM|*.gba|All files|*.*" << QStringList{"ROM (*.gba)", "All files (*.*)"};
        QTest::newRow("description without pattern") << "ROM" << QStringList{};
    }

    void nameFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        // The temporary string lives until the call is over, which is long enough for the
        // string_view parameter.
        QCOMPARE(quillane::NameFilters(filter.toStdString()), expected);
    }

    void openDialogIsQtsOwnWithTheFilterAndTitle()
    {
        const auto dialog = quillane::ModalDialogs::makeOpenDialog(nullptr, {"GBA ROM (*.gba)"},
                                                                   "Open a Pokemon Advance ROM...");
        QCOMPARE(dialog->windowTitle(), QString("Open a Pokemon Advance ROM..."));
        QCOMPARE(dialog->nameFilters(), QStringList{"GBA ROM (*.gba)"});
        // answerOpenDialog() depends on this option to reach the dialog as a widget.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    }

    void messageBox_data()
    {
        // The program's icon goes through the table as an int and is cast back in messageBox();
        // Qt's icon keeps its own type.
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QMessageBox::Icon>("expectedIcon");
        QTest::newRow("information")
            << int(editor::MessageIcon::Information) << QString() << QMessageBox::Information;
        QTest::newRow("critical with its reason")
            << int(editor::MessageIcon::Critical) << QString("offset outside the file")
            << QMessageBox::Critical;
    }

    void messageBox()
    {
        QFETCH(int, icon);
        QFETCH(QString, detail);
        QFETCH(QMessageBox::Icon, expectedIcon);
        const editor::EditorMessage message{"Your TM Data was saved successfully.", "Quillane Pro",
                                            static_cast<editor::MessageIcon>(icon),
                                            detail.toStdString()};
        const auto box = quillane::ModalDialogs::makeMessageBox(nullptr, message);
        QCOMPARE(box->text(), QString("Your TM Data was saved successfully."));
        QCOMPARE(box->windowTitle(), QString("Quillane Pro"));
        QCOMPARE(box->icon(), expectedIcon);
        // QCOMPARE wants the same type on both sides, so the single button is wrapped as a set of
        // flags.
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        // The first row has an empty detail, so this also checks that a message without a reason
        // shows no details.
        QCOMPARE(box->detailedText(), detail);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
    }

    void maskColourBecomesTransparent()
    {
        // The two pixels differ by one step of blue, so the mask must match exactly: 192 is
        // dropped and 193 is kept.
        QImage picture(2, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(192, 192, 192));
        picture.setPixel(1, 0, qRgb(192, 192, 193));
        const QImage icon = qtui::MaskedImage(picture, qRgb(192, 192, 192));
        QCOMPARE(icon.format(), QImage::Format_ARGB32);
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        // qRgb() sets alpha to 255, so this checks that the kept pixel is opaque as well as
        // unchanged.
        QCOMPARE(icon.pixel(1, 0), qRgb(192, 192, 193));
    }

    // The dialog opens where the last file was chosen, also in a new run of the program.
    void openDialogStartsInTheLastFolderAcrossRuns()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("roms"));
        const QString rom = dir.filePath("roms/demo.gba");
        QFile file(rom);
        // The file may be empty, but it must exist: the dialog's ExistingFile mode does not accept
        // a missing one.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString settingsFile = dir.filePath("quillane.conf");
        QString shown;
        {
            // The block is the program's first run. At its end the dialogs go first, then
            // QSettings, which writes its pending changes to the file the second run reads.
            QSettings settings(settingsFile, QSettings::IniFormat);
            quillane::ModalDialogs dialogs(&settings);
            QCOMPARE(answerOpenDialog(dialogs, rom, &shown), rom);
        }
        QSettings settings(settingsFile, QSettings::IniFormat);
        QCOMPARE(settings.value(quillane::kLastFolderKey).toString(), dir.filePath("roms"));
        quillane::ModalDialogs dialogs(&settings);
        // The second run cancels, so the folder in shown comes from the stored setting and not
        // from a new choice.
        QCOMPARE(answerOpenDialog(dialogs, {}, &shown), QString());
        QCOMPARE(shown, dir.filePath("roms"));
    }
};

// The macro creates the QApplication that the widgets need before the first test runs.
QTEST_MAIN(WindowDialogsTest)
#include "window_dialogs_test.moc"
