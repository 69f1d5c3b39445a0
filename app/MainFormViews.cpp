// The main window as the commands see it: the directory page, the Start page, the
// restore's and the export's dialogs and the window's busy and idle state.
#include "app/MainForm.h"

#include "app/Application.h"
#include "app/Controls.h"
#include "app/ExportDialogs.h"
#include "app/FileDialogs.h"
#include "platform/FileNames.h"
#include "platform/Processes.h"
#include "app/RestorePreviewQuestion.h"

#include <commctrl.h>
#include <shellapi.h>

std::string TMainForm::ListDirectory() const { return icqDirList_->Directory(); }

void TMainForm::PointListAt(const std::string& directory) { icqDirList_->PointAt(directory); }

void TMainForm::SetDirFound(const std::string& text) { SetWindowTextA(dirFound_, text.c_str()); }

// The page's own state keeps its controls from input; theirs makes them look it. The line
// that says why is the one control left enabled, so that it reads clearly.
void TMainForm::SetStartPageEnabled(bool enabled) {
    EnableWindow(pages_[Start], enabled);
    for (HWND control = GetWindow(pages_[Start], GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
        if (control != chooseDirectoryFirst_) EnableWindow(control, enabled);
    ShowWindow(chooseDirectoryFirst_, enabled ? SW_HIDE : SW_SHOW);
}

std::string TMainForm::OutputFilename() const { return WindowText(outputFilename_); }

void TMainForm::SetOutputFilename(const std::string& text) {
    SetWindowTextA(outputFilename_, text.c_str());
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = GetParent(outputFilename_);
    tool.uId = reinterpret_cast<UINT_PTR>(outputFilename_);
    tool.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(hints_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

bool TMainForm::ChatsChecked() const { return SendMessageA(chats_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool TMainForm::ContactListsChecked() const { return SendMessageA(contactLists_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool TMainForm::BookmarksChecked() const { return SendMessageA(bookmarks_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TMainForm::FocusOutputFilename() { SetFocus(outputFilename_); }

void TMainForm::FocusChats() { SetFocus(chats_); }

bool TMainForm::RunSaveDialog(std::string& chosen) {
    return ShowSaveDialog(window_, SaveDialogTitle, SaveDialogFilter, chosen);
}

void TMainForm::ShowICQDirectoryPage() {
    SelectPage(ICQDir);
    SetFocus(icqDirList_->Handle());
}

bool TMainForm::RunOpenDialog(std::string& chosen) {
    return ShowOpenDialog(window_, OpenDialogTitle, OpenDialogFilter, chosen);
}

ExportSourceKind TMainForm::ChooseSourceKind(const std::string& installation) {
    return AskExportSource(window_, installation);
}

bool TMainForm::ConfirmRestore(const std::string& archive, const RestoreChoices& choices) {
    return AskBeforeRestoring(archive, choices, *this, dialogs_);
}

bool TMainForm::ChooseBackup(std::string& chosen) { return RunOpenDialog(chosen); }

bool TMainForm::ChooseDatabaseFolder(std::string& chosen) {
    return ChooseFolder(window_, "Export History: the database files",
                        "Choose the folder that holds the old database files (NUMBER.dat and NUMBER.idx):",
                        std::string(), chosen);
}

std::string TMainForm::DocumentsFolder() { return ::DocumentsFolder(); }

bool TMainForm::ChooseExportFolder(const std::string& suggested, std::string& chosen) {
    const std::string prompt =
        suggested.empty() ? std::string("The export goes into a new or empty folder. Choose one, or make a new one:")
                          : "The export goes into a new or empty folder. \"" + ExtractFileName(suggested) +
                                "\" in Documents is new: take it, or choose another:";
    return ChooseFolder(window_, "Export History: where to", prompt, suggested, chosen);
}

void TMainForm::OpenPage(const std::string& page) {
    ShellExecuteA(window_, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TMainForm::StartMessenger(const std::string& program) { StartProgram(program); }

void TMainForm::SetHourglassCursor() {
    screenCursor_ = LoadCursor(nullptr, IDC_WAIT);
    SetCursor(screenCursor_);
}

void TMainForm::SetDefaultCursor() {
    screenCursor_ = nullptr;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void TMainForm::SetCaption(const std::string& caption) { SetWindowTextA(window_, caption.c_str()); }

void TMainForm::SetApplicationTitle(const std::string& title) { application_.SetTitle(title); }

// The count of files shows with the Cancel button: both belong to work that goes file by file.
void TMainForm::OfferCancel(const std::string& work) {
    progressBar_.EndPhases();
    ShowWindow(fileCount_, SW_SHOW);
    cancel_.Offer(work);
}

void TMainForm::WithdrawCancel() {
    // The idle state ends with this, and an unexpected error reported next shows the last
    // error the state left: hiding the controls must not change it.
    const DWORD lastError = GetLastError();
    cancel_.Withdraw();
    ShowWindow(fileCount_, SW_HIDE);
    SetLastError(lastError);
}
