/*
 * Tests ManifestWriter and ManifestReader through real files in a WorkFolder. The writer takes a
 * header, then entries by section and index, and Flush puts the whole text on disk. The reader
 * parses a file and answers Keys, Value and SectionPresent. One test compares the writer's bytes
 * with WritePrivateProfileStringA output; others feed the reader hand-written text to fix how it
 * treats case, repeated keys, keys without "=", and sections without keys.
 */
#include "backup/Manifest.h"
#include "messenger/Installation.h"
#include "platform/Exception.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(Manifest, WhatTheWriterWritesTheReaderReadsBack) {
    WorkFolder work;
    ManifestWriter writer(work / "restorebuf.TMP");
    writer.WriteHeader();
    // The entries are written out of name order, so the reader must keep the index order, not sort
    // the file names.
    writer.WriteEntry("Chats", 0, "b.txt");
    writer.WriteEntry("Chats", 1, "a.txt");
    writer.WriteEntry("2000a", 0, "Owner.dat");
    writer.Flush();

    ManifestReader reader(work / "restorebuf.TMP");
    EXPECT_EQ(reader.Value("WARNING", "REM", ""), "Do NOT delete this file, you will need it to restore your ICQ files !");
    EXPECT_TRUE(reader.SectionPresent("Chats"));
    EXPECT_TRUE(reader.SectionPresent("chats")) << "section names match without regard to case";
    EXPECT_FALSE(reader.SectionPresent("NewDB"));
    EXPECT_EQ(reader.Keys("Chats"), (std::vector<std::string>{"Filename0", "Filename1"}));
    EXPECT_EQ(reader.Value("Chats", "Filename1", "ERROR"), "a.txt");
    EXPECT_EQ(reader.Value("2000a", "Filename0", "ERROR"), "Owner.dat");
    // 2000a has only index 0, so the default comes back.
    EXPECT_EQ(reader.Value("2000a", "Filename1", "ERROR"), "ERROR");
}

// One write of the whole text gives the bytes that the profile writer gives entry by entry.
TEST(Manifest, IsWrittenInOneGoWithTheProfileWritersBytes) {
    // Every section in BackupVisitOrder gets three entries, indexes 0 to 2.
    const std::vector<std::string> sections(BackupVisitOrder.begin(), BackupVisitOrder.end());
    WorkFolder work;
    const std::string reference = work / "profile.TMP";
    ManifestWriter writer(work / "restorebuf.TMP");
    writer.WriteHeader();
    WritePrivateProfileStringA("WARNING", "REM", ManifestWarningText.c_str(), reference.c_str());
    for (const std::string& section : sections)
        for (std::size_t index = 0; index < 3; ++index) {
            const std::string name = section + "-" + std::to_string(index) + ".dat";
            writer.WriteEntry(section, index, name);
            WritePrivateProfileStringA(section.c_str(), ("Filename" + std::to_string(index)).c_str(), name.c_str(),
                                       reference.c_str());
        }
    writer.Flush();
    // With all three arguments null, the profile writer flushes its cache, so the reference file
    // is complete before the bytes are compared.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, reference.c_str());
    EXPECT_EQ(ReadBytes(work / "restorebuf.TMP"), ReadBytes(reference));
}

TEST(Manifest, TheReaderTakesEveryKeyInFileOrderWhateverItsName) {
    WorkFolder work;
    // The keys are not Filename-like, the section is named in lower case, a blank line comes
    // before it, and [UIN] has no keys at all.
    WriteBytes(work / "restore.ini", "[WARNING]\r\nREM=x\r\n\r\n[chats]\r\nb=two.txt\r\na=one.txt\r\nc=two.txt\r\n[UIN]\r\n");
    ManifestReader reader(work / "restore.ini");
    EXPECT_EQ(reader.Keys("Chats"), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(reader.Value("Chats", "c", "ERROR"), "two.txt");
    EXPECT_FALSE(reader.SectionPresent("UIN")) << "a section without keys counts as absent";
}

// What reading key by key through the profile reader answered: a key named twice keeps the
// value of its first line, a line without "=" is a key without a value.
TEST(Manifest, TheReaderAnswersAsKeyByKeyReadingDid) {
    WorkFolder work;
    // The two Filename0 keys differ only in case, and Filename1 has no "=".
    WriteBytes(work / "restore.ini", "[Chats]\r\nFilename0=one.txt\r\nfilename0=two.txt\r\nFilename1\r\n");
    ManifestReader reader(work / "restore.ini");
    EXPECT_EQ(reader.Keys("Chats"), (std::vector<std::string>{"Filename0", "filename0", "Filename1"}));
    // Keys match without regard to case, and the first line named so wins.
    for (const char* key : {"Filename0", "FILENAME0"}) EXPECT_EQ(reader.Value("Chats", key, "ERROR"), "one.txt") << key;
    EXPECT_EQ(reader.Value("Chats", "Filename1", "ERROR"), "ERROR");
}

TEST(Manifest, AWriteThatFailsNamesTheManifest) {
    WorkFolder work;
    // The parent folder is absent. The failure is expected at Flush, not at construction or
    // WriteHeader.
    const std::string path = work / "missing\\restorebuf.TMP";
    ManifestWriter writer(path);
    writer.WriteHeader();
    EXPECT_THROW(
        {
            try {
                writer.Flush();
            } catch (const Exception& error) {
                EXPECT_EQ(error.Message(), "Unable to write to " + path);
                // The exception is rethrown so that EXPECT_THROW still sees its type after the
                // message has been checked.
                throw;
            }
        },
        Exception);
}

}  // namespace
