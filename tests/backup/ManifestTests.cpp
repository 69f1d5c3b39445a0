#include "backup/Manifest.h"
#include "platform/Exception.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(Manifest, WhatTheWriterWritesTheReaderReadsBack) {
    WorkFolder work;
    ManifestWriter writer(work / "restorebuf.TMP");
    writer.WriteHeader();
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
    EXPECT_EQ(reader.Value("2000a", "Filename1", "ERROR"), "ERROR");
}

TEST(Manifest, TheReaderTakesEveryKeyInFileOrderWhateverItsName) {
    WorkFolder work;
    WriteBytes(work / "restore.ini", "[WARNING]\r\nREM=x\r\n\r\n[chats]\r\nb=two.txt\r\na=one.txt\r\nc=two.txt\r\n[UIN]\r\n");
    ManifestReader reader(work / "restore.ini");
    EXPECT_EQ(reader.Keys("Chats"), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(reader.Value("Chats", "c", "ERROR"), "two.txt");
    EXPECT_FALSE(reader.SectionPresent("UIN")) << "a section without keys counts as absent";
}

TEST(Manifest, AWriteThatFailsNamesTheManifest) {
    WorkFolder work;
    const std::string path = work / "missing\\restorebuf.TMP";
    ManifestWriter writer(path);
    EXPECT_THROW(
        {
            try {
                writer.WriteHeader();
            } catch (const Exception& error) {
                EXPECT_EQ(error.Message(), "Unable to write to " + path);
                throw;
            }
        },
        Exception);
}

}  // namespace
