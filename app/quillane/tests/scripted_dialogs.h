#pragma once

// Dialogs answered by the test: the open-file and save dialogs return the queued answers in order
// (an empty answer is a cancel), questions their own; every request, question and message is
// recorded.

#include "app/quillane/window_dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace quillane::testing {

class ScriptedDialogs : public quillane::WindowDialogs {
public:
    struct OpenRequest {
        QStringList nameFilters;
        QString title;
    };

    void answer(const QString& path) { m_answers.push_back(path); }

    QString openFile(QWidget*, const QStringList& nameFilters, const QString& title) override
    {
        m_requests.push_back({nameFilters, title});
        if (m_answers.empty()) {
            return {};
        }
        const QString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    void message(QWidget*, const editor::EditorMessage& message) override
    {
        m_messages.push_back(message);
    }

    // A question is answered from the queued answers in order, No when none is left.
    void answerQuestion(bool yes) { m_questionAnswers.push_back(yes); }
    bool ask(QWidget*, const QString&, const QString& question) override
    {
        m_questions.push_back(question);
        if (m_questionAnswers.empty()) {
            return false;
        }
        const bool yes = m_questionAnswers.front();
        m_questionAnswers.pop_front();
        return yes;
    }

    // A change not saved is answered from its own queue, Cancel when none is left; the question
    // is recorded with the others.
    void answerUnsaved(editor::UnsavedChoice choice) { m_unsavedAnswers.push_back(choice); }
    editor::UnsavedChoice askUnsaved(QWidget*, const QString&, const QString& question) override
    {
        m_questions.push_back(question);
        if (m_unsavedAnswers.empty()) {
            return editor::UnsavedChoice::Cancel;
        }
        const editor::UnsavedChoice choice = m_unsavedAnswers.front();
        m_unsavedAnswers.pop_front();
        return choice;
    }

    // A save dialog takes the open dialog's queued answers too.
    QString saveFile(QWidget* parent, const QStringList& nameFilters, const QString& title) override
    {
        return openFile(parent, nameFilters, title);
    }

    const std::vector<OpenRequest>& requests() const { return m_requests; }
    const std::vector<editor::EditorMessage>& messages() const { return m_messages; }
    const std::vector<QString>& questions() const { return m_questions; }

private:
    std::deque<QString> m_answers;
    std::vector<OpenRequest> m_requests;
    std::vector<editor::EditorMessage> m_messages;
    std::deque<bool> m_questionAnswers;
    std::deque<editor::UnsavedChoice> m_unsavedAnswers;
    std::vector<QString> m_questions;
};

} // namespace quillane::testing
