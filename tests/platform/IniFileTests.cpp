#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(IniFile, BindingCreatesNothingAndReadsAMissingFileAsEmpty) {
    WorkFolder work;
    IniFile ini(work / "none.ini");
    EXPECT_FALSE(ini.SectionExists("Chats"));
    EXPECT_TRUE(ini.Keys("Chats").empty());
    EXPECT_EQ(ini.ReadString("Chats", "Filename0", "ERROR"), "ERROR");
    EXPECT_FALSE(FileExists(work / "none.ini"));
}

TEST(IniFile, ReadsSectionsKeysAndValues) {
    WorkFolder work;
    WriteBytes(work / "m.ini", "[WARNING]\r\nREM=x\r\n\r\n[chats]\r\nb=second.txt\r\na=first.txt\r\n[Empty]\r\n");
    IniFile ini(work / "m.ini");
    EXPECT_TRUE(ini.SectionExists("Chats"));
    EXPECT_EQ(ini.Keys("Chats"), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ini.ReadString("CHATS", "A", "ERROR"), "first.txt");
    EXPECT_EQ(ini.ReadString("Chats", "c", "ERROR"), "ERROR");
    EXPECT_FALSE(ini.SectionExists("Empty")) << "a section without keys counts as absent";
    EXPECT_FALSE(ini.SectionExists("2000a"));
}

TEST(IniFile, HasNoCapsOnSectionsOrValues) {
    WorkFolder work;
    // More names than a 16 KiB buffer holds, and a value longer than 2 KiB.
    std::string text = "[Chats]\r\n";
    for (int i = 0; i < 3000; ++i) text += "Filename" + std::to_string(i) + "=chat" + std::to_string(i) + ".txt\r\n";
    const std::string longValue(5000, 'v');
    text += "[Long]\r\nvalue=" + longValue + "\r\n";
    WriteBytes(work / "big.ini", text);
    IniFile ini(work / "big.ini");
    const std::vector<std::string> keys = ini.Keys("Chats");
    ASSERT_EQ(keys.size(), 3000u);
    EXPECT_EQ(keys.front(), "Filename0");
    EXPECT_EQ(keys.back(), "Filename2999");
    EXPECT_EQ(ini.ReadString("Chats", "Filename2999", "ERROR"), "chat2999.txt");
    EXPECT_EQ(ini.ReadString("Long", "value", ""), longValue);
}

}  // namespace
