#pragma once

#include "app/BackupCommand.h"
#include "platform/ClampedProgressBar.h"
#include "platform/WindowState.h"
#include "CancelAfterFiles.h"
#include "ScriptedDialogs.h"

#include <string>
#include <vector>

#include <windows.h>

// One log of what the window and the dialogs saw, in order, so tests can tell that the
// idle state comes before a closing message.
using EventLog = std::vector<std::string>;

// The real window-less bar, its positions written to the log.
class LoggedProgressBar : public ClampedProgressBar {
public:
    explicit LoggedProgressBar(EventLog& log) : log_(log) {}
    void SetPosition(int position) override {
        ClampedProgressBar::SetPosition(position);
        log_.push_back("progress " + std::to_string(position));
    }

private:
    EventLog& log_;
};

class FakeWindow : public WindowState {
public:
    explicit FakeWindow(EventLog& log) : log_(log), bar_(log) {}
    void SetHourglassCursor() override { log_.push_back("cursor hourglass"); }
    void SetDefaultCursor() override { log_.push_back("cursor default"); }
    void SetCaption(const std::string& caption) override { log_.push_back("caption " + caption); }
    void SetApplicationTitle(const std::string& title) override {
        log_.push_back("title " + title);
        // Whatever the window does may change the last error; a report made after it
        // must show what it left.
        SetLastError(lastErrorAfterTitle);
    }
    ProgressBar& Progress() override { return bar_; }
    // Not logged: the states the tests compare stay the idle and busy ones.
    void OfferCancel(const std::string& work) override {
        cancelOffered = work;
        offers.push_back(work);
    }
    void WithdrawCancel() override { cancelOffered.clear(); }
    CancelRequest& Cancel() override { return cancel; }

    DWORD lastErrorAfterTitle = 1234;
    // The work that may be stopped now, and every offer made.
    std::string cancelOffered;
    std::vector<std::string> offers;
    CancelAfterFiles cancel;

private:
    EventLog& log_;
    LoggedProgressBar bar_;
};

class LoggedDialogs : public ScriptedDialogs {
public:
    explicit LoggedDialogs(EventLog& log) : log_(log) {}
    DialogAnswer MessageDlg(const std::string& text, DialogKind kind, DialogButtons buttons) override {
        log_.push_back("dialog " + text.substr(0, text.find('\n')));
        return ScriptedDialogs::MessageDlg(text, kind, buttons);
    }
    void ShowMessage(const std::string& text) override {
        log_.push_back("message " + text.substr(0, text.find('\n')));
        ScriptedDialogs::ShowMessage(text);
    }

private:
    EventLog& log_;
};

class FakeBackupView : public BackupView {
public:
    explicit FakeBackupView(EventLog& log) : log_(log) {}
    std::string OutputFilename() const override { return text; }
    void SetOutputFilename(const std::string& value) override { text = value; }
    bool ChatsChecked() const override { return chats; }
    bool ContactListsChecked() const override { return contactLists; }
    bool BookmarksChecked() const override { return bookmarks; }
    void FocusOutputFilename() override { log_.push_back("focus OutputFilename"); }
    void FocusChats() override { log_.push_back("focus Chats"); }
    bool RunSaveDialog(std::string& chosen) override {
        log_.push_back("save dialog");
        if (!saveDialogAnswer) return false;
        chosen = saveDialogAnswer;
        return true;
    }

    std::string text;
    bool chats = false;
    bool contactLists = false;
    bool bookmarks = false;
    const char* saveDialogAnswer = nullptr;

private:
    EventLog& log_;
};
