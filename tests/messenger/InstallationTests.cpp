#include "messenger/Installation.h"
#include "platform/Exception.h"
#include "MessengerRegistry.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Installation, ReadsTheMessengerPathFromTheRegistry) {
    MessengerRegistry messenger;
    std::string path = "untouched";
    EXPECT_FALSE(ReadMessengerPath(path)) << "no key";
    EXPECT_EQ(path, "untouched");

    messenger.Key();
    EXPECT_TRUE(ReadMessengerPath(path));
    EXPECT_EQ(path, "") << "a missing value reads as empty";

    messenger.SetText("ICQPath", "C:\\Program Files\\ICQ\\");
    EXPECT_TRUE(ReadMessengerPath(path));
    EXPECT_EQ(path, "C:\\Program Files\\ICQ\\");

    messenger.SetValue("ICQPath", REG_DWORD, std::string(4, '\x01'));
    EXPECT_THROW(ReadMessengerPath(path), Exception);
}

TEST(Installation, TheProgramFileMarksTheMessengersFolder) {
    WorkFolder work;
    std::filesystem::create_directories(work / "icq");
    std::filesystem::create_directories(work / "folder only\\ICQ.exe");
    EXPECT_FALSE(HoldsMessengerProgram(work / "icq"));
    EXPECT_FALSE(HoldsMessengerProgram(work / "folder only")) << "a folder named ICQ.exe does not count";
    WriteBytes(work / "icq\\ICQ.exe", "MZ");
    EXPECT_TRUE(HoldsMessengerProgram(work / "icq"));
    EXPECT_TRUE(HoldsMessengerProgram(work / "icq\\")) << "a trailing backslash, as at a drive root";
    EXPECT_TRUE(HoldsMessengerProgram(work / "ICQ"));
}

}  // namespace
