#include "ExportLinks.h"
#include "HistoryDatabaseWriter.h"
#include "CancelAfterFiles.h"
#include "KivRun.h"
#include "WorkFolder.h"
#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

const char* const Password = "Pl4nted-Secret";

// Every file below a folder, by its path relative to the folder, with its contents.
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path().string());
    return files;
}

WrittenDatabase Account(std::uint32_t owner) {
    WrittenDatabase database;
    database.version = 17;
    database.owner = {owner, "Me", "Ann", "Lee", {"ann@example.com"}, Password, ""};
    database.contacts.push_back({2222222, "Bob at work"});
    database.events.push_back({2222222, 1000000000, "hello Bob"});
    database.events.push_back({2222222, 1000000060, "hi Ann", 1, WrittenForm::Short, true});
    database.events.push_back({3333333, 1000000120, "who is this?"});
    return database;
}

void WriteAccount(const std::string& folder, std::uint32_t owner) {
    const WrittenFiles files = WriteHistoryDatabase(Account(owner));
    WriteBytes(JoinPath(folder, std::to_string(owner) + ".idx"), files.index);
    WriteBytes(JoinPath(folder, std::to_string(owner) + ".dat"), files.data);
}

}  // namespace

// One account: its pages at the top, a page, text and JSON per contact (a number that is
// no contact too), and the password nowhere.
TEST(KivExport, WritesEveryFormatAndNeverThePassword) {
    WorkFolder work;
    ASSERT_TRUE(MakeDirectory(work / "db"));
    WriteAccount(work / "db", 123456);

    const KivRun run = Kiv({"export", work / "db", work / "out"});

    ASSERT_EQ(run.status, KivOk) << run.err;
    EXPECT_NE(run.out.find("Exported 2 contact(s) and 3 event(s) from 1 database(s)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("; records damaged: 0, recovered: 0, unreadable: 0\n"), std::string::npos) << run.out;
    // Told once, in the words of the window's closing message.
    const std::string told = "kiv: Information: The history in " + ExpandFileName(work / "db") + " was exported to " +
                             ExpandFileName(work / "out") + ": 2 contacts, 3 messages and events.";
    EXPECT_EQ(run.err.rfind(told, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find("kiv: ", 1), std::string::npos) << "told once: " << run.err;
    const std::map<std::string, std::string> files = Tree(work / "out");
    for (const char* name : {"index.html", "contacts.csv", "2222222 Bob at work.html", "2222222 Bob at work.txt",
                             "2222222 Bob at work.json", "3333333.html", "3333333.txt", "3333333.json"})
        EXPECT_EQ(files.count(name), 1u) << name;
    EXPECT_EQ(files.size(), 8u);
    for (const auto& [name, bytes] : files) EXPECT_EQ(bytes.find(Password), std::string::npos) << name;
    EXPECT_NE(files.at("2222222 Bob at work.txt").find("hello Bob"), std::string::npos);
    for (const std::string& name : FolderEntries(work.Path()))
        EXPECT_TRUE(name == "db" || name == "out" || work / name + PathDelimiter == work.Temp()) << name << " was left beside the export";
}

TEST(KivExport, FormatsAndOwnerChooseWhatIsWritten) {
    WorkFolder work;
    ASSERT_TRUE(MakeDirectory(work / "db"));
    WriteAccount(work / "db", 111111);
    WriteAccount(work / "db", 222222);

    const KivRun both = Kiv({"export", "--format", "csv,txt", work / "db", work / "both"});
    ASSERT_EQ(both.status, KivOk) << both.err;
    const std::map<std::string, std::string> files = Tree(work / "both");
    EXPECT_EQ(files.count("111111/contacts.csv"), 1u);
    EXPECT_EQ(files.count("222222/3333333.txt"), 1u);
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(name.size() > 4 && (name.substr(name.size() - 4) == ".csv" || name.substr(name.size() - 4) == ".txt")) << name;

    const KivRun one = Kiv({"export", "--owner", "222222", "--format", "html", work / "db", work / "one"});
    ASSERT_EQ(one.status, KivOk) << one.err;
    EXPECT_EQ(Tree(work / "one").count("index.html"), 1u) << "one account's pages are at the top";

    const KivRun none = Kiv({"export", "--owner", "999", work / "db", work / "none"});
    EXPECT_EQ(none.status, KivDamaged) << "an owner the source lacks is no success";
}

// A database that cannot be read is named; the others are still exported, and the
// status says not everything was.
TEST(KivExport, AnUnreadableDatabaseIsNamedAndTheOthersExported) {
    WorkFolder work;
    ASSERT_TRUE(MakeDirectory(work / "db"));
    WriteAccount(work / "db", 111111);
    WriteBytes(work / "db/222222.dat", std::string(300, '\x55'));
    WriteBytes(work / "db/222222.idx", std::string(40, '\x00'));

    const KivRun run = Kiv({"export", work / "db", work / "out"});

    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_NE(run.err.find("222222.dat"), std::string::npos) << run.err;
    EXPECT_EQ(Tree(work / "out").count("111111/2222222 Bob at work.html"), 1u) << run.err;
}

// One damaged record, one the index lost: both exported and counted, the database named,
// and the status says not everything was read whole.
TEST(KivExport, DamagedAndRecoveredRecordsAreCountedAndTheStatusIsOne) {
    WorkFolder work;
    ASSERT_TRUE(MakeDirectory(work / "db"));
    const WrittenFiles files = WriteHistoryDatabase(Account(111111));
    std::string data = files.data, index = files.index;
    data[files.eventOffsets[0] + 0x0C + 3] ^= 0x10;  // a signature one byte off
    const std::size_t lastLeaf = 0x14 + 205 + 20 * 5;  // root, owner, contact, three events
    for (int k = 0; k < 4; ++k) index[lastLeaf - 20 + 8 + k] = '\x01';  // the chain no longer leads to it
    WriteBytes(work / "db/111111.dat", data);
    WriteBytes(work / "db/111111.idx", index);

    const KivRun run = Kiv({"export", work / "db", work / "out"});

    EXPECT_EQ(run.status, KivDamaged) << run.err;
    EXPECT_NE(run.out.find("Exported 2 contact(s) and 3 event(s) from 1 database(s) into " + (work / "out") +
                           "; records damaged: 1, recovered: 1, unreadable: 0\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("111111.dat: 1 record(s) damaged, 1 recovered, 0 unreadable"), std::string::npos) << run.err;
    const std::map<std::string, std::string> out = Tree(work / "out");
    EXPECT_NE(out.at("problems.txt").find("its signature is damaged"), std::string::npos);
    EXPECT_NE(out.at("index.html").find("problems.txt"), std::string::npos);
}

TEST(KivExport, RefusesWhatItMayNotWrite) {
    WorkFolder work;
    ASSERT_TRUE(MakeDirectory(work / "db"));
    WriteAccount(work / "db", 123456);
    ASSERT_TRUE(MakeDirectory(work / "full"));
    WriteBytes(work / "full/mine.txt", "mine");

    const struct {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"a folder that holds a file", {"export", work / "db", work / "full"}},
        {"a missing source", {"export", work / "missing", work / "out"}},
        {"one name only", {"export", work / "db"}},
        {"an unknown format", {"export", "--format", "pdf", work / "db", work / "out"}},
        {"a time offset past 14 hours", {"export", "--time-offset", "+15", work / "db", work / "out"}},
        {"an owner that is no number", {"export", "--owner", "me", work / "db", work / "out"}},
    };
    for (const auto& c : cases) {
        const KivRun run = Kiv(c.args);
        EXPECT_EQ(run.status, KivUsage) << c.what << ": " << run.err;
    }
    EXPECT_EQ(Tree(work / "full"), (std::map<std::string, std::string>{{"mine.txt", "mine"}}));
    EXPECT_FALSE(DirectoryExists(work / "out"));
}

// A backup reads as the folder it was made of: the same databases, the same pages.
TEST(KivExport, ABackupExportsAsTheFolderItWasMadeOf) {
    WorkFolder work;
    ASSERT_TRUE(MakeDirectory(work / "db"));
    WriteAccount(work / "db", 123456);
    WriteBytes(work / "manifest.ini", "[WARNING]\r\nREM=x\r\n[2000a]\r\nFilename0=123456.dat\r\nFilename1=123456.idx\r\n");
    const KivRun create = Kiv({"create", "--manifest", work / "manifest.ini", work / "backup.kiv", work / "db/123456.dat",
                               work / "db/123456.idx"});
    ASSERT_EQ(create.status, KivOk) << create.err;

    const KivRun fromBackup = Kiv({"export", work / "backup.kiv", work / "from backup"});
    const KivRun fromFolder = Kiv({"export", work / "db", work / "from folder"});

    ASSERT_EQ(fromBackup.status, KivOk) << fromBackup.err;
    ASSERT_EQ(fromFolder.status, KivOk) << fromFolder.err;
    EXPECT_EQ(Tree(work / "from backup"), Tree(work / "from folder"));
}

// A scrubbed copy carries neither the messages nor the numbers, yet reads as the original.
TEST(KivExport, ScrubbedCopiesKeepTheShapeAndNothingPrivate) {
    WorkFolder work;
    ASSERT_TRUE(MakeDirectory(work / "db"));
    WriteAccount(work / "db", 123456);

    const KivRun scrub = Kiv({"export", "--scrub", work / "db", work / "scrubbed"});
    ASSERT_EQ(scrub.status, KivOk) << scrub.err;
    const std::map<std::string, std::string> files = Tree(work / "scrubbed");
    ASSERT_EQ(files.size(), 2u);
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(name.find("123456"), std::string::npos) << name;
        for (const char* secret : {Password, "hello Bob", "Bob at work", "ann@example.com", "2222222"})
            EXPECT_EQ(bytes.find(secret), std::string::npos) << name << " holds " << secret;
    }

    const KivRun original = Kiv({"export", "--format", "csv", work / "db", work / "original"});
    const KivRun copy = Kiv({"export", "--format", "csv", work / "scrubbed", work / "copy"});
    ASSERT_EQ(copy.status, KivOk) << copy.err;
    const std::string counts = "; records damaged: 0, recovered: 0, unreadable: 0\n";
    EXPECT_EQ(copy.out, original.out.substr(0, original.out.find(" into ")) + " into " + (work / "copy") + counts);
}

// Every link of every page leads to a file of the export, for names in either code page.
// Natively --code-page reads each database in its own; kiv.exe reads them in the system's,
// and names the files as the case expects when that is the database's.
TEST(KivExport, EveryLinkLeadsToAFileOfTheExport) {
    for (const NamedContactsCase& c : NamedContactsCases()) {
        WorkFolder work;
        ASSERT_TRUE(MakeDirectory(work / "db"));
        const WrittenFiles files = WriteNamedContactsDatabase(c.contacts);
        WriteBytes(work / "db/123456.idx", files.index);
        WriteBytes(work / "db/123456.dat", files.data);
#ifdef _WIN32
        const bool inItsCodePage = GetACP() == c.codePage;
        const KivRun run = Kiv({"export", work / "db", work / "out"});
#else
        const bool inItsCodePage = true;
        const KivRun run = Kiv({"export", "--code-page", std::to_string(c.codePage), work / "db", work / "out"});
#endif
        ASSERT_EQ(run.status, KivOk) << c.what << ": " << run.err;
        EXPECT_EQ(BrokenLinks(work / "out"), std::vector<std::string>()) << c.what;
        const std::set<std::string> exported = ExportedFiles(work / "out");
        EXPECT_EQ(exported.size(), 2 + 3 * c.contacts.size()) << c.what;
        // Pages link only the formats written.
        const KivRun some = Kiv({"export", "--format", "html,txt", work / "db", work / "some"});
        ASSERT_EQ(some.status, KivOk) << c.what << ": " << some.err;
        EXPECT_EQ(BrokenLinks(work / "some"), std::vector<std::string>()) << c.what;
        if (!inItsCodePage) continue;
        for (const NamedContact& contact : c.contacts)
            for (const char* extension : {".html", ".txt", ".json"})
                EXPECT_EQ(exported.count(ExpectedStem(contact) + extension), 1u) << c.what << ": " << ExpectedStem(contact);
    }
}

namespace {

#ifdef _WIN32
const std::string MarkTag = "w";
#else
const std::string MarkTag = "p";
#endif

// A killed export leaves its private folder beside the destination: the next export there
// removes it, but only one that proves to be ours (its seal), never a look-alike of the
// user's, nor one of a run that still goes.
TEST(KivExport, AnExportRemovesWhatKilledExportsLeftBesideIt) {
    WorkFolder work;
    ASSERT_TRUE(MakeDirectory(work / "db"));
    WriteAccount(work / "db", 123456);
    const std::string killed = work / ("BVE~" + MarkTag + "7FFFFFF0~1");
    const std::string lookAlike = work / ("BVE~" + MarkTag + "7FFFFFF0~2");
    fs::create_directories(killed + "/chats");
    WriteBytes(killed + "/BVE~" + MarkTag + "7FFFFFF0~1", "Brimvel private folder\r\n");
    WriteBytes(killed + "/chats/a.txt", "tens of megabytes of pages");
    fs::create_directories(lookAlike);
    WriteBytes(lookAlike + "/notes.txt", "the user's own folder, named like a mark");

    const KivRun run = Kiv({"export", work / "db", work / "out"});
    ASSERT_EQ(run.status, KivOk) << run.err;
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_EQ(ReadBytes(lookAlike + "/notes.txt"), "the user's own folder, named like a mark");
    EXPECT_EQ(Tree(work / "out").count(ExtractFileName(killed)), 0u) << "the export's own seal went before the rename";
}

}  // namespace

// A stopped export is told once, as the window tells it: a warning that nothing was written.
TEST(KivExport, AStoppedExportIsToldOnceInTheWindowsWords) {
    WorkFolder work;
    ASSERT_TRUE(MakeDirectory(work / "db"));
    WriteAccount(work / "db", 123456);
    CancelAfterFiles stop(0);
    const KivRun stopped = Kiv({"export", work / "db", work / "stopped"}, nullptr, &stop);
    EXPECT_EQ(stopped.status, KivDamaged);
    EXPECT_EQ(stopped.err,
              "kiv: Warning: The export was stopped.\n\nNothing was written to " + ExpandFileName(work / "stopped") + ".\n");
    EXPECT_EQ(stopped.out, "");
    EXPECT_FALSE(DirectoryExists(work / "stopped"));
}
