#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Records every message and answers questions from a script; when it runs dry, Yes to a
// Yes/No question and Ignore to Abort/Retry/Ignore.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        std::string text;
        DialogKind kind;
        DialogButtons buttons;
        bool plain;  // ShowMessage rather than MessageDlg
    };

    DialogAnswer MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) override {
        shown.push_back({text, kind, buttons, false});
        if (buttons == DialogButtons::Ok) return DialogAnswer::Ok;
        if (buttons == DialogButtons::AbortRetryIgnore && onAbortRetryIgnore) return onAbortRetryIgnore(text);
        if (answers.empty()) return buttons == DialogButtons::AbortRetryIgnore ? DialogAnswer::Ignore : DialogAnswer::Yes;
        const DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowMessage(const std::string& text) override { shown.push_back({text, DialogKind::Information, DialogButtons::Ok, true}); }

    std::deque<DialogAnswer> answers;
    // When set, answers the Abort, Retry, Ignore questions instead of the script.
    std::function<DialogAnswer(const std::string& text)> onAbortRetryIgnore;
    std::vector<Shown> shown;
};
