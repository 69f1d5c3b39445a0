/*
 * Runs the Kept Files dialog modally. ShowKeptFilesDialog passes the address of a KeptFilesState
 * on its own stack through DialogBoxParamA, and WM_INITDIALOG stores it in DWLP_USER so that each
 * helper reaches it through StateOf. Fill lists the folders again and refills the list box in the
 * order of state.folders. ShowSelection keeps the path line and the Open and Remove buttons in
 * step with the list's selection. RemoveSelected asks before removing a folder, then calls Fill
 * again.
 */
#include "app/KeptFilesDialog.h"

#include "app/WindowDialogs.h"
#include "app/resource.h"
#include "platform/FolderTree.h"
#include "platform/ProgressBar.h"
#include "restore/KeptFolderList.h"

#include <shellapi.h>

namespace {

// What the dialog works on, for its procedure.
struct KeptFilesState {
    // The folders searched for kept folders; ListKeptFolders gets them on every Fill.
    std::vector<std::string> parents;
    // The folders as last listed; the handlers index them by the list box's selected row.
    std::vector<KeptFolder> folders;
    std::string applicationTitle;
};

// Sizes in kilobytes, rounded up: a folder of a few small chats is not "0 KB".
std::string Kilobytes(unsigned long long bytes) { return GroupedNumber((bytes + 1023) / 1024) + " KB"; }

// Usable only once WM_INITDIALOG has stored the state's address in DWLP_USER.
KeptFilesState& StateOf(HWND dialog) { return *reinterpret_cast<KeptFilesState*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// Returns -1 (LB_ERR) when no row is selected.
int Selected(HWND dialog) {
    return static_cast<int>(SendDlgItemMessageA(dialog, IDC_KEPTLIST, LB_GETCURSEL, 0, 0));
}

// The selected folder's whole path under the list, and buttons only for a selection.
void ShowSelection(HWND dialog) {
    const KeptFilesState& state = StateOf(dialog);
    const int selected = Selected(dialog);
    // A selection of -1, or one past the end of folders, counts as none.
    const bool any = selected >= 0 && selected < static_cast<int>(state.folders.size());
    SetDlgItemTextA(dialog, IDC_KEPTPATH, any ? state.folders[static_cast<std::size_t>(selected)].path.c_str()
                                              : state.folders.empty() ? "Brimvel keeps no files for you now." : "");
    // A button greyed while it has the focus would leave the keys (Esc too) nowhere to go.
    HWND focus = GetFocus();
    EnableWindow(GetDlgItem(dialog, IDC_KEPTOPEN), any);
    EnableWindow(GetDlgItem(dialog, IDC_KEPTREMOVE), any);
    // Only when the focused control was just greyed, focus moves to Close (IDCANCEL); TRUE tells
    // WM_NEXTDLGCTL that wParam is a window handle.
    if (focus && !IsWindowEnabled(focus)) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDCANCEL)), TRUE);
}

void Fill(HWND dialog) {
    KeptFilesState& state = StateOf(dialog);
    // Lists anew on each call, so a folder that changed outside the dialog shows its current state
    // after the next Fill.
    state.folders = ListKeptFolders(state.parents);
    HWND list = GetDlgItem(dialog, IDC_KEPTLIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const KeptFolder& folder : state.folders)
        SendMessageA(list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(KeptFolderLine(folder.kind, folder.date, folder.bytes, folder.state).c_str()));
    // The first row is selected, so Open and Remove start enabled whenever anything is listed; an
    // empty list leaves them greyed and shows the no-files line.
    if (!state.folders.empty()) SendMessageA(list, LB_SETCURSEL, 0, 0);
    ShowSelection(dialog);
}

void RemoveSelected(HWND dialog) {
    KeptFilesState& state = StateOf(dialog);
    const int selected = Selected(dialog);
    if (selected < 0 || selected >= static_cast<int>(state.folders.size())) return;
    const KeptFolder& folder = state.folders[static_cast<std::size_t>(selected)];
    // A WindowDialogs whose window is this dialog rather than the main window.
    WindowDialogs dialogs([dialog] { return dialog; }, [&state] { return state.applicationTitle; });
    // Sizes round up: 5,000 bytes gives (5000 + 1023) / 1024 = 5, so the question says 5 KB.
    std::string question = "Do you want to remove " + folder.path + " with the " + Kilobytes(folder.bytes) +
                           " of files it keeps? They cannot be put back afterwards.";
    // Only a folder in the "interrupted" state gets the warning about the restore that can no
    // longer be undone.
    if (folder.state == "interrupted")
        question += "\n\nIt holds what an interrupted restore replaced: without it, that restore can no longer be undone.";
    if (dialogs.MessageDlg(question, DialogKind::Confirm, DialogButtons::YesNoDefaultNo) != DialogAnswer::Yes) return;
    // A partial removal is reported and still followed by Fill, so the list shows what is left.
    if (!RemoveFolderTree(folder.path))
        dialogs.MessageDlg("Not everything in " + folder.path + " could be removed; what is left stays there.",
                           DialogKind::Error, DialogButtons::Ok);
    // Refilling puts the selection back on the first row.
    Fill(dialog);
}

INT_PTR CALLBACK KeptFilesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // lParam is the KeptFilesState address; that state outlives the dialog because
        // DialogBoxParamA returns only after EndDialog.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        // Name, size and state in columns, in dialog units.
        const int stops[] = {150, 200};
        // The count 2 matches the two tabs KeptFolderLine puts in each row.
        SendDlgItemMessageA(dialog, IDC_KEPTLIST, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));
        Fill(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_KEPTLIST:
            if (HIWORD(wParam) == LBN_SELCHANGE) ShowSelection(dialog);
            return TRUE;
        case IDC_KEPTOPEN:
            if (Selected(dialog) >= 0)
                ShellExecuteA(dialog, "explore", StateOf(dialog).folders[static_cast<std::size_t>(Selected(dialog))].path.c_str(),
                              nullptr, nullptr, SW_SHOWNORMAL);
            return TRUE;
        case IDC_KEPTREMOVE:
            RemoveSelected(dialog);
            return TRUE;
        case IDCANCEL:
            // The dialog ends with IDCANCEL whichever way it is closed; ShowKeptFilesDialog does
            // not read the result.
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    // FALSE leaves every other message to the dialog manager.
    return FALSE;
}

}  // namespace

std::string KeptFolderLine(const std::string& kind, const std::string& date, unsigned long long bytes,
                           const std::string& state) {
    // Kind and date share the first column, separated by a space; each tab starts the next column
    // at a stop set in WM_INITDIALOG.
    return kind + " " + date + "\t" + Kilobytes(bytes) + "\t" + state;
}

void ShowKeptFilesDialog(HINSTANCE instance, HWND owner, const std::vector<std::string>& parents,
                         const std::string& applicationTitle) {
    // folders starts empty; the first Fill, from WM_INITDIALOG, lists it.
    KeptFilesState state{parents, {}, applicationTitle};
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_KEPTFILES), owner, KeptFilesProc, reinterpret_cast<LPARAM>(&state));
}
