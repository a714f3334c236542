#pragma once

#include "editor/editor_view.h"
#include "editor/form1.h"

#include <QRect>
#include <QWidget>

#include <filesystem>
#include <vector>

namespace platform {
class PropertyStore;
class StoredData;
} // namespace platform

namespace facet {
class FacetButtonWidget;
} // namespace facet

namespace quillane {

using facet::FacetButtonWidget;
class FrameBox;
class ListBox;
class WindowDialogs;

// The editor window: the TM list, the move list, Save and Open, built from the window's stored
// data, and the EditorView that editor::Form1's actions work on. Its load replaces the stored
// icon with Image1's picture.
//
// It opens at its stored client size, with every control in its stored place, and cannot be made
// smaller. Made larger, each control follows the edges of its container that its stored "anchor"
// names: anchored to both left and right (or top and bottom) it grows with the container, to
// right (or bottom) alone it moves with that edge. Set inside another window (the program's main
// window with its menu bar), it is that window's client area.
class Form1Window : public QWidget, public editor::EditorView {
    Q_OBJECT

public:
    // data holds one section per control (Form1, Frame1, Frame2, List1, List2, cmdSave, cmdOpen,
    // cmdAdd, Image1); pictures are read through its loader. An empty applicationFolder means
    // the folder of the running program. Throws platform::StoreError or std::exception for data
    // that does not describe the window.
    Form1Window(const platform::StoredData& data, WindowDialogs& dialogs,
                std::filesystem::path applicationFolder = {}, QWidget* parent = nullptr);
    ~Form1Window() override;

    editor::Form1& form() { return m_form; }
    // The open ROM and its tables, which the other windows reach too.
    editor::Session& session() { return m_session; }
    // The stored client size, the size it opens at and its smallest size.
    QSize defaultSize() const { return m_defaultSize; }
    QSize sizeHint() const override { return m_defaultSize; }
    FrameBox* frame1() const { return m_frame1; }
    FrameBox* frame2() const { return m_frame2; }
    ListBox* list1() const { return m_list1; }
    // The TM list (List1) and the TM chosen in it (-1 for none), for the windows beside it.
    ListBox* tmList() const { return m_list1; }
    int chosenTm() const { return selectedListItem(editor::EditorList::List1); }
    // Shows the chosen TM's move in the move list as the ROM holds it now.
    void showChosenTmMove() { m_form.List1_Click(); }
    ListBox* list2() const { return m_list2; }
    FacetButtonWidget* cmdSave() const { return m_cmdSave; }
    FacetButtonWidget* cmdOpen() const { return m_cmdOpen; }
    FacetButtonWidget* cmdAdd() const { return m_cmdAdd; }

    void clearList(editor::EditorList list) override;
    void appendListItem(editor::EditorList list, std::string_view text) override;
    int listItemCount(editor::EditorList list) const override;
    int selectedListItem(editor::EditorList list) const override;
    void selectListItem(editor::EditorList list, int position) override;
    void setListEnabled(editor::EditorList list, bool enabled) override;
    void setSaveEnabled(bool enabled) override;
    void setCaption(std::string_view caption) override;
    std::filesystem::path showOpenDialog(std::string_view filter, std::string_view title) override;
    void showMessage(const editor::EditorMessage& message) override;
    void showNote(std::string_view note) override;
    bool askQuestion(const editor::EditorMessage& question) override;
    editor::UnsavedChoice askUnsaved(const editor::EditorMessage& question) override;
    std::filesystem::path applicationFolder() const override;
    // The note the window's status area shows (the main window's status bar); empty for none.
    const QString& note() const { return m_note; }

    // The open action with its dialog, as cmdOpen's Click runs it.
    void open();
    // The open action without its dialog, for a ROM named on the command line, dropped or chosen
    // from the recent files. Returns whether it opened.
    bool openRom(const QString& path);
    // cmdSave's Click, when Save is enabled.
    void save();

signals:
    // An open (by any way) identified the ROM at path and listed its moves.
    void romOpened(const QString& path);
    // cmdSave was enabled or disabled.
    void saveEnabledChanged(bool enabled);
    // The note for the status area changed; empty when there is none.
    void noteChanged(const QString& note);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A control's stored place and the container edges it follows.
    struct Anchored {
        QWidget* widget;
        QRect place;
        Qt::Edges edges;
    };

    void build(const platform::StoredData& data);
    FacetButtonWidget* makeButton(const platform::StoredData& data, const char* name);
    void setTabOrder(const platform::StoredData& data);
    void load(const platform::StoredData& data);
    void fillFromHiddenButton();
    ListBox* listBox(editor::EditorList list) const;
    void anchor(QWidget* widget, const platform::PropertyStore& store, QRect place);
    void placeAnchored();
    void opened(bool success);

    WindowDialogs& m_dialogs;
    std::filesystem::path m_applicationFolder;
    QString m_note;
    editor::Session m_session;
    editor::Form1 m_form;
    FrameBox* m_frame1 = nullptr;
    FrameBox* m_frame2 = nullptr;
    ListBox* m_list1 = nullptr;
    ListBox* m_list2 = nullptr;
    FacetButtonWidget* m_cmdSave = nullptr;
    FacetButtonWidget* m_cmdOpen = nullptr;
    FacetButtonWidget* m_cmdAdd = nullptr;
    QSize m_defaultSize;
    // Containers before the controls they hold.
    std::vector<Anchored> m_anchored;
};

} // namespace quillane
