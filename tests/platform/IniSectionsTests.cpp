#include "platform/IniSections.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "WorkFolder.h"
#endif

namespace {

// Lines before any section, blanks around names, keys and values, comments, blank lines,
// quotes, a line without "=", bare LF endings, a second section of a name, a missing section
// and a last line without its end.
const std::string Text =
    "orphan=before any section\r\n"
    "  [chats] \r\n"
    "b=second.txt\r\n"
    " ; a comment\r\n"
    "\r\n"
    "  a =  first.txt \n"
    "bare\r\n"
    "q=\"quoted name.txt\"\r\n"
    "s='single'\r\n"
    "half=\"open.txt\r\n"
    "[Empty]\r\n"
    "[CHATS]\r\n"
    "late=second section of the name\r\n"
    "[Last]\r\n"
    "end=no line end";

struct Case {
    const char* section;
    std::vector<IniEntry> entries;
};

const std::vector<Case> Cases = {
    {"Chats",
     {{"b", "second.txt"}, {"a", "first.txt"}, {"bare", std::nullopt}, {"q", "quoted name.txt"}, {"s", "single"}, {"half", "\"open.txt"}}},
    {"Empty", {}},
    {"Last", {{"end", "no line end"}}},
    {"2000a", {}},
};

void ExpectEntries(const IniSections& sections) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.section);
        const std::vector<IniEntry> entries = sections.Section(c.section);
        ASSERT_EQ(entries.size(), c.entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].key, c.entries[i].key);
            EXPECT_EQ(entries[i].value, c.entries[i].value) << entries[i].key;
        }
    }
}

TEST(IniTextSections, ReadsATextInMemoryAsTheProfileFunctionsReadIt) { ExpectEntries(IniTextSections(Text)); }

#ifdef _WIN32
// The same text as a file, through the system's profile functions: the two readers agree.
TEST(IniTextSections, AgreesWithTheProfileFunctionsOnTheSameFile) {
    WorkFolder work;
    WriteBytes(work / "m.ini", Text);
    ExpectEntries(IniFile(work / "m.ini"));
}
#endif

}  // namespace
