#pragma once

#include "MessengerRegistry.h"
#include "ProgramStateGuard.h"
#include "WorkFolder.h"
#include "messenger/Globals.h"

#include <filesystem>
#include <string>

#include <windows.h>

// A messenger directory and a temporary directory of the test's own, with the globals
// pointing at them, and the messenger's registry key made per test. The current
// directory and the globals are put back afterwards.
struct RestoreFixture {
    WorkFolder work;
    MessengerRegistry registry;
    std::string icq = work / "ICQ Folder";
    // Declared after the work folder: put back before that folder is removed.
    ProgramStateGuard programState;

    RestoreFixture() {
        std::filesystem::create_directories(icq);
        ICQDirectory = icq;
        TempDirectory = work.Temp();
        registry.Key();
    }

    void SetVersion(bool marker99b, bool marker2000a) {
        if (marker99b) registry.AddSubkey("99b Database");
        if (marker2000a) registry.AddSubkey("2000a Database");
    }
    std::string InIcq(const std::string& relative) const { return icq + "\\" + relative; }
    std::string InTemp(const std::string& name) const { return TempDirectory + name; }
    void WriteManifest(const std::string& text) const { WriteBytes(InTemp("restore.ini"), text); }
    static DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }
};
