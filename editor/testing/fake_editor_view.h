#pragma once

// An EditorView that keeps the window's visible state in memory and records every call, so that
// tests can check lists, selections, enabling, captions, dialogs and messages.

#include "editor/editor_view.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace editor::testing {

class FakeEditorView : public editor::EditorView {
public:
    struct ListState {
        std::vector<std::string> items;
        int selected = -1;
        // Starts enabled so that a test sees the window disable it.
        bool enabled = true;
    };
    struct Dialog {
        std::string filter;
        std::string title;
    };

    explicit FakeEditorView(std::filesystem::path applicationFolder);

    // The paths the next open-file dialogs return, in order; an empty path is a cancel.
    void answerDialog(std::filesystem::path answer);
    // The answers to the next questions, in order; with none left a question is answered No,
    // and a change not saved is kept (Cancel).
    void answerQuestion(bool yes) { m_questionAnswers.push_back(yes); }
    void answerUnsaved(editor::UnsavedChoice choice) { m_unsavedAnswers.push_back(choice); }
    // A selection made by the user; the caller runs the window's handler afterwards.
    void userSelects(editor::EditorList list, int position);
    // Keeps the visible state but forgets the calls made so far.
    void clearLog();

    const ListState& list(editor::EditorList list) const;
    bool saveEnabled() const { return m_saveEnabled; }
    const std::string& caption() const { return m_caption; }
    const std::vector<Dialog>& dialogs() const { return m_dialogs; }
    const std::vector<editor::EditorMessage>& messages() const { return m_messages; }
    // The note the status area shows now.
    const std::string& note() const { return m_note; }
    // Every question asked, both kinds, in order.
    const std::vector<editor::EditorMessage>& questions() const { return m_questions; }
    // Every call that changed what the window shows, in order ("List2.clear",
    // "List1.select 3", "cmdSave.enabled 0", "caption Quillane Professional", ...). Appends are
    // counted rather than logged one by one ("List2.append x354").
    const std::vector<std::string>& log() const { return m_log; }
    // Calls that broke the port's contract or that a real window could not have made.
    const std::vector<std::string>& violations() const { return m_violations; }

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
    std::filesystem::path applicationFolder() const override { return m_applicationFolder; }
    // A folder of its own under the application folder ("user-profiles"), so that no test reads
    // the profiles of the user who runs it.
    std::filesystem::path userProfileFolder() const override
    {
        return m_applicationFolder / "user-profiles";
    }

private:
    ListState& state(editor::EditorList list);
    void record(std::string entry);

    std::filesystem::path m_applicationFolder;
    ListState m_list1;
    ListState m_list2;
    bool m_saveEnabled = true;
    std::string m_caption;
    std::deque<std::filesystem::path> m_answers;
    std::vector<Dialog> m_dialogs;
    std::vector<editor::EditorMessage> m_messages;
    std::string m_note;
    std::deque<bool> m_questionAnswers;
    std::deque<editor::UnsavedChoice> m_unsavedAnswers;
    std::vector<editor::EditorMessage> m_questions;
    std::vector<std::string> m_log;
    std::vector<std::string> m_violations;
};

const char* ListName(editor::EditorList list);

} // namespace editor::testing
