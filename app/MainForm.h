#pragma once

#include "app/DirectoryList.h"
#include "app/DirectoryLocation.h"
#include "app/DriveBox.h"
#include "app/GdiObjects.h"
#include "app/HelpViewer.h"
#include "app/WindowCancel.h"
#include "app/WindowDialogs.h"
#include "app/WindowProgressBar.h"
#include "app/BackupCommand.h"
#include "app/DirectoryLocation.h"
#include "app/ExportHistoryCommand.h"
#include "platform/WindowState.h"
#include "app/RestoreCommand.h"

#include <array>
#include <memory>
#include <string>

#include <windows.h>

class Application;

inline constexpr char MainFormClassName[] = "TMainForm";
inline constexpr char TabSheetClassName[] = "TTabSheet";
// The main window's client area, in pixels.
inline constexpr int MainFormClientWidth = 379;
inline constexpr int MainFormClientHeight = 260;

// The main window: three pages on a tab control, the menu, the progress bar and the
// animated welcome line. Its handlers read the controls and call the commands; the
// commands see the window through the interfaces it implements.
class TMainForm : public DirectoryView,
                  public BackupView,
                  public RestoreView,
                  public ExportHistoryView,
                  public WindowState {
public:
    static void RegisterClasses(HINSTANCE instance);
    // Creates the window, hidden, and runs FormCreate; throws when the window cannot be
    // created. A failure inside FormCreate is shown and ends FormCreate only.
    explicit TMainForm(Application& application);
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    HWND Handle() const { return window_; }
    // The window procedure tells the form its window.
    void Attach(HWND window) { window_ = window; }
    void Show();
    // The window's own keys (F1, the pages' Alt keys, dialog navigation) before the usual
    // dispatch; true when the message has been handled.
    bool PreTranslateMessage(MSG& message);
    // Characters of the welcome text the next animation tick shows.
    int HeaderStep() const { return headerStep_; }
    // Where help goes from now on: the system's viewer and shell unless a test says else.
    void UseHelpDisplay(std::unique_ptr<HelpDisplay> display) { helpDisplay_ = std::move(display); }

    // DirectoryView
    std::string ListDirectory() const override;
    void PointListAt(const std::string& directory) override;
    void SetDirFound(const std::string& text) override;
    void SetStartPageEnabled(bool enabled) override;
    // BackupView
    std::string OutputFilename() const override;
    void SetOutputFilename(const std::string& text) override;
    bool ChatsChecked() const override;
    bool ContactListsChecked() const override;
    bool BookmarksChecked() const override;
    void FocusOutputFilename() override;
    void FocusChats() override;
    bool RunSaveDialog(std::string& chosen) override;
    // RestoreView
    void ShowICQDirectoryPage() override;
    bool RunOpenDialog(std::string& chosen) override;
    bool ConfirmRestore(const std::string& archive, const RestoreChoices& choices) override;
    // ExportHistoryView
    ExportSourceKind ChooseSourceKind(const std::string& installation) override;
    bool ChooseBackup(std::string& chosen) override;
    bool ChooseDatabaseFolder(std::string& chosen) override;
    std::string DocumentsFolder() override;
    bool ChooseExportFolder(const std::string& suggested, std::string& chosen) override;
    void OpenPage(const std::string& page) override;
    void StartMessenger(const std::string& program) override;
    void RememberKeptFolder(const std::string& folder) override;

    // Asks about the restores found interrupted, as the window shows at start.
    void OfferToFinishInterruptedRestores();
    // WindowState
    void SetHourglassCursor() override;
    void SetDefaultCursor() override;
    void SetCaption(const std::string& caption) override;
    void SetApplicationTitle(const std::string& title) override;
    ProgressBar& Progress() override { return progressBar_; }
    void OfferCancel(const std::string& work) override;
    void WithdrawCancel() override;
    CancelRequest& Cancel() override { return cancel_; }

private:
    enum Page { WelcomeTab, ICQDir, Start, PageCount };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK TabSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleTabSheetMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

    // Building the window (MainFormLayout.cpp).
    void CreateControls();
    void CreatePageControl();
    void CreateWelcomePage(HWND page);
    void CreateICQDirPage(HWND page);
    void CreateStartPage(HWND page);
    void CreateCancelControls();
    void AddHint(HWND control, const std::string& hint);
    void SetContentsPicture();

    void OnCommand(int id, int code);
    // Undo Last Restore is enabled while the folder of the last restore's kept files is there
    // and its restore was not undone.
    void OnInitMenuPopup(HMENU menu);
    void OnActivate(WPARAM state);
    bool OnSetCursor(HWND over);
    HBRUSH OnColorStatic(HDC dc, HWND label) const;
    BOOL OnMenuPicture(UINT message, LPARAM item);
    // The close box while work may be stopped: asks whether to stop it and close.
    void AskToStopWork();
    // Closes the window when the close box stopped the work that has now ended.
    void CloseIfStoppedForIt();
    void SelectPage(int page);
    bool SelectPageByKey(char key);
    void RememberFocus();

    // Event handlers, named as the form names them.
    void FormCreate();
    void ICQDirListBoxChange();
    void ICQDirDriveChange();
    void TimerTimer();
    void BrowseClick();
    void StartButtonClick();
    void OutputFilenameExit();
    void Exit1Click();
    void RestoreBackup1Click();
    void UndoLastRestore1Click();
    void ExportHistory1Click();
    void KeptFiles1Click();
    void About1Click();
    void VisitClick();
    void ReportClick();
    void Contents1Click();

    Application& application_;
    HWND window_ = nullptr;
    UniqueFont font_;
    UniqueFont boldFont_;
    UniqueFont headingFont_;
    UniqueFont headerFont_;
    UniqueFont smallFont_;
    UniqueAccelerators accelerators_;
    HWND pageControl_ = nullptr;
    std::array<HWND, PageCount> pages_{};
    HWND progressBarWindow_ = nullptr;
    HWND fileCount_ = nullptr;
    HWND cancelButton_ = nullptr;
    HWND hints_ = nullptr;
    HWND header_ = nullptr;
    HWND dirFound_ = nullptr;
    HWND outputFilename_ = nullptr;
    HWND chats_ = nullptr;
    HWND contactLists_ = nullptr;
    HWND bookmarks_ = nullptr;
    HWND chooseDirectoryFirst_ = nullptr;
    std::unique_ptr<DriveBox> icqDirDrive_;
    std::unique_ptr<DirectoryList> icqDirList_;
    WindowProgressBar progressBar_;
    WindowCancel cancel_;
    bool closeWhenStopped_ = false;
    WindowDialogs dialogs_;
    std::string helpFile_;
    std::string helpPage_;
    std::unique_ptr<HelpDisplay> helpDisplay_ = std::make_unique<SystemHelpDisplay>();
    std::string creationFailure_;
    int headerStep_ = 1;
    HCURSOR screenCursor_ = nullptr;
    HWND lastFocus_ = nullptr;
};
