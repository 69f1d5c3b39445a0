#include "history/ExportFolder.h"
#include "history/HistoryExport.h"
#include "history/HistorySource.h"

#include "ExportLinks.h"
#include "SystemDecoder.h"
#include "WorkFolder.h"
#include "platform/FileNames.h"
#include "platform/Utf8FileNames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An installation with account 123456, whose contacts have these names and one message
// each, account 999999, whose database is no database, and saved chats named in UTF-8
// (those the system can name).
void WriteInstallation(const std::string& folder, const std::vector<NamedContact>& contacts,
                       const std::vector<std::string>& chats) {
    ASSERT_TRUE(MakeDirectory(folder));
    ASSERT_TRUE(MakeDirectory(JoinPath(folder, "2000a")));
    ASSERT_TRUE(MakeDirectory(JoinPath(folder, "Chats")));
    const WrittenFiles files = WriteNamedContactsDatabase(contacts);
    WriteBytes(JoinPath(folder, "2000a/123456.idx"), files.index);
    WriteBytes(JoinPath(folder, "2000a/123456.dat"), files.data);
    WriteBytes(JoinPath(folder, "2000a/999999.idx"), std::string(40, '\0'));
    WriteBytes(JoinPath(folder, "2000a/999999.dat"), std::string(300, 'U'));
    for (const std::string& chat : chats) {
        std::string name;
        if (SystemFileName(chat, name)) WriteBytes(JoinPath(JoinPath(folder, "Chats"), name), "chat " + chat);
    }
}

}  // namespace

// Pages link their files by UTF-8 names; the files must carry those very names, whatever
// the code page of the database and of the system: every link of every page leads to a
// file of the export, and a name the system cannot write falls back to the number.
TEST(ExportLinks, EveryLinkLeadsToAFileOfTheExport) {
    const std::vector<std::string> chats = {"Caf\xC3\xA9 notes.txt", "\xD0\xA7\xD0\xB0\xD1\x82.txt", "plain.txt"};
    for (const NamedContactsCase& c : NamedContactsCases()) {
        WorkFolder work;
        WriteInstallation(work / "ICQ", c.contacts, chats);
        const std::unique_ptr<TextDecoder> decoder = SystemDecoder(c.codePage);
        ExportOptions options;
        options.decoder = decoder.get();
        {
            ExportFolder folder(work / "out");
            const ExportSummary summary = ExportHistory(OpenHistoryFolder(work / "ICQ"), options, folder);
            folder.Commit();
            EXPECT_EQ(summary.databases, 1u) << c.what;
        }

        const std::set<std::string> files = ExportedFiles(work / "out");
        EXPECT_EQ(BrokenLinks(work / "out"), std::vector<std::string>()) << c.what;
        for (const NamedContact& contact : c.contacts)
            for (const char* extension : {".html", ".txt", ".json"})
                EXPECT_EQ(files.count("123456/" + ExpectedStem(contact) + extension), 1u)
                    << c.what << ": " << ExpectedStem(contact) << extension;
        for (const std::string& chat : chats)
            EXPECT_EQ(files.count("Chats/" + chat), CanNameFile(chat) ? 1u : 0u) << c.what << ": " << chat;

        // The top page leads to both accounts, the unreadable one to a page that says why;
        // the account's page to contacts.csv.
        const std::vector<std::string> top = PageLinks(ReadBytes(work / "out/index.html"));
        for (const char* link : {"123456/index.html", "999999/index.html"})
            EXPECT_NE(std::find(top.begin(), top.end(), link), top.end()) << c.what << ": " << link;
        EXPECT_NE(ReadBytes(work / "out/999999/index.html").find("could not be read"), std::string::npos) << c.what;
        const std::vector<std::string> account = PageLinks(ReadBytes(work / "out/123456/index.html"));
        EXPECT_NE(std::find(account.begin(), account.end(), "contacts.csv"), account.end()) << c.what;
    }
}

// A source without a database still has a first page, which leads to the files copied.
TEST(ExportLinks, ASourceWithoutADatabaseHasAFirstPageOfItsFiles) {
    WorkFolder work;
    ASSERT_TRUE(MakeDirectory(work / "ICQ"));
    ASSERT_TRUE(MakeDirectory(work / "ICQ/Chats"));
    WriteBytes(work / "ICQ/Chats/Ann.txt", "chat");
    const std::unique_ptr<TextDecoder> decoder = SystemDecoder(1252);
    ExportOptions options;
    options.decoder = decoder.get();
    {
        ExportFolder folder(work / "out");
        ExportHistory(OpenHistoryFolder(work / "ICQ"), options, folder);
        folder.Commit();
    }
    EXPECT_EQ(ExportedFiles(work / "out"), (std::set<std::string>{"index.html", "Chats/Ann.txt"}));
    EXPECT_EQ(PageLinks(ReadBytes(work / "out/index.html")), std::vector<std::string>{"Chats/Ann.txt"});
}
