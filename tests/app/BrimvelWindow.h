#pragma once

#include "GuiDriver.h"
#include "MessengerRegistry.h"
#include "ProgramStateGuard.h"
#include "WorkFolder.h"
#include "app/Application.h"
#include "app/MainForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <windows.h>

// Brimvel started in the test process as the program starts it, with a fixture
// installation of the messenger ("ICQ" with ICQ.exe and a saved chat) and a directory
// without it ("Elsewhere") in a fresh work folder, which is also the temporary directory.
class BrimvelWindow : public ::testing::Test {
protected:
    BrimvelWindow();
    void TearDown() override;

    // The program's start-up up to its message loop: title, main window, About box.
    void Start();
    // Shows the main window and makes it the active one, as the message loop would.
    void Show();
    // Both, with "ICQPath" naming the fixture installation.
    void StartAtInstallation();
    bool Pump(const std::function<bool()>& condition, DWORD limitMs = PumpLimitMs) {
        return PumpUntil(*application, condition, limitMs);
    }
    // Handles every message waiting now, input included.
    void Drain() { Pump([] { return true; }); }

    TMainForm& Form() { return application->MainForm(); }
    HWND Main() { return Form().Handle(); }
    HWND Page(int id) { return GetDlgItem(Main(), id); }
    HWND Control(int page, int id) { return GetDlgItem(Page(page), id); }
    int SelectedPage();
    void ClickTab(int index);
    // The process's current directory, read as the program reads it.
    static std::string CurrentDirectory();

    WorkFolder work;
    MessengerRegistry registry;
    // The directory list moves the current directory.
    ProgramStateGuard programState;
    WindowWatcher watcher;
    const std::string installation;
    const std::string elsewhere;
    const std::string chatBytes = "Saved chat with Alice, 2001-02-03";
    std::unique_ptr<Application> application;
};
