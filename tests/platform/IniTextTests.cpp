#include "platform/IniText.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

struct Write {
    const char* section;
    const char* key;
    const char* value;
};

// The profile writer is the reference: the same writes through it and through IniText
// must give the same bytes.
TEST(IniText, LaysOutWhatTheProfileWriterWrites) {
    const std::vector<Write> writes = {
        {"WARNING", "REM", "keep"},
        {"Chats", "Filename0", "b.txt"},
        {"Chats", "Filename1", "a.txt"},
        {"2000a", "Filename0", "Owner.dat"},
        {"chats", "FILENAME1", "c.txt"},       // names match without regard to case; the value is replaced
        {"Chats", "Filename2", "  blank.txt"}, // leading blanks of a value are dropped
        {"Empty", "Filename0", ""},
        {"Bookmark", "Filename0", "M\xFC" "ller.htm"},
        {"2000A", "Filename1", "Owner.idx"},  // a later write to an earlier section joins it
    };
    WorkFolder work;
    const std::string reference = work / "profile.ini";
    IniText text;
    for (const Write& write : writes) {
        ASSERT_TRUE(WritePrivateProfileStringA(write.section, write.key, write.value, reference.c_str()));
        text.Set(write.section, write.key, write.value);
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, reference.c_str());
    EXPECT_EQ(text.Bytes(), ReadBytes(reference));
    EXPECT_EQ(text.Bytes(),
              "[WARNING]\r\nREM=keep\r\n[Chats]\r\nFilename0=b.txt\r\nFilename1=c.txt\r\nFilename2=blank.txt\r\n"
              "[2000a]\r\nFilename0=Owner.dat\r\nFilename1=Owner.idx\r\n[Empty]\r\nFilename0=\r\n"
              "[Bookmark]\r\nFilename0=M\xFC" "ller.htm\r\n");
}

}  // namespace
