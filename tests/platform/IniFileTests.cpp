#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The lines of a text file that are not blank (the profile functions may put blank
// lines between sections).
std::vector<std::string> TextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

TEST(IniFile, BindingCreatesNothingAndReadsAMissingFileAsEmpty) {
    WorkFolder work;
    IniFile ini(work / "none.ini");
    EXPECT_FALSE(ini.SectionExists("Chats"));
    EXPECT_TRUE(ini.Keys("Chats").empty());
    EXPECT_EQ(ini.ReadString("Chats", "Filename0", "ERROR"), "ERROR");
    EXPECT_FALSE(FileExists(work / "none.ini"));
}

TEST(IniFile, WritesGoToTheFileInOrderAndReplaceExistingKeys) {
    WorkFolder work;
    IniFile ini(work / "m.ini");
    ini.WriteString("WARNING", "REM", "keep");
    ini.WriteString("Chats", "Filename0", "b.txt");
    ini.WriteString("Chats", "Filename1", "a.txt");
    ini.WriteString("2000a", "Filename0", "Owner.dat");
    ini.WriteString("chats", "FILENAME1", "c.txt");  // names match without regard to case
    ini.Flush();
    EXPECT_EQ(TextLines(ReadBytes(work / "m.ini")),
              (std::vector<std::string>{"[WARNING]", "REM=keep", "[Chats]", "Filename0=b.txt", "Filename1=c.txt",
                                        "[2000a]", "Filename0=Owner.dat"}));
    EXPECT_NE(ReadBytes(work / "m.ini").find("REM=keep\r\n"), std::string::npos) << "CR LF line ends";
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

TEST(IniFile, AFailedWriteRaisesWithThePath) {
    WorkFolder work;
    const std::string path = work / "no such folder\\m.ini";
    IniFile ini(path);
    try {
        ini.WriteString("WARNING", "REM", "x");
        FAIL() << "the write did not fail";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Unable to write to " + path);
    }
}

}  // namespace
