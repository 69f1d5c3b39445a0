#include "app/AboutBox.h"

#include "app/AboutTexts.h"
#include "app/Controls.h"
#include "app/FlatButton.h"
#include "app/Picture.h"
#include "app/resource.h"
#include "platform/Exception.h"

#include <utility>

namespace {

constexpr int ClientWidth = 277;
constexpr int ClientHeight = 298;
constexpr RECT Panel1{6, 6, 6 + 265, 6 + 217};
constexpr int SystemLinesTop = 130;

const char NoticeText[] = "Copyright (c) Tovek Software. Freeware.";
const char CommentsText[] = "With this utility you can easily backup and restore your ICQ data.";

}  // namespace

void TAboutBox::RegisterClasses(HINSTANCE instance) {
    RegisterWindowClass(WindowClass(instance, AboutBoxClassName, WindowProc));
}

TAboutBox::TAboutBox(HINSTANCE instance, HWND owner)
    : owner_(owner), font_(CreateFormFont(FormFontHeight, false)), boldFont_(CreateFormFont(FormFontHeight, true)) {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
    const DWORD extendedStyle = WS_EX_DLGMODALFRAME;
    RECT frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    window_ = CreateWindowExA(extendedStyle, AboutBoxClassName, "About", style, 0, 0, frame.right - frame.left,
                              frame.bottom - frame.top, owner, nullptr, instance, this);
    if (!window_) throw Exception("Unable to create the About box");
    try {
        CreateControls();
        FormCreate();
    } catch (...) {
        DestroyWindow(window_);
        throw;
    }
}

TAboutBox::~TAboutBox() {
    if (window_) DestroyWindow(window_);
}

void TAboutBox::CreateControls() {
    const HFONT font = font_.get();
    HWND icon = CreateControl(window_, "STATIC", "", SS_ICON, {14, 14, 32, 32}, IDC_PROGRAMICON, font);
    SendMessageA(icon, STM_SETICON,
                 reinterpret_cast<WPARAM>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_BRIMVEL),
                                                     IMAGE_ICON, 32, 32, LR_SHARED)),
                 0);
    CreateControl(window_, "STATIC", "Brimvel", SS_NOPREFIX, {60, 16, 200, 14}, IDC_PRODUCTNAME, boldFont_.get());
    CreateControl(window_, "STATIC", "Version 2.30", SS_NOPREFIX, {60, 34, 200, 14}, IDC_VERSION, font);
    // Room for a second line: fonts that stand in for "MS Sans Serif" run wider.
    CreateControl(window_, "STATIC", NoticeText, SS_NOPREFIX, {60, 50, Panel1.right - 8 - 60, 28}, IDC_NOTICE, font);
    CreateControl(window_, "STATIC", CommentsText, SS_NOPREFIX, {20, 80, 235, 28}, IDC_COMMENTS, font);
    CreateControl(window_, "STATIC", "", SS_ETCHEDHORZ, {14, 118, 249, 2}, 0, font);
    CreateControl(window_, "STATIC", "", SS_NOPREFIX, {20, SystemLinesTop, 240, 14}, IDC_OSINFO, font);
    CreateControl(window_, "STATIC", "", SS_NOPREFIX, {20, 152, 240, 14}, IDC_PROCESSOR, font);
    CreateControl(window_, "STATIC", "", SS_NOPREFIX, {20, 174, 240, 14}, IDC_MEM, font);
    CreatePicture(window_, IDC_MADEIN, IDB_MADEIN, {55, 228, 167, 35});
    CreateFlatButton(window_, IDC_OKBUTTON, "OK", {102, 267, 73, 25}, font);
}

void TAboutBox::FormCreate() {
    ShowSystemLines(OSInfoText(SystemVersion()), ProcessorText(SystemProcessorType()),
                    MemoryText(TotalPhysicalMemory()));
}

// The system lines are long on some systems ("Windows NT (Build 6.1.7601 Service Pack 1)")
// and fonts differ: each line takes the width of the panel and as many lines as its text
// needs in the box's font, one under the other.
void TAboutBox::ShowSystemLines(const std::string& os, const std::string& processor, const std::string& memory) {
    constexpr int Left = 20, Width = Panel1.right - 8 - Left, Gap = 8;
    int y = SystemLinesTop;
    const std::pair<int, const std::string*> lines[] = {{IDC_OSINFO, &os}, {IDC_PROCESSOR, &processor}, {IDC_MEM, &memory}};
    for (const auto& [id, text] : lines) {
        HWND line = GetDlgItem(window_, id);
        SetWindowTextA(line, text->c_str());
        const int height = WrappedTextHeight(line, Width);
        SetWindowPos(line, nullptr, Left, y, Width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        y += height + Gap;
    }
}

void TAboutBox::ShowModal() {
    RECT frame;
    GetWindowRect(window_, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window_, HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE);

    EnableWindow(owner_, FALSE);
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    showing_ = true;
    MSG message;
    bool quit = false;
    while (showing_) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            quit = true;
            break;
        }
        if (IsDialogMessageA(window_, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    showing_ = false;
    // The owner is enabled before the box hides, so that the activation goes back to it.
    EnableWindow(owner_, TRUE);
    ShowWindow(window_, SW_HIDE);
    SetActiveWindow(owner_);
    if (quit) PostQuitMessage(static_cast<int>(message.wParam));
}

void TAboutBox::OKButtonClick() { showing_ = false; }

void TAboutBox::PaintPanel() {
    PaintScope paint(window_);
    RECT panel = Panel1;
    DrawEdge(paint.dc(), &panel, BDR_SUNKENOUTER | BDR_RAISEDINNER, BF_RECT);
}

LRESULT CALLBACK TAboutBox::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TAboutBox* box = WindowOwner<TAboutBox>(window, message, lParam, true);
    if (!box || message == WM_NCDESTROY) return DefWindowProcA(window, message, wParam, lParam);
    return box->HandleMessage(message, wParam, lParam);
}

LRESULT TAboutBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintPanel();
        return 0;
    case WM_COMMAND:
        // Enter and Esc reach the box as IDOK and IDCANCEL through the modal loop's
        // IsDialogMessage; they close it as OK does.
        if ((LOWORD(wParam) == IDC_OKBUTTON && HIWORD(wParam) == BN_CLICKED) || LOWORD(wParam) == IDOK ||
            LOWORD(wParam) == IDCANCEL)
            OKButtonClick();
        return 0;
    case WM_CLOSE:
        // The close box, the system menu's Close and Alt+F4 end here. Closing hides the
        // box as OK does; it lives for the whole run.
        OKButtonClick();
        return 0;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}
