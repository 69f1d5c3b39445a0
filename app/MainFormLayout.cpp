// Builds the main window's controls as its design tables give them, in pixels.
#include "app/MainForm.h"

#include "app/Application.h"
#include "app/Controls.h"
#include "app/DirectoryLocation.h"
#include "app/FlatButton.h"
#include "app/FocusExit.h"
#include "app/KeyboardLink.h"
#include "app/Picture.h"
#include "app/Settings.h"
#include "app/resource.h"
#include "platform/Exception.h"

#include <commctrl.h>

namespace {

// The progress bar takes this strip at the bottom of the client area, and the tab control gets the
// rest, so the two never overlap.
constexpr int ProgressBarHeight = 12;
// This is also the progress bar's top edge, which the Cancel controls are placed against.
constexpr int PageControlHeight = MainFormClientHeight - ProgressBarHeight;
// The book icon beside Help > Contents has this width and height, both when the menu measures the
// item and when the item is drawn.
constexpr int MenuPictureSize = 16;

// Captions and ids are indexed by page number, in the same order as the tab items and pages_, so
// the nth tab goes with the nth page; the ampersands give each tab an access key.
const char* const PageCaptions[] = {"&Welcome", "&ICQ Directory", "&Start"};
const int PageIds[] = {IDC_WELCOMETAB, IDC_ICQDIR, IDC_START};

// GetClientRect puts left at zero, so right is the width. Pages are laid out against this measured
// width because their size comes from the tab control's display rectangle.
int PageWidth(HWND page) {
    RECT client;
    GetClientRect(page, &client);
    return client.right;
}

}  // namespace

// Order matters here. The tooltip window must exist before the pages, whose pictures and edit
// field add hints to it. The Cancel controls must exist before the progress bar and cancel objects
// are attached to them.
void TMainForm::CreateControls() {
    hints_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, application_.Instance(),
                             nullptr);
    // Without the tooltip window no hint can be added, so construction stops with an exception.
    if (!hints_) throw Exception("Unable to create the hints");
    CreatePageControl();
    // The bar sits directly below the tab control and spans the full client width.
    progressBarWindow_ = CreateControl(window_, PROGRESS_CLASSA, "", 0,
                                       {0, PageControlHeight, MainFormClientWidth, ProgressBarHeight}, IDC_PROGRESSBAR,
                                       font_.get());
    // The range runs from 0 to 100; positions sent to the bar are read against it.
    SendMessageA(progressBarWindow_, PBM_SETRANGE32, 0, 100);
    CreateCancelControls();
    progressBar_.Attach(progressBarWindow_, fileCount_);
    cancel_.Attach(window_, cancelButton_);
    SetContentsPicture();
    SelectPage(WelcomeTab);
}

// The tabs are inserted first. Only then does the tab control know the height of its tab row, so
// it can report the display area that each page window must cover.
void TMainForm::CreatePageControl() {
    pageControl_ = CreateControl(window_, WC_TABCONTROLA, "", WS_TABSTOP | WS_CLIPSIBLINGS | TCS_HOTTRACK,
                                 {0, 0, MainFormClientWidth, PageControlHeight}, IDC_PAGECONTROL, font_.get());
    for (int i = 0; i < PageCount; ++i) {
        TCITEMA tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char*>(PageCaptions[i]);
        SendMessageA(pageControl_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&tab));
    }
    RECT display{0, 0, MainFormClientWidth, PageControlHeight};
    // With FALSE, TCM_ADJUSTRECT shrinks the given window rectangle to the display area, taking
    // the tab row's height off the top.
    SendMessageA(pageControl_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (int i = 0; i < PageCount; ++i) {
        // The pages are children of the main window and siblings of the tab control, not its
        // children. WS_EX_CONTROLPARENT lets Tab navigation step into the controls on each page.
        pages_[i] = CreateControl(window_, TabSheetClassName, PageCaptions[i], WS_CLIPSIBLINGS,
                                  {display.left, display.top, display.right - display.left,
                                   display.bottom - display.top},
                                  PageIds[i], nullptr, WS_EX_CONTROLPARENT, this);
    }
    // The pages lie over the tab control's display area, so the tab control goes to the
    // bottom of the sibling order and paints under them.
    SetWindowPos(pageControl_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Each builder measures the page it is given, so the pages must already exist at their final
    // size.
    CreateWelcomePage(pages_[WelcomeTab]);
    CreateICQDirPage(pages_[ICQDir]);
    CreateStartPage(pages_[Start]);
}

void TMainForm::CreateWelcomePage(HWND page) {
    const int width = PageWidth(page);
    // The 302-by-83 logo is centred. For example, on a page 340 wide its left edge is (340 - 302)
    // / 2 = 19.
    CreatePicture(page, IDC_D, IDB_LOGO, {(width - 302) / 2, 6, 302, 83});
    // The header starts with the whole welcome text. TimerTimer later rewrites it one character at
    // a time, which is why header_ is kept.
    header_ = CreateControl(page, "STATIC", WelcomeText, SS_CENTER | SS_NOPREFIX, {0, 94, width, 18}, IDC_HEADER,
                            headerFont_.get());
    CreateControl(page, "STATIC", "with ICQ2000a support!", SS_CENTER | SS_NOPREFIX, {0, 113, width, 13},
                  IDC_ICQ2000A, smallFont_.get());

    // Each row is an arrow picture followed by a bold label that serves as a link reachable by
    // keyboard.
    struct LinkRow {
        int arrow;
        int label;
        const char* text;
    };
    const LinkRow rows[] = {{IDC_PIJL1, IDC_REPORT, "Report a bug"},
                            {IDC_PIJL2, IDC_VISIT, "Visit Tovek Software webpage"},
                            {IDC_PIJL3, IDC_HELPLINK, "Help File"}};
    // Rows start at 134 and step down by 24, giving 134, 158 and 182. Each label sits 3 pixels
    // lower than its 20-pixel arrow so the two line up.
    int y = 134;
    for (const LinkRow& row : rows) {
        CreatePicture(page, row.arrow, IDB_ARROW, {96, y, 20, 20});
        // SS_NOTIFY makes the label report clicks to the page as STN_CLICKED, which is the same
        // notification the arrow picture beside it sends.
        MakeKeyboardLink(CreateControl(page, "STATIC", row.text, WS_TABSTOP | SS_NOTIFY | SS_NOPREFIX,
                                       {122, y + 3, 200, 14}, row.label, boldFont_.get()));
        y += 24;
    }
}

void TMainForm::CreateICQDirPage(HWND page) {
    const int width = PageWidth(page);
    CreateControl(page, "STATIC", "ICQ Directory", SS_NOPREFIX, {10, 8, 150, 14}, IDC_LABEL2, headingFont_.get());
    // The emblem is right-aligned: it is 32 wide with a 14-pixel margin, so on a page 340 wide it
    // starts at 340 - 46 = 294.
    AddHint(CreatePicture(page, IDC_IMAGE1, IDB_EMBLEM, {width - 32 - 14, 6, 32, 32}), "Download the latest version of ICQ at " + MessengerVendorAddress);
    icqDirDrive_ = std::make_unique<DriveBox>(page, IDC_ICQDIRDRIVE, Place{10, 28, 180, 200}, font_.get());
    icqDirList_ = std::make_unique<DirectoryList>(page, IDC_ICQDIRLIST, Place{10, 54, 321, 113}, font_.get());
    // Both objects exist at this point, so the drive box can start on the list's drive.
    icqDirDrive_->ShowDrive(icqDirList_->Directory());
    // When the list moves to another directory, the drive box follows it and the directory is
    // checked again, just as on a user's selection.
    icqDirList_->SetMovedHandler([this] {
        icqDirDrive_->ShowDrive(icqDirList_->Directory());
        ICQDirListBoxChange();
    });
    // This text stands until SetDirFound replaces it.
    dirFound_ = CreateControl(page, "STATIC", NoDirectoryFoundText, SS_NOPREFIX, {10, 174, 321, 14}, IDC_DIRFOUND,
                              boldFont_.get());
}

void TMainForm::CreateStartPage(HWND page) {
    const int width = PageWidth(page);
    // The 275-wide banner is centred in the same way as the logo.
    AddHint(CreatePicture(page, IDC_AD, IDB_BANNER, {(width - 275) / 2, 6, 275, 45}), "Your ad here?");

    CreateControl(page, "BUTTON", "Output File Name:", BS_GROUPBOX, {8, 58, 200, 52}, IDC_OUTPUTFILENAMEBOX,
                  font_.get());
    outputFilename_ = CreateControl(page, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, {18, 78, 156, 21},
                                    IDC_OUTPUTFILENAME, font_.get(), WS_EX_CLIENTEDGE);
    NotifyExit(outputFilename_);
    // The field is narrow: its hint shows the whole path once the name is made one.
    AddHint(outputFilename_, std::string());
    // The button sits just after the 156-wide field: 18 + 156 + 4 = 178.
    CreateFlatButton(page, IDC_BROWSE, "..", {178, 78, 22, 21}, font_.get(), FlatButtonKeys::TabStop);

    // The group runs from x = 216 to 8 pixels short of the page's right edge.
    CreateControl(page, "BUTTON", "Backup:", BS_GROUPBOX, {216, 58, width - 224, 80}, IDC_BACKUPBOX, font_.get());
    // The check boxes take the group's width: a greyed caption is drawn a pixel wider.
    const int boxWidth = width - 224 - 2 * 12;
    // On a page 340 wide, the group is 340 - 224 = 116 wide and each check box is 116 - 24 = 92
    // wide, starting 12 pixels inside the group (216 + 12 = 228).
    chats_ = CreateControl(page, "BUTTON", "Chats", WS_TABSTOP | BS_AUTOCHECKBOX, {228, 76, boxWidth, 17}, IDC_CHATS,
                           font_.get());
    contactLists_ = CreateControl(page, "BUTTON", "Contact List(s)", WS_TABSTOP | BS_AUTOCHECKBOX,
                                  {228, 95, boxWidth, 17}, IDC_CONTACTLISTS, font_.get());
    bookmarks_ = CreateControl(page, "BUTTON", "Bookmarks", WS_TABSTOP | BS_AUTOCHECKBOX, {228, 114, boxWidth, 17},
                               IDC_BOOKMARKS, font_.get());

    CreateFlatButton(page, IDC_STARTBUTTON, "Start Backup !", {(width - 130) / 2, 152, 130, 28}, boldFont_.get(),
                     FlatButtonKeys::TabStop);
    // Shown only while the page is disabled.
    chooseDirectoryFirst_ = CreateControl(page, "STATIC", ChooseDirectoryFirstText, SS_CENTER | SS_NOPREFIX,
                                          {8, 190, width - 16, 14}, IDC_CHOOSEDIRECTORYFIRST, font_.get());
    // The label starts hidden. SetStartPageEnabled shows it or hides it opposite to the page's
    // state.
    ShowWindow(chooseDirectoryFirst_, SW_HIDE);
}

// The phase with its count and the Cancel button stand just above the progress bar, at the
// right, over whichever page shows; hidden until work may be stopped.
void TMainForm::CreateCancelControls() {
    // The button's bottom edge sits 3 pixels above the progress bar. For example, were the client
    // 350 wide, its left edge would be 350 - 6 - 75 = 269.
    constexpr int ButtonWidth = 75, ButtonHeight = 21, Margin = 6;
    const int buttonX = MainFormClientWidth - Margin - ButtonWidth;
    const int buttonY = PageControlHeight - 3 - ButtonHeight;
    // Wide enough for the longest phase with its count: "Keeping 3,003 of 3,003 files it replaces".
    fileCount_ = CreateControl(window_, "STATIC", "", SS_RIGHT | SS_NOPREFIX,
                               {Margin, buttonY + 4, buttonX - 2 * Margin, 14}, IDC_FILECOUNT, font_.get());
    cancelButton_ = CreateFlatButton(window_, IDC_CANCELWORK, "Cancel", {buttonX, buttonY, ButtonWidth, ButtonHeight},
                                     font_.get());
    // With the NOMOVE and NOSIZE flags, SetWindowPos changes only the Z order, and NOACTIVATE
    // leaves the focus where it is.
    for (HWND control : {fileCount_, cancelButton_}) {
        ShowWindow(control, SW_HIDE);
        // Above the pages, which leave out what lies over them.
        SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// TTF_IDISHWND makes uId the control's handle, and hwnd must then be its parent. TTF_SUBCLASS lets
// the tooltip watch the control's mouse messages itself, so the window never has to relay them.
void TMainForm::AddHint(HWND control, const std::string& hint) {
    TTTOOLINFOA tool{};
    // The size the common controls take without a manifest asking for their version 6;
    // they refuse the whole structure, whose last field that version added.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // The tooltip copies the text when the tool is added, so the caller's string need not outlive
    // this call.
    tool.lpszText = const_cast<char*>(hint.c_str());
    SendMessageA(hints_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Help > Contents shows the book picture, drawn by the window when the menu asks.
void TMainForm::SetContentsPicture() {
    // HBMMENU_CALLBACK makes the menu send the window WM_MEASUREITEM and WM_DRAWITEM for this
    // item's picture; OnMenuPicture answers both.
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP;
    item.hbmpItem = HBMMENU_CALLBACK;
    SetMenuItemInfoA(GetMenu(window_), IDM_CONTENTS1, FALSE, &item);
}

// Any message other than WM_MEASUREITEM is read as WM_DRAWITEM, so only those two may be routed
// here. FALSE for any other item lets that item go to default handling.
BOOL TMainForm::OnMenuPicture(UINT message, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_MENU || item->itemID != IDM_CONTENTS1) return FALSE;
        item->itemWidth = MenuPictureSize;
        item->itemHeight = MenuPictureSize;
        return TRUE;
    }
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->CtlType != ODT_MENU || item->itemID != IDM_CONTENTS1) return FALSE;
    // LR_SHARED leaves the icon owned by the system, so it is not destroyed here, and later loads
    // reuse it.
    const auto book = static_cast<HICON>(LoadImageA(application_.Instance(), MAKEINTRESOURCEA(IDI_BOOK), IMAGE_ICON,
                                                    MenuPictureSize, MenuPictureSize, LR_SHARED));
    // The icon is centred vertically. For example, an item 20 high gives y = top + (20 - 16) / 2 =
    // top + 2.
    const int y = item->rcItem.top + (item->rcItem.bottom - item->rcItem.top - MenuPictureSize) / 2;
    DrawIconEx(item->hDC, item->rcItem.left, y, book, MenuPictureSize, MenuPictureSize, 0, nullptr, DI_NORMAL);
    return TRUE;
}
