/*
 * Checks IniFile, which reads an .ini file section into IniEntry pairs of a key and an optional
 * value. Binding to a missing file creates nothing, and every section of it reads as empty.
 * Sections match without regard to case, and keys keep their file order. Values are trimmed and
 * unquoted as the profile reader does, and neither the number of lines nor a value's length is
 * capped.
 */
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> KeysOf(const std::vector<IniEntry>& entries) {
    std::vector<std::string> keys;
    for (const IniEntry& entry : entries) keys.push_back(entry.key);
    return keys;
}

TEST(IniFile, BindingCreatesNothingAndReadsAMissingFileAsEmpty) {
    WorkFolder work;
    IniFile ini(work / "none.ini");
    EXPECT_TRUE(ini.Section("Chats").empty());
    EXPECT_FALSE(FileExists(work / "none.ini"));
}

TEST(IniFile, ReadsASectionsLinesAsTheProfileReaderReadsOneKey) {
    WorkFolder work;
    WriteBytes(work / "m.ini",
               "[WARNING]\r\nREM=x\r\n\r\n[chats]\r\nb=second.txt\r\n ; a comment\r\n  a =  first.txt \r\nbare\r\n"
               "q=\"quoted name.txt\"\r\ns='single'\r\nhalf=\"open.txt\r\n[Empty]\r\n");
    IniFile ini(work / "m.ini");
    // "CHATS" finds the section written as [chats].
    const std::vector<IniEntry> chats = ini.Section("CHATS");
    EXPECT_EQ(KeysOf(chats), (std::vector<std::string>{"b", "a", "bare", "q", "s", "half"}));
    // "  a =  first.txt " gives key "a" and value "first.txt". A line without '=' has no value at
    // all. A matching pair of quotes is removed, while an unmatched quote stays.
    const std::vector<std::optional<std::string>> expected = {"second.txt", "first.txt", std::nullopt,
                                                              "quoted name.txt", "single", "\"open.txt"};
    // The loop is bounded by both sizes, so a wrong count shows up in the key check above instead
    // of reading past either vector.
    for (std::size_t i = 0; i < chats.size() && i < expected.size(); ++i) {
        SCOPED_TRACE(chats[i].key);
        EXPECT_EQ(chats[i].value, expected[i]);
    }
    EXPECT_TRUE(ini.Section("Empty").empty());
    // A section missing from the file reads as empty, like one with no lines.
    EXPECT_TRUE(ini.Section("2000a").empty());
}

TEST(IniFile, HasNoCapsOnSectionsOrValues) {
    WorkFolder work;
    // More lines than the first 64 KiB buffer holds, and a value longer than 2 KiB.
    std::string text = "[Chats]\r\n";
    // Each line is about 22 bytes, so 6000 lines come to roughly 130000 bytes, more than twice a
    // 64 KiB buffer.
    for (int i = 0; i < 6000; ++i) text += "Filename" + std::to_string(i) + "=chat" + std::to_string(i) + ".txt\r\n";
    const std::string longValue(5000, 'v');
    text += "[Long]\r\nvalue=" + longValue + "\r\n";
    WriteBytes(work / "big.ini", text);
    IniFile ini(work / "big.ini");
    const std::vector<IniEntry> chats = ini.Section("Chats");
    ASSERT_EQ(chats.size(), 6000u);
    EXPECT_EQ(chats.front().key, "Filename0");
    EXPECT_EQ(chats.back().key, "Filename5999");
    EXPECT_EQ(chats.back().value, "chat5999.txt");
    const std::vector<IniEntry> longSection = ini.Section("Long");
    // The 5000-character value must come back whole, not cut at 2 KiB.
    ASSERT_EQ(longSection.size(), 1u);
    EXPECT_EQ(longSection[0].value, longValue);
}

}  // namespace
