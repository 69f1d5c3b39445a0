#pragma once

#include "ProgramStateGuard.h"
#include "WorkFolder.h"
#include "messenger/Globals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <windows.h>

// A messenger installation folder of the test's own ("ICQ" in a fresh work folder),
// set as ICQDirectory, with the work folder's temporary directory as TempDirectory.
// The globals and the current directory are put back afterwards.
class MessengerFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(icq);
        ICQDirectory = icq;
        TempDirectory = work.Temp();
        BaseCaption = "Brimvel 2.30";
    }

    // Writes a file below the installation folder, making its folders; returns its path.
    std::string Make(const std::string& relative, const std::string& bytes = "data") {
        const std::string path = icq + "\\" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteBytes(path, bytes);
        return path;
    }

    WorkFolder work;
    // Declared after the work folder: put back before that folder is removed.
    ProgramStateGuard programState;
    const std::string icq = work / "ICQ";
    const std::string manifestPath = work.Temp() + "restorebuf.TMP";
};
