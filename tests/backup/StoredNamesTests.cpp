/*
 * Checks StoredNames, which gives each file to be backed up a name that no other file in the list
 * has. It returns the names in the same order as the input. Each case pairs a list built by the
 * helpers below with the names expected. The cases cover subfolder suffixes, case-insensitive
 * comparison, numbering of names that still clash, and which file keeps its bare name.
 */
#include "backup/StoredNames.h"

#include <gtest/gtest.h>

namespace {

// Chat and Bookmark pass true and differ only in their top folder. Database passes false, and in
// the last case it is the database that keeps its bare name.
FileToName Chat(const std::string& bareName, const std::string& subfolders = "") {
    return {bareName, "Chats", subfolders, true};
}
FileToName Bookmark(const std::string& bareName, const std::string& subfolders = "") {
    return {bareName, "Bookmark", subfolders, true};
}
FileToName Database(const std::string& bareName) { return {bareName, "2000a", "", false}; }

TEST(StoredNames, EveryFileGetsANameNoOtherFileHas) {
    const struct {
        const char* what;
        std::vector<FileToName> files;
        std::vector<std::string> names;
    } cases[] = {
        {"distinct names stay", {Chat("a.txt"), Chat("b.txt", "Old"), Database("a.dat")}, {"a.txt", "b.txt", "a.dat"}},
        {"a chat of a subfolder is named after it", {Chat("Alice.txt"), Chat("Alice.txt", "2001")},
         {"Alice.txt", "Alice (2001).txt"}},
        {"the one nearer the top keeps its name, wherever the scan met it", {Chat("Alice.txt", "2001"), Chat("Alice.txt")},
         {"Alice (2001).txt", "Alice.txt"}},
        {"at one depth the first keeps its name", {Chat("a.txt", "2001"), Chat("a.txt", "2002")}, {"a.txt", "a (2002).txt"}},
        {"every subfolder down to the file", {Chat("Alice.txt"), Chat("Alice.txt", "2001\\March")},
         {"Alice.txt", "Alice (2001 March).txt"}},
        {"names compare as Windows compares them", {Chat("Alice.txt"), Chat("ALICE.TXT", "Old")},
         {"Alice.txt", "ALICE (Old).TXT"}},
        {"a name without an extension", {Chat("notes"), Chat("notes", "Old")}, {"notes", "notes (Old)"}},
        {"only the last dot starts the extension", {Chat("log.2001.txt"), Chat("log.2001.txt", "Old")},
         {"log.2001.txt", "log.2001 (Old).txt"}},
        {"a made name that a later file has is numbered",
         {Chat("Alice.txt"), Chat("Alice.txt", "2001"), Chat("Alice (2001).txt")},
         {"Alice.txt", "Alice (2001) 2.txt", "Alice (2001).txt"}},
        {"made names that meet are numbered, nearer the top first", {Chat("a.txt"), Chat("a.txt", "x\\y"), Chat("a.txt", "x y")},
         {"a.txt", "a (x y) 2.txt", "a (x y).txt"}},
        {"a later folder's file at its top is numbered", {Chat("x.htm"), Bookmark("x.htm")}, {"x.htm", "x 2.htm"}},
        {"folders come before depth", {Chat("a.txt", "Deep\\Down"), Bookmark("a.txt")}, {"a.txt", "a 2.txt"}},
        {"a database keeps its name, and the chat takes another", {Chat("Owner.dat"), Database("Owner.dat")},
         {"Owner 2.dat", "Owner.dat"}},
    };
    // Worked example: "Alice.txt" at the top and in "2001\March" give "Alice.txt" and "Alice (2001
    // March).txt", with the subfolders joined by spaces in parentheses before the last dot. If
    // that made name is still taken by a later file, " 2" goes after the parentheses.
    for (const auto& c : cases) EXPECT_EQ(StoredNames(c.files), c.names) << c.what;
}

}  // namespace
