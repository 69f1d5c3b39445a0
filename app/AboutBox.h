#pragma once

#include "app/GdiObjects.h"

#include <string>

#include <windows.h>

inline constexpr char AboutBoxClassName[] = "TAboutBox";

// The About box: created hidden once per run, its system lines worked out then; shown
// modally from the Help menu, the same texts every time. OK, Enter, Esc and its close box
// close it.
class TAboutBox {
public:
    static void RegisterClasses(HINSTANCE instance);
    // Creates the box, hidden, owned by the main window; throws when it cannot.
    TAboutBox(HINSTANCE instance, HWND owner);
    ~TAboutBox();
    TAboutBox(const TAboutBox&) = delete;
    TAboutBox& operator=(const TAboutBox&) = delete;

    HWND Handle() const { return window_; }
    // The window procedure tells the box its window.
    void Attach(HWND window) { window_ = window; }
    // Shows the box and returns once it is closed; the owner takes no input meanwhile.
    void ShowModal();
    // The three system lines, each as wide as the panel and as high as its text needs.
    void ShowSystemLines(const std::string& os, const std::string& processor, const std::string& memory);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void FormCreate();
    void OKButtonClick();
    void PaintPanel();

    HWND window_ = nullptr;
    HWND owner_;
    UniqueFont font_;
    UniqueFont boldFont_;
    bool showing_ = false;
};
