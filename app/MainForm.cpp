/*
 * Creates and runs the main window. RegisterClasses must run before the constructor so that
 * CreateWindowExA finds the form and tab sheet classes. The constructor sizes and centres the
 * window, then runs FormCreate. Both window procedures find their TMainForm through WindowOwner
 * and hand messages to it inside the application's Guarded call. Menu items and link labels, from
 * the form and its pages, all meet in OnCommand. The focused control is remembered on each message
 * and on deactivation, then given back on activation; while screenCursor_ is set it replaces the
 * cursor everywhere except over the Cancel button.
 */
#include "app/MainForm.h"

#include "app/Application.h"
#include "app/Controls.h"
#include "app/FocusExit.h"
#include "app/Settings.h"
#include "app/StartUpSteps.h"
#include "app/resource.h"
#include "messenger/Globals.h"
#include "platform/Exception.h"

#include <cctype>

#include <commctrl.h>

namespace {

// There is no WS_THICKFRAME or WS_MAXIMIZEBOX, so the window keeps the size its fixed client area
// gives it.
constexpr DWORD MainFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// True when the control and every window above it up to the form take input.
bool CanFocus(HWND control, HWND form) {
    // A control on a hidden page fails IsWindowVisible, since that also checks its parents.
    if (!control || !IsWindow(control) || !IsWindowVisible(control)) return false;
    // The walk stops below the form, so a disabled page above the control blocks it but the form
    // itself is not checked.
    for (HWND window = control; window && window != form; window = GetParent(window))
        if (!IsWindowEnabled(window)) return false;
    return true;
}

}  // namespace

void TMainForm::RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXA form = WindowClass(instance, MainFormClassName, WindowProc);
    // Both icon sizes come from one resource; with LR_SHARED the system owns them, so they are not
    // destroyed here.
    form.hIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_BRIMVEL), IMAGE_ICON, 32, 32, LR_SHARED));
    form.hIconSm =
        static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_BRIMVEL), IMAGE_ICON, 16, 16, LR_SHARED));
    form.lpszMenuName = MAKEINTRESOURCEA(IDR_MAINMENU);
    RegisterWindowClass(form);
    // Each page of the tab control is a window of this class, so its messages reach TabSheetProc.
    RegisterWindowClass(WindowClass(instance, TabSheetClassName, TabSheetProc));
}

// The fonts, accelerators and dialogs_ are built before the window, so they already exist when
// WM_CREATE runs CreateControls.
TMainForm::TMainForm(Application& application)
    : application_(application),
      font_(CreateFormFont(FormFontHeight, false)),
      boldFont_(CreateFormFont(FormFontHeight, true)),
      headingFont_(CreateFormFont(FormFontHeight, true, true)),
      headerFont_(CreateFormFont(13, true)),
      smallFont_(CreateFormFont(9, true, false, "Small Fonts")),
      accelerators_(LoadAcceleratorsA(application.Instance(), MAKEINTRESOURCEA(IDR_ACCELERATORS))),
      dialogs_([this] { return window_; }, [&application] { return application.Title(); }) {
    RECT frame{0, 0, MainFormClientWidth, MainFormClientHeight};
    // TRUE adds the menu bar, along with the caption and borders, to the fixed client size to give
    // the outer size.
    AdjustWindowRectEx(&frame, MainFormStyle, TRUE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT workArea;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    // Centred in the work area: with a work area from 0 to 1024 and a window 391 pixels wide, x =
    // (1024 - 391) / 2 = 316.
    const int x = workArea.left + (workArea.right - workArea.left - width) / 2;
    const int y = workArea.top + (workArea.bottom - workArea.top - height) / 2;

    // this goes in as the creation parameter so that WindowOwner can tie the window to the form;
    // if CreateControls fails, WM_CREATE returns -1 and creationFailure_ holds the reason.
    if (!CreateWindowExA(0, MainFormClassName, ApplicationTitle.c_str(), MainFormStyle, x, y, width, height, nullptr,
                         nullptr, application.Instance(), this))
        throw Exception(creationFailure_.empty() ? "Unable to create the main window" : creationFailure_);
    // A FormCreate failure is shown, but the window stays and the constructor returns normally.
    try {
        FormCreate();
    } catch (const std::exception& failure) {
        application_.ShowException(failure);
    }
}

TMainForm::~TMainForm() {
    // Destroying the window here posts no quit message; only WM_CLOSE does that.
    if (window_) DestroyWindow(window_);
}

void TMainForm::Show() {
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

void TMainForm::FormCreate() {
    // The temporary folder is set up first, and BaseCaption is read from the window's title before
    // any command changes the caption.
    InitTempDirectory();
    BaseCaption = WindowText(window_);
    helpFile_ = HelpFilePath(ExecutablePath());
    helpPage_ = HelpPagePath(ExecutablePath());
    LookUpICQDirectory(*this, dialogs_);
    // Step 1 with an empty header restarts the welcome animation, which TimerTimer advances on
    // each HeaderTimerId tick.
    headerStep_ = 1;
    SetWindowTextA(header_, "");
    SetTimer(window_, HeaderTimerId, HeaderTimerInterval, nullptr);
}

LRESULT CALLBACK TMainForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TMainForm* form = WindowOwner<TMainForm>(window, message, lParam, true);
    // Messages that arrive before the form is known, and WM_NCDESTROY, get the default procedure.
    if (!form || message == WM_NCDESTROY) return DefWindowProcA(window, message, wParam, lParam);
    // WM_CREATE is handled outside Guarded, so that a failure becomes the -1 that ends creation.
    if (message == WM_CREATE) {
        // A failure here ends the window's creation; the constructor reports it.
        try {
            form->CreateControls();
            return 0;
        } catch (const std::exception& failure) {
            form->creationFailure_ = failure.what();
            return -1;
        }
    }
    return form->application_.Guarded([&] { return form->HandleMessage(message, wParam, lParam); }, 0);
}

LRESULT CALLBACK TMainForm::TabSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    TMainForm* form = WindowOwner<TMainForm>(page, message, lParam, false);
    if (!form || message == WM_NCDESTROY) return DefWindowProcA(page, message, wParam, lParam);
    return form->application_.Guarded([&] { return form->HandleTabSheetMessage(page, message, wParam, lParam); },
                                      0);
}

LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        // Only a tab change on the page control switches pages; other notifications are answered
        // with 0.
        if (notice->hwndFrom == pageControl_ && notice->code == TCN_SELCHANGE)
            SelectPage(static_cast<int>(SendMessageA(pageControl_, TCM_GETCURSEL, 0, 0)));
        return 0;
    }
    case WM_TIMER:
        if (wParam == HeaderTimerId) TimerTimer();
        return 0;
    case WM_ACTIVATE:
        OnActivate(wParam);
        return 0;
    case WM_SETCURSOR:
        if (OnSetCursor(reinterpret_cast<HWND>(wParam))) return TRUE;
        break;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        return OnMenuPicture(message, lParam);
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_CLOSE:
        // While work that can be stopped is running, the close box only asks, and the window stays
        // open.
        if (!cancel_.Work().empty()) {
            AskToStopWork();
            return 0;
        }
        // Closing ends the program. A window destroyed for any other reason (a failed
        // start-up) asks for no quit, which would cut short the display of that failure.
        DestroyWindow(window_);
        PostQuitMessage(0);
        return 0;
    case WM_DESTROY:
        KillTimer(window_, HeaderTimerId);
        // A help viewer this window opened goes with it.
        WinHelpA(window_, helpFile_.c_str(), HELP_QUIT, 0);
        return 0;
    }
    // Messages not handled above, and WM_SETCURSOR when no cursor was set, go to the default
    // procedure.
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT TMainForm::HandleTabSheetMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CONTROLEXIT:
        // Of the controls that report WM_CONTROLEXIT, only the output file name is acted on.
        if (wParam == IDC_OUTPUTFILENAME) OutputFilenameExit();
        return 0;
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(OnColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Only the directory list is drawn here, but TRUE is returned for any item.
        if (item->CtlID == IDC_ICQDIRLIST) icqDirList_->DrawItem(*item);
        return TRUE;
    }
    case WM_SETCURSOR:
        if (OnSetCursor(reinterpret_cast<HWND>(wParam))) return TRUE;
        break;
    }
    return DefWindowProcA(page, message, wParam, lParam);
}

void TMainForm::OnCommand(int id, int code) {
    switch (id) {
    case IDM_EXIT1: Exit1Click(); break;
    case IDM_RESTOREBACKUP1: RestoreBackup1Click(); break;
    case IDM_UNDOLASTRESTORE1: UndoLastRestore1Click(); break;
    case IDM_EXPORTHISTORY1: ExportHistory1Click(); break;
    case IDM_KEPTFILES1: KeptFiles1Click(); break;
    case IDM_CONTENTS1: Contents1Click(); break;
    case IDM_ABOUT1: About1Click(); break;
    // A link's picture and its label act alike, and only on STN_CLICKED, the code that both the
    // mouse and MakeKeyboardLink's keys send.
    case IDC_PIJL1:
    case IDC_REPORT:
        if (code == STN_CLICKED) ReportClick();
        break;
    case IDC_PIJL2:
    case IDC_VISIT:
        if (code == STN_CLICKED) VisitClick();
        break;
    case IDC_PIJL3:
    case IDC_HELPLINK:
        if (code == STN_CLICKED) Contents1Click();
        break;
    case IDC_ICQDIRDRIVE:
        if (code == CBN_SELCHANGE) ICQDirDriveChange();
        break;
    case IDC_ICQDIRLIST:
        if (code == LBN_DBLCLK) icqDirList_->OpenSelected();
        break;
    case IDC_BROWSE:
        if (code == BN_CLICKED) BrowseClick();
        break;
    case IDC_STARTBUTTON:
        if (code == BN_CLICKED) StartButtonClick();
        break;
    case IDC_CANCELWORK:
        // The button only records the request; the work itself decides when to stop.
        if (code == BN_CLICKED) cancel_.Request();
        break;
    }
}

// A plain window does not keep its focused control while inactive: remember it, and
// give it back when the window is active again (after a message box, for instance).
void TMainForm::OnActivate(WPARAM state) {
    if (LOWORD(state) == WA_INACTIVE) {
        RememberFocus();
        return;
    }
    // A nonzero high word means the window is minimized, so the focus is left alone.
    if (HIWORD(state)) return;
    // Falls back to the tab control when the remembered control is gone, hidden or disabled.
    SetFocus(CanFocus(lastFocus_, window_) ? lastFocus_ : pageControl_);
}

void TMainForm::RememberFocus() {
    HWND focus = GetFocus();
    // Only controls inside this window are remembered, so the focus inside a message box never
    // replaces lastFocus_.
    if (focus && IsChild(window_, focus)) lastFocus_ = focus;
}

bool TMainForm::OnSetCursor(HWND over) {
    // The Cancel button keeps the arrow: it takes clicks while the work is busy.
    if (screenCursor_ && over != cancelButton_) {
        SetCursor(screenCursor_);
        return true;
    }
    // The link labels and their pictures get the hand; false lets the default procedure set the
    // class cursor.
    switch (GetDlgCtrlID(over)) {
    case IDC_PIJL1:
    case IDC_REPORT:
    case IDC_PIJL2:
    case IDC_VISIT:
    case IDC_PIJL3:
    case IDC_HELPLINK:
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return true;
    }
    return false;
}

HBRUSH TMainForm::OnColorStatic(HDC dc, HWND label) const {
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // Only the text colour differs between labels; every static gets the button-face background
    // and brush.
    if (label == header_)
        SetTextColor(dc, RGB(23, 95, 181));
    else if (GetDlgCtrlID(label) == IDC_ICQ2000A)
        SetTextColor(dc, RGB(255, 0, 0));
    else if (label == dirFound_)
        SetTextColor(dc, RGB(0, 128, 128));
    // A system colour brush is shared and must not be deleted.
    return GetSysColorBrush(COLOR_BTNFACE);
}

void TMainForm::SelectPage(int page) {
    SendMessageA(pageControl_, TCM_SETCURSEL, page, 0);
    // page must be below PageCount; the tab control's selection and the visible page are kept to
    // the same index.
    for (int i = 0; i < PageCount; ++i) ShowWindow(pages_[i], i == page ? SW_SHOW : SW_HIDE);
}

// Compares the letter after '&' in each page's caption, ignoring case: a page titled "&Start" is
// chosen by Alt+S or Alt+s.
bool TMainForm::SelectPageByKey(char key) {
    for (int i = 0; i < PageCount; ++i) {
        const std::string caption = WindowText(pages_[i]);
        const std::size_t mark = caption.find('&');
        if (mark == std::string::npos || mark + 1 >= caption.size() ||
            std::tolower(static_cast<unsigned char>(caption[mark + 1])) != std::tolower(static_cast<unsigned char>(key)))
            continue;
        // A disabled page keeps its tab, but its key does not select it.
        if (!IsWindowEnabled(pages_[i])) return false;
        SelectPage(i);
        // Focus goes to the tab control, so the keys act on the tabs next.
        SetFocus(pageControl_);
        return true;
    }
    return false;
}

bool TMainForm::PreTranslateMessage(MSG& message) {
    // Messages for other top-level windows, such as a modal dialog, pass through untouched.
    if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
    // Recorded on every message, so the control focused before a menu or message box takes the
    // focus is known.
    RememberFocus();
    // Accelerators go first, then the pages' Alt keys, then dialog navigation; the first one that
    // handles the message ends the chain.
    if (TranslateAcceleratorA(window_, accelerators_.get(), &message)) return true;
    // WM_SYSCHAR carries the character typed with Alt; a key no page matches goes on to
    // IsDialogMessageA.
    if (message.message == WM_SYSCHAR && SelectPageByKey(static_cast<char>(message.wParam))) return true;
    return IsDialogMessageA(window_, &message) != 0;
}
