/*
 * Checks that StartProgram launches a program whose path contains blanks, passing no arguments and
 * asking for a normal window, and that it returns false for a missing file. A recorder program
 * copied under the name ICQ.exe writes what it received to started.txt beside itself.
 */
#include "platform/Processes.h"

#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <windows.h>

namespace {

namespace fs = std::filesystem;

std::string ThisProgramsFolder() {
    char path[MAX_PATH];
    // GetModuleFileNameA returns the number of characters it wrote, so the string holds exactly
    // the path. Cutting at the last backslash leaves the folder, where record_start.exe is
    // expected to sit.
    const std::string self(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    return self.substr(0, self.find_last_of('\\'));
}

TEST(StartProgram, StartsThePathWithBlanksWithoutArgumentsInANormalWindow) {
    WorkFolder work;
    const std::string folder = work / "Program Files/ICQ 2000a";
    fs::create_directories(folder);
    fs::copy_file(ThisProgramsFolder() + "\\record_start.exe", folder + "\\ICQ.exe");

    ASSERT_TRUE(StartProgram(folder + "\\ICQ.exe"));
    const std::string record = folder + "\\started.txt";
    // The started program writes its record and ends; wait for it, bounded.
    for (int i = 0; i < 200 && ReadBytes(record).find("show=") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadBytes(record), "arguments=0\nshow=" + std::to_string(SW_SHOWNORMAL) + "\n");
    EXPECT_FALSE(StartProgram(work / "no such program.exe"));
}

}  // namespace
