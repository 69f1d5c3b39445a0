/*
 * Runs the dialogs of Export History. These are a modal resource dialog whose pressed button
 * becomes the source kind, the shell's folder chooser opened on a starting folder through its
 * callback, and the lookup of Documents. AskExportSource passes the installation string's address
 * as the dialog parameter. ChooseFolder passes a ChooserStart on its own stack, which lives for
 * the chooser's whole modal run. It also holds OLE for the call, so the new dialog style is asked
 * for only when OLE started.
 */
#include "app/ExportDialogs.h"

#include "app/resource.h"

#include <ole2.h>
#include <shlobj.h>

namespace {

INT_PTR CALLBACK ExportSourceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // lParam is the address AskExportSource passed. That string outlives the modal dialog.
        const std::string& installation = *reinterpret_cast<const std::string*>(lParam);
        const HWND button = GetDlgItem(dialog, IDC_EXPORTFROMINSTALLATION);
        const std::string text = installation.empty() ? "The ICQ installation (choose it on the ICQ Directory page)"
                                                      : "The ICQ &installation (" + installation + ")";
        SetWindowTextA(button, text.c_str());
        EnableWindow(button, !installation.empty());
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_EXPORTFROMBACKUP:
        case IDC_EXPORTFROMINSTALLATION:
        case IDC_EXPORTFROMFOLDER:
        // The dialog's result is the button id, which AskExportSource maps to a kind. Esc and the
        // close box arrive as IDCANCEL.
        case IDCANCEL: EndDialog(dialog, LOWORD(wParam)); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// It holds references, so it is valid only during the ChooseFolder call that made it.
struct ChooserStart {
    const std::string& title;
    const std::string& start;
};

int CALLBACK ChooserProc(HWND chooser, UINT message, LPARAM, LPARAM data) {
    // The selection can be set only once the chooser window exists. A wParam of TRUE tells the
    // chooser the value is a path string rather than an item list.
    if (message == BFFM_INITIALIZED) {
        const ChooserStart& start = *reinterpret_cast<const ChooserStart*>(data);
        SetWindowTextA(chooser, start.title.c_str());
        if (!start.start.empty())
            SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start.start.c_str()));
    }
    return 0;
}

// The chooser's new style, with its button for a new folder, wants OLE on the thread.
class OleOnThread {
public:
    // The result is recorded so that only a successful OleInitialize, S_FALSE included, is
    // balanced by OleUninitialize.
    OleOnThread() : initialized_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleOnThread() {
        if (initialized_) OleUninitialize();
    }
    OleOnThread(const OleOnThread&) = delete;
    OleOnThread& operator=(const OleOnThread&) = delete;
    bool Initialized() const { return initialized_; }

private:
    bool initialized_;
};

}  // namespace

ExportSourceKind AskExportSource(HWND owner, const std::string& installation) {
    const INT_PTR answer = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_EXPORTSOURCE), owner,
                                           ExportSourceProc, reinterpret_cast<LPARAM>(&installation));
    switch (answer) {
    case IDC_EXPORTFROMBACKUP: return ExportSourceKind::Backup;
    case IDC_EXPORTFROMINSTALLATION: return ExportSourceKind::Installation;
    case IDC_EXPORTFROMFOLDER: return ExportSourceKind::DatabaseFolder;
    default: return ExportSourceKind::Cancelled;
    }
}

bool ChooseFolder(HWND owner, const std::string& title, const std::string& prompt, const std::string& start,
                  std::string& chosen) {
    const OleOnThread ole;
    const ChooserStart begin{title, start};
    char name[MAX_PATH] = "";
    BROWSEINFOA browse{};
    browse.hwndOwner = owner;
    browse.pszDisplayName = name;
    browse.lpszTitle = prompt.c_str();
    // Without OLE the old style is used, which has no button for a new folder.
    browse.ulFlags = BIF_RETURNONLYFSDIRS | (ole.Initialized() ? BIF_NEWDIALOGSTYLE : 0);
    browse.lpfn = ChooserProc;
    browse.lParam = reinterpret_cast<LPARAM>(&begin);
    const LPITEMIDLIST item = SHBrowseForFolderA(&browse);
    // A null item means the user cancelled.
    if (!item) return false;
    char path[MAX_PATH] = "";
    // This fails for items outside the file system. The item is freed either way before the result
    // is used.
    const bool found = SHGetPathFromIDListA(item, path) != FALSE;
    CoTaskMemFree(item);
    if (!found) return false;
    chosen = path;
    return true;
}

std::string DocumentsFolder() {
    char documents[MAX_PATH];
    // The call requires a MAX_PATH buffer. A failure gives an empty name, which callers treat as
    // no Documents folder.
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents))) return std::string();
    return documents;
}
