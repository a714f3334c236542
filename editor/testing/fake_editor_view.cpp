/*
 * Stands in for the editor window in tests. Calls that change the window update in-memory state
 * and add to one log, while the list queries only read that state. Dialogs and questions take
 * their answers from queues that a test fills beforehand, oldest first. Calls outside the rules go
 * to a separate list of violations, so a test carries on and can be failed for them at its end.
 */
#include "editor/testing/fake_editor_view.h"

namespace editor::testing {

using editor::EditorList;

const char* ListName(EditorList list)
{
    return list == EditorList::List1 ? "List1" : "List2";
}

FakeEditorView::FakeEditorView(std::filesystem::path applicationFolder)
    : m_applicationFolder(std::move(applicationFolder))
{
}

void FakeEditorView::answerDialog(std::filesystem::path answer)
{
    m_answers.push_back(std::move(answer));
}

// Nothing is logged here, because the log holds what the window did, not the user. A refused
// selection leaves the old one in place.
void FakeEditorView::userSelects(EditorList list, int position)
{
    ListState& target = state(list);
    if (!target.enabled) {
        m_violations.push_back(std::string("the user selected in disabled ") + ListName(list));
        return;
    }
    if (position < 0 || position >= int(target.items.size())) {
        m_violations.push_back(std::string("the user selected outside ") + ListName(list));
        return;
    }
    target.selected = position;
}

void FakeEditorView::clearLog()
{
    m_log.clear();
}

const FakeEditorView::ListState& FakeEditorView::list(EditorList list) const
{
    return list == EditorList::List1 ? m_list1 : m_list2;
}

FakeEditorView::ListState& FakeEditorView::state(EditorList list)
{
    return list == EditorList::List1 ? m_list1 : m_list2;
}

void FakeEditorView::record(std::string entry)
{
    m_log.push_back(std::move(entry));
}

void FakeEditorView::clearList(EditorList list)
{
    state(list).items.clear();
    // An old position would point at an item that is gone.
    state(list).selected = -1;
    record(std::string(ListName(list)) + ".clear");
}

void FakeEditorView::appendListItem(EditorList list, std::string_view text)
{
    state(list).items.emplace_back(text);
    // Runs of appends collapse into one entry with a count.
    const std::string prefix = std::string(ListName(list)) + ".append x";
    // The count is read back from the text after the prefix: "List2.append x353" becomes
    // "List2.append x354". Another entry in between, or clearLog(), starts a new run at x1.
    if (!m_log.empty() && m_log.back().starts_with(prefix)) {
        m_log.back() = prefix + std::to_string(std::stoi(m_log.back().substr(prefix.size())) + 1);
    } else {
        record(prefix + "1");
    }
}

int FakeEditorView::listItemCount(EditorList list) const
{
    return int(this->list(list).items.size());
}

int FakeEditorView::selectedListItem(EditorList list) const
{
    return this->list(list).selected;
}

void FakeEditorView::selectListItem(EditorList list, int position)
{
    ListState& target = state(list);
    // Here -1 is allowed and clears the selection, unlike in userSelects(): with 3 items, -1 to 2
    // pass. The cast to int keeps the comparison signed; against an unsigned size, -1 would count
    // as huge and be refused.
    if (position < -1 || position >= int(target.items.size())) {
        m_violations.push_back(std::string("position ") + std::to_string(position) +
                               " selected outside " + ListName(list));
        return;
    }
    target.selected = position;
    record(std::string(ListName(list)) + ".select " + std::to_string(position));
}

void FakeEditorView::setListEnabled(EditorList list, bool enabled)
{
    state(list).enabled = enabled;
    record(std::string(ListName(list)) + ".enabled " + (enabled ? "1" : "0"));
}

void FakeEditorView::setSaveEnabled(bool enabled)
{
    m_saveEnabled = enabled;
    record(std::string("cmdSave.enabled ") + (enabled ? "1" : "0"));
}

void FakeEditorView::setCaption(std::string_view caption)
{
    m_caption = caption;
    record("caption " + m_caption);
}

std::filesystem::path FakeEditorView::showOpenDialog(std::string_view filter,
                                                     std::string_view title)
{
    m_dialogs.push_back({std::string(filter), std::string(title)});
    record("dialog");
    // An unexpected dialog is a violation yet returns the same empty path as a cancel, so the
    // caller goes on. A queued empty path is a cancel without a violation.
    if (m_answers.empty()) {
        m_violations.push_back("an open-file dialog that no test answered");
        return {};
    }
    std::filesystem::path answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

void FakeEditorView::showMessage(const editor::EditorMessage& message)
{
    m_messages.push_back(message);
    record("message " + message.text);
}

void FakeEditorView::showNote(std::string_view note)
{
    m_note = note;
    record("note " + m_note);
}

bool FakeEditorView::askQuestion(const editor::EditorMessage& question)
{
    m_questions.push_back(question);
    record("question " + question.text);
    // The front answer is read before it is removed, and an empty queue gives No without a
    // violation.
    const bool yes = !m_questionAnswers.empty() && m_questionAnswers.front();
    if (!m_questionAnswers.empty()) {
        m_questionAnswers.pop_front();
    }
    return yes;
}

editor::UnsavedChoice FakeEditorView::askUnsaved(const editor::EditorMessage& question)
{
    m_questions.push_back(question);
    record("unsaved " + question.text);
    if (m_unsavedAnswers.empty()) {
        return editor::UnsavedChoice::Cancel;
    }
    const editor::UnsavedChoice choice = m_unsavedAnswers.front();
    m_unsavedAnswers.pop_front();
    return choice;
}

} // namespace editor::testing
