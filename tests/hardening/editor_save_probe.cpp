// The editor's open, TM selection and save on a fake window, as a program of its own, so that the
// write-fault tests can preload their shim into it as they do into quillane-tm:
//   editor_save_probe APP ROM TM MOVE
// opens ROM with the profiles of APP/Data, selects TM index TM (0 for TM01) and move position MOVE
// (0 for move 1), clicks Save, and prints the last message's text and its detail, a line each.

#include "editor/form1.h"
#include "editor/testing/fake_editor_view.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: editor_save_probe APP ROM TM MOVE\n";
        return 2;
    }
    editor::testing::FakeEditorView view(argv[1]);
    editor::Session session;
    editor::Form1 form(view, session);
    form.showStartState();
    view.answerDialog(argv[2]);
    form.cmdOpen_Click();
    if (!view.messages().empty()) {
        std::cout << view.messages().back().text << '\n' << view.messages().back().detail << '\n';
        return 1;
    }
    view.userSelects(editor::EditorList::List1, std::stoi(argv[3]));
    form.List1_Click();
    view.userSelects(editor::EditorList::List2, std::stoi(argv[4]));
    form.cmdSave_Click();
    if (view.messages().empty()) {
        return 1;
    }
    std::cout << view.messages().back().text << '\n' << view.messages().back().detail << '\n';
    return 0;
}
