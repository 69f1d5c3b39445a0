// The main window's event handlers: each reads its controls and calls the routine that
// does the work.
#include "app/MainForm.h"

#include "app/AboutBox.h"
#include "app/Application.h"
#include "app/HelpViewer.h"
#include "app/KeptFilesDialog.h"
#include "app/Settings.h"
#include "app/UndoCommand.h"
#include "app/resource.h"
#include "platform/CaughtFailure.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/UnexpectedError.h"
#include "platform/WindowsTextDecoder.h"
#include "platform/UserSettings.h"
#include "restore/KeptFolderList.h"
#include "restore/ReplacedFiles.h"

#include <shellapi.h>

void TMainForm::ICQDirListBoxChange() { CheckListDirectory(*this); }

// Choosing a drive moves the list to that drive's current directory. A drive that is not
// ready leaves the list, ICQDirectory and the Start page as they were, and says so.
void TMainForm::ICQDirDriveChange() {
    const char drive = icqDirDrive_->SelectedDrive();
    if (!drive || icqDirList_->ChangeDrive(drive)) return;
    icqDirDrive_->ShowDrive(icqDirList_->Directory());
    throw Exception(std::string("Drive ") + drive + ": is not ready");
}

void TMainForm::TimerTimer() {
    SetWindowTextA(header_, WelcomeText.substr(0, static_cast<std::size_t>(headerStep_)).c_str());
    UpdateWindow(header_);
    if (headerStep_ == static_cast<int>(WelcomeText.size())) KillTimer(window_, HeaderTimerId);
    ++headerStep_;
}

void TMainForm::BrowseClick() { ::BrowseClick(*this); }

void TMainForm::StartButtonClick() {
    ::StartButtonClick(*this, *this, dialogs_);
    CloseIfStoppedForIt();
}

void TMainForm::OutputFilenameExit() { ::OutputFilenameExit(*this); }

void TMainForm::Exit1Click() { SendMessageA(window_, WM_CLOSE, 0, 0); }

void TMainForm::RestoreBackup1Click() {
    ::RestoreBackup1Click(*this, *this, dialogs_);
    CloseIfStoppedForIt();
}

void TMainForm::AskToStopWork() {
    if (dialogs_.MessageDlg("Do you want to stop the " + cancel_.Work() + " and close Brimvel?", DialogKind::Confirm,
                            DialogButtons::YesNo) != DialogAnswer::Yes)
        return;
    closeWhenStopped_ = true;
    cancel_.Request();
}

// The command has told what became of the work; then the window closes, as its close
// box asked. Posted: the click that started the command is still being handled.
void TMainForm::CloseIfStoppedForIt() {
    if (!closeWhenStopped_) return;
    closeWhenStopped_ = false;
    PostMessageA(window_, WM_CLOSE, 0, 0);
}

void TMainForm::UndoLastRestore1Click() {
    const std::string folder = ReadUserSetting(LastRestoreKeptSetting);
    if (!folder.empty()) ::UndoLastRestore1Click(folder, *this, dialogs_);
    CloseIfStoppedForIt();
}

void TMainForm::ExportHistory1Click() {
    const WindowsTextDecoder decoder;
    ::ExportHistory1Click(*this, *this, dialogs_, decoder);
    CloseIfStoppedForIt();
}

void TMainForm::KeptFiles1Click() {
    // Beside the last restore's folder and every unfinished one's, wherever the user kept them.
    std::vector<std::string> remembered = UnfinishedRestores(DefaultKeepParent());
    remembered.push_back(ReadUserSetting(LastRestoreKeptSetting));
    ShowKeptFilesDialog(application_.Instance(), window_, KeptFolderParents(remembered), application_.Title());
}

void TMainForm::RememberKeptFolder(const std::string& folder) { WriteUserSetting(LastRestoreKeptSetting, folder); }

void TMainForm::OfferToFinishInterruptedRestores() {
    try {
        ::OfferToFinishInterruptedRestores(DefaultKeepParent(), *this, *this, dialogs_);
    } catch (...) {
        ReportUnexpectedError(dialogs_, CaughtFailureText());
    }
    CloseIfStoppedForIt();
}

void TMainForm::OnInitMenuPopup(HMENU menu) {
    // An undone restore is not undone again: a new restore, or an undo of the undo, is the way back.
    const std::string folder = ReadUserSetting(LastRestoreKeptSetting);
    RestoreJournal journal;
    const bool undoable = !folder.empty() && DirectoryExists(folder) &&
                          !(ReadJournal(folder, journal) && journal.state == RestoreJournal::State::Undone);
    EnableMenuItem(menu, IDM_UNDOLASTRESTORE1, MF_BYCOMMAND | (undoable ? MF_ENABLED : MF_GRAYED));
}

void TMainForm::About1Click() { application_.AboutBox().ShowModal(); }

void TMainForm::VisitClick() {
    ShellExecuteA(window_, "open", HomePageAddress.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TMainForm::ReportClick() { dialogs_.MessageDlg(ReportBugText, DialogKind::Information, DialogButtons::Ok); }

void TMainForm::Contents1Click() {
    const std::string problem = ShowHelpContext(*helpDisplay_, window_, helpFile_, helpPage_, HelpContentsContext);
    if (!problem.empty()) dialogs_.MessageDlg(problem, DialogKind::Error, DialogButtons::Ok);
}
