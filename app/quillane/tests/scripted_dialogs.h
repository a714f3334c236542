#pragma once

// Dialogs answered by the test: the open-file dialog returns the queued answers in order (an
// empty answer is a cancel), every request and message is recorded.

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

    const std::vector<OpenRequest>& requests() const { return m_requests; }
    const std::vector<editor::EditorMessage>& messages() const { return m_messages; }

private:
    std::deque<QString> m_answers;
    std::vector<OpenRequest> m_requests;
    std::vector<editor::EditorMessage> m_messages;
};

} // namespace quillane::testing
