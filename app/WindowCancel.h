#pragma once

#include "platform/CancelRequest.h"

#include <string>

#include <windows.h>

// How the window lets the user stop long work. While the work may be stopped its Cancel
// button shows; between two files the work asks Requested(), which looks at the input
// waiting: a click on the button or Yes to the close box's question (both through the
// window's own handlers, which call Request()), or Esc.
class WindowCancel : public CancelRequest {
public:
    void Attach(HWND window, HWND button) {
        window_ = window;
        button_ = button;
    }
    // Shows the button, enabled, for the work so named ("backup"); an earlier request is forgotten.
    void Offer(const std::string& work);
    void Withdraw();
    // The work that may be stopped now; empty when none.
    const std::string& Work() const { return work_; }
    // The work stops at its next file; the button, greyed, shows that it was heard.
    void Request();
    bool Requested() override;

private:
    HWND window_ = nullptr;
    HWND button_ = nullptr;
    std::string work_;
    bool requested_ = false;
    DWORD lookedAt_ = 0;
};
