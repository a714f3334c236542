#pragma once

#include "editor/editor_view.h"
#include "editor/form1.h"

#include <QWidget>

#include <filesystem>

namespace platform {
class StoredData;
}

namespace qtui {

class FacetButtonWidget;
class FrameBox;
class ListBox;
class WindowDialogs;

// The editor window: the TM list, the move list, Save and Open, built from the window's stored
// data, and the EditorView that editor::Form1's actions work on. Its load replaces the stored
// icon with Image1's picture.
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
    FrameBox* frame1() const { return m_frame1; }
    FrameBox* frame2() const { return m_frame2; }
    ListBox* list1() const { return m_list1; }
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
    std::filesystem::path applicationFolder() const override;

private:
    void build(const platform::StoredData& data);
    FacetButtonWidget* makeButton(const platform::StoredData& data, const char* name);
    void setTabOrder(const platform::StoredData& data);
    void load(const platform::StoredData& data);
    void fillFromHiddenButton();
    ListBox* listBox(editor::EditorList list) const;

    WindowDialogs& m_dialogs;
    std::filesystem::path m_applicationFolder;
    editor::Form1 m_form;
    FrameBox* m_frame1 = nullptr;
    FrameBox* m_frame2 = nullptr;
    ListBox* m_list1 = nullptr;
    ListBox* m_list2 = nullptr;
    FacetButtonWidget* m_cmdSave = nullptr;
    FacetButtonWidget* m_cmdOpen = nullptr;
    FacetButtonWidget* m_cmdAdd = nullptr;
};

} // namespace qtui
