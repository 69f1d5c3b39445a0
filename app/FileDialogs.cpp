/*
 * Shows the common open and save dialogs through one routine that takes the system call to run.
 * The "label|pattern" filter is first converted to the system's NUL-separated form.
 */
#include "app/FileDialogs.h"

#include <commdlg.h>

namespace {

bool RunFileDialog(HWND owner, const std::string& title, const std::string& filter, std::string& chosen,
                   BOOL(WINAPI* run)(LPOPENFILENAMEA)) {
    // The converted filter is kept in a local so that the buffer lpstrFilter points to lives
    // through the dialog.
    const std::string systemFilter = SystemFilter(filter);
    char name[MAX_PATH] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = systemFilter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name;
    // The name buffer starts empty, so there is no initial name. A choice longer than MAX_PATH
    // fails the call.
    dialog.nMaxFile = sizeof name;
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    // False both on cancel and on failure, with chosen left untouched.
    if (!run(&dialog)) return false;
    chosen = name;
    return true;
}

}  // namespace

bool ShowSaveDialog(HWND owner, const std::string& title, const std::string& filter, std::string& chosen) {
    return RunFileDialog(owner, title, filter, chosen, GetSaveFileNameA);
}

bool ShowOpenDialog(HWND owner, const std::string& title, const std::string& filter, std::string& chosen) {
    return RunFileDialog(owner, title, filter, chosen, GetOpenFileNameA);
}

// "Text|*.txt" becomes "Text\0*.txt\0\0", since the system reads pairs until an empty string.
std::string SystemFilter(const std::string& filter) {
    std::string result = filter;
    for (char& c : result)
        if (c == '|') c = '\0';
    result.push_back('\0');
    result.push_back('\0');
    return result;
}
