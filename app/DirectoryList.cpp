/*
 * Browses directories with an owner-drawn list box by changing the process's current directory.
 * MoveTo sets it, reads it back and refills the list, and DrawItem paints each row from entries_,
 * which is kept index for index with the list's items. A subclass turns Enter into the
 * double-click notification, so the parent handles both alike.
 */
#include "app/DirectoryList.h"

#include "app/Picture.h"
#include "app/resource.h"
#include "platform/FileNames.h"

#include <commctrl.h>

namespace {

constexpr int ItemHeight = 16;
// Pixels of indent per entry level: at level 2 the folder picture starts 22 pixels in (2 + 20),
// and the text starts at 41, after 16 for the picture and 3 of space.
constexpr int Indent = 10;

// Enter on the list opens the selected entry, as a double click does, instead of going
// to the window's default command.
LRESULT CALLBACK OpenOnEnter(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
    case WM_GETDLGCODE: {
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        const LRESULT code = DefSubclassProc(list, message, wParam, lParam);
        // Without DLGC_WANTALLKEYS for Enter, IsDialogMessage would consume the key, and it would
        // never reach the WM_KEYDOWN case below.
        return key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN ? code | DLGC_WANTALLKEYS : code;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(list));
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // A subclass must be removed before its window goes away.
        RemoveWindowSubclass(list, OpenOnEnter, 0);
        break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

std::string CurrentDirectory() {
    char buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    // When the path does not fit, the call returns the larger size it needs, and the directory
    // reads as empty.
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

}  // namespace

DirectoryList::DirectoryList(HWND parent, int id, Place place, HFONT font)
    : list_(CreateControl(parent, "LISTBOX", "",
                          WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                              LBS_NOINTEGRALHEIGHT,
                          place, id, font, WS_EX_CLIENTEDGE)),
      directory_(CurrentDirectory()) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    openFolder_ = LoadPicture(instance, IDB_FOLDER_OPEN);
    closedFolder_ = LoadPicture(instance, IDB_FOLDER_CLOSED);
    SendMessageA(list_, LB_SETITEMHEIGHT, 0, ItemHeight);
    SetWindowSubclass(list_, OpenOnEnter, 0, 0);
    Fill();
}

void DirectoryList::PointAt(const std::string& text) {
    const std::string target = PointTarget(directory_, text);
    if (!target.empty()) MoveTo(target);
}

void DirectoryList::OpenSelected() {
    const LRESULT index = SendMessageA(list_, LB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return;
    const std::string& target = entries_[static_cast<std::size_t>(index)].path;
    // Opening the entry for the directory already shown neither refills the list nor calls the
    // moved handler.
    if (!SameFileName(target, directory_)) MoveTo(target);
}

bool DirectoryList::ChangeDrive(char letter) {
    const std::string drive{letter, ':'};
    if (SameFileName(drive, ExtractFileDrive(directory_))) return true;
    // "X:" alone names the drive's own current directory.
    return MoveTo(ExpandFileName(drive));
}

bool DirectoryList::MoveTo(const std::string& directory) {
    // The current directory is changed first, so a drive that is not ready or a missing folder
    // leaves the list, directory_ and the handler untouched.
    if (!SetCurrentDirectoryA(directory.c_str())) return false;
    // Read back from the system rather than copied from the argument, so a drive-only argument is
    // stored as the full path.
    directory_ = CurrentDirectory();
    Fill();
    if (moved_) moved_();
    return true;
}

void DirectoryList::Fill() {
    std::vector<std::string> subdirectories;
    ReadSubdirectories(directory_, subdirectories);
    entries_ = DirectoryListEntries(directory_, subdirectories);

    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    std::size_t selected = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries_[i].name.c_str()));
        // The last entry marked on the path wins; with none, the first entry is selected.
        if (entries_[i].onPath) selected = i;
    }
    SendMessageA(list_, LB_SETCURSEL, selected, 0);
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not repaint, so the list is invalidated explicitly.
    InvalidateRect(list_, nullptr, TRUE);
}

void DirectoryList::DrawItem(const DRAWITEMSTRUCT& item) const {
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= entries_.size()) return;
    const DirectoryListEntry& entry = entries_[item.itemID];
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    const int x = item.rcItem.left + 2 + entry.level * Indent;
    DrawPicture(item.hDC, (entry.onPath ? openFolder_ : closedFolder_).get(), x, item.rcItem.top);
    RECT text = item.rcItem;
    text.left = x + ItemHeight + 3;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextA(item.hDC, entry.name.c_str(), static_cast<int>(entry.name.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}
