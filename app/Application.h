#pragma once

#include <exception>
#include <memory>
#include <string>

#include <windows.h>

class TMainForm;
class TAboutBox;

// The application object: window classes, title, the two forms, the message loop and
// the exception display for failures that escape an event handler.
class Application {
public:
    // Initialises the common controls and registers the window classes; throws when
    // that fails.
    explicit Application(HINSTANCE instance);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    HINSTANCE Instance() const { return instance_; }
    // Names the task-bar entry and titles the exception display and plain messages.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    // Title, main window (its FormCreate included), then the About box, hidden.
    void Start();
    // Shows the main window and runs the message loop until the main window closes.
    void Run();
    void ShowMainForm();
    // One message of the loop: the main window's keys first, then the usual dispatch.
    void ProcessMessage(MSG& message);

    TMainForm& MainForm() { return *mainForm_; }
    TAboutBox& AboutBox() { return *aboutBox_; }

    void ShowException(const std::exception& failure) const;

    // Runs one message handler; a failure that escapes it is shown and the program
    // goes on, answering the message with the given result.
    template <typename Handler>
    LRESULT Guarded(Handler&& handler, LRESULT failed) {
        try {
            return handler();
        } catch (const std::exception& failure) {
            ShowException(failure);
            return failed;
        }
    }

private:
    HINSTANCE instance_;
    std::string title_;
    std::unique_ptr<TMainForm> mainForm_;
    std::unique_ptr<TAboutBox> aboutBox_;
};
