/*
 * Checks how history sources are gathered from a folder on disk or from a backup archive into one
 * HistorySource, which holds numbered database pairs, other files to copy and problem lines. Each
 * test builds its input in a temporary WorkFolder with WriteBytes or BuildArchiveBytes, opens it
 * with OpenHistoryFolder or OpenHistoryBackup, and compares the result. A stub MemberNameCodec
 * drives the name checks of backup extraction. A source that cannot be opened throws
 * HistorySourceError. A fault in one file only adds a line to problems, and the rest is still
 * read.
 */
#include "history/HistorySource.h"

#include "ArchiveBytes.h"
#include "WorkFolder.h"
#include "archive/MemberCompression.h"
#include "archive/MemberNameCodec.h"
#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Reads a database's whole content for a comparison. A failed read marks the test failed but still
// returns the string as it then stands, so the caller's comparison reports too.
std::string Whole(const DatabaseBytes& bytes) {
    std::string whole;
    EXPECT_TRUE(bytes.ReadWhole(whole));
    return whole;
}

// ASSERT_TRUE needs a function returning void, so the folders are made in this helper. The failing
// name is streamed into the message, and a failure returns from this helper only, not from the
// calling test.
void MakeFolders(const WorkFolder& work, std::initializer_list<const char*> names) {
    for (const char* name : names) ASSERT_TRUE(MakeDirectory(work / name)) << name;
}

// True when any line holds text as a substring, so a problem can be found by a file name without
// matching its full wording.
bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Copied files as folder/name, sorted so the comparison does not depend on the order in which the
// source lists them.
std::vector<std::string> CopiedNames(const HistorySource& source) {
    std::vector<std::string> names;
    for (const CopiedFile& file : source.files) names.push_back(file.folder + "/" + file.name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// An installation: the later layout's database wins, as a backup keeps it; an index
// without its data file is told; saved chats, bookmarks and old databases are copied.
TEST(HistorySource, InstallationFolderTakesTheLaterLayoutsDatabases) {
    WorkFolder work;
    // Database 111 sits in both NewDB and 2000a, and the expectations take the 2000a copy. DBase
    // files are only copied, never opened as databases.
    MakeFolders(work, {"NewDB", "2000a", "Chats", "Bookmark", "DBase"});
    WriteBytes(work / "NewDB/111.dat", "old data");
    WriteBytes(work / "NewDB/111.idx", "old index");
    WriteBytes(work / "2000a/111.dat", "new data");
    WriteBytes(work / "2000a/111.idx", "new index");
    // A data file without an index still becomes a database, with an empty index.
    WriteBytes(work / "2000a/222.dat", "no index");
    // An index alone yields no database, only a problem line naming it.
    WriteBytes(work / "2000a/333.idx", "no data");
    // A .dat whose stem is not a number is neither a database nor a copied file.
    WriteBytes(work / "2000a/notes.dat", "not a database");
    WriteBytes(work / "Chats/Alice.txt", "chat");
    WriteBytes(work / "Bookmark/site.url", "bookmark");
    WriteBytes(work / "DBase/9.dat", "oldest layout");

    const HistorySource source = OpenHistoryFolder(work.Path());

    // 111 comes first and 222 second. 333.idx and notes.dat are left out.
    ASSERT_EQ(source.databases.size(), 2u);
    const DatabasePair& first = source.databases[0];
    EXPECT_EQ(first.number, "111");
    EXPECT_EQ(Whole(*first.data), "new data");
    ASSERT_TRUE(first.index);
    EXPECT_EQ(Whole(*first.index), "new index");
    EXPECT_EQ(source.databases[1].number, "222");
    EXPECT_FALSE(source.databases[1].index);
    EXPECT_TRUE(Mentions(source.problems, "333.idx")) << "an index without its data file is told";
    // Chats, Bookmark and DBase files keep their folder name, while NewDB files are neither copied
    // nor read.
    EXPECT_EQ(CopiedNames(source), (std::vector<std::string>{"Bookmark/site.url", "Chats/Alice.txt", "DBase/9.dat"}));
}

TEST(HistorySource, DatabaseFolderIsReadAsItIs) {
    WorkFolder work;
    WriteBytes(work / "111.dat", "data");
    WriteBytes(work / "111.idx", "index");
    // Files directly in the given folder are read as a database folder with nothing to copy.
    const HistorySource source = OpenHistoryFolder(work.Path());
    ASSERT_EQ(source.databases.size(), 1u);
    EXPECT_EQ(Whole(*source.databases[0].data), "data");
    EXPECT_TRUE(source.files.empty());
    // A folder that does not exist is refused by throwing, not by returning an empty source.
    EXPECT_THROW(OpenHistoryFolder(work / "missing"), HistorySourceError);
}

// A backup: members sorted by the manifest's sections, a damaged one told and passed.
TEST(HistorySource, BackupMembersAreExpandedIntoMemoryAndSortedByTheManifest) {
    WorkFolder work;
    // Manifest sections give each member its place: members under 2000a become databases, and
    // those under Chats and DBase become copied files. WARNING names no member.
    const std::string manifest =
        "[WARNING]\r\nREM=x\r\n[2000a]\r\nFilename0=111.dat\r\nFilename1=111.idx\r\n[Chats]\r\nFilename0=Alice.txt\r\n"
        "[DBase]\r\nFilename0=9.dat\r\n";
    std::string damaged = ZlibStream("damaged");
    // Flipping bits in the last byte of the compressed stream makes 555.dat fail to expand, so it
    // is reported and the other members still load.
    damaged[damaged.size() - 1] ^= 0x55;
    WriteBytes(work / "backup.kiv", BuildArchiveBytes({{"restore.ini", ZlibStream(manifest)},
                                                        {"111.dat", ZlibStream("data")},
                                                        {"111.idx", ZlibStream("index")},
                                                        {"Alice.txt", ZlibStream("chat")},
                                                        {"9.dat", ZlibStream("oldest layout")},
                                                        {"444.idx", ZlibStream("lonely index")},
                                                        {"555.dat", damaged}}));

    const HistorySource source = OpenHistoryBackup(work / "backup.kiv", nullptr, MaxMemberSize);

    // Only 111 forms a database. 444.idx and 555.dat end up only in problems, and 9.dat is copied
    // under DBase.
    ASSERT_EQ(source.databases.size(), 1u);
    EXPECT_EQ(source.databases[0].number, "111");
    EXPECT_EQ(Whole(*source.databases[0].data), "data");
    ASSERT_TRUE(source.databases[0].index);
    EXPECT_EQ(Whole(*source.databases[0].index), "index");
    EXPECT_EQ(CopiedNames(source), (std::vector<std::string>{"Chats/Alice.txt", "DBase/9.dat"}));
    EXPECT_TRUE(Mentions(source.problems, "555.dat")) << "a damaged member is told";
    EXPECT_TRUE(Mentions(source.problems, "444.idx")) << "an index without its data file is told";
}

TEST(HistorySource, AFileThatIsNoBackupIsRefused) {
    WorkFolder work;
    // A file of plain text bytes is not a backup and is refused with the same error as a missing
    // file.
    WriteBytes(work / "notes.txt", std::string(200, 'n'));
    EXPECT_THROW(OpenHistoryBackup(work / "notes.txt", nullptr, MaxMemberSize), HistorySourceError);
    EXPECT_THROW(OpenHistoryBackup(work / "missing.kiv", nullptr, MaxMemberSize), HistorySourceError);
}

namespace {

// Gives some member names no file name here, one without a reason, and one a name that
// would reach out of its folder.
class RefusingCodec : public MemberNameCodec {
public:
    // Writing member names just copies the local name, because only the reading direction is
    // exercised here.
    bool ToMemberName(const std::string& localName, std::string& memberName, std::string&) const override {
        memberName = localName;
        return true;
    }
    // Three names trigger three refusals: one with a reason, one that returns false with problem
    // left empty, and one whose local name climbs to the parent folder.
    bool ToLocalName(const std::string& memberName, std::string& localName, std::string& problem) const override {
        if (memberName == "refused.txt") {
            problem = "it has no spelling here";
            return false;
        }
        if (memberName == "silent.txt") return false;
        localName = memberName == "reaching.txt" ? "../reaching.txt" : memberName;
        return true;
    }
};

}  // namespace

// A member without a sound file name here is told and passed, as the extraction tells it.
TEST(HistorySource, BackupMembersWithoutAFileNameHereAreToldAsExtractionTellsThem) {
    WorkFolder work;
    const std::string manifest = "[Chats]\r\nFilename0=Alice.txt\r\nFilename1=refused.txt\r\nFilename2=silent.txt\r\n"
                                 "Filename3=reaching.txt\r\n";
    WriteBytes(work / "backup.kiv", BuildArchiveBytes({{"restore.ini", ZlibStream(manifest)},
                                                        {"Alice.txt", ZlibStream("chat")},
                                                        {"refused.txt", ZlibStream("chat")},
                                                        {"silent.txt", ZlibStream("chat")},
                                                        {"reaching.txt", ZlibStream("chat")}}));
    const RefusingCodec names;

    // The codec is passed by pointer and must outlive the call, so it is a local of the test.
    const HistorySource source = OpenHistoryBackup(work / "backup.kiv", &names, MaxMemberSize);

    // Only Alice.txt survives. Each other member yields "member NAME of the backup was not read:
    // REASON". An empty reason is given a default wording, and a local name with ../ is refused as
    // holding a folder part.
    EXPECT_EQ(CopiedNames(source), (std::vector<std::string>{"Chats/Alice.txt"}));
    EXPECT_TRUE(Mentions(source.problems, "member refused.txt of the backup was not read: it has no spelling here"));
    EXPECT_TRUE(Mentions(source.problems, "member silent.txt of the backup was not read: the name has no file name here"));
    EXPECT_TRUE(Mentions(source.problems, "member reaching.txt of the backup was not read: the name holds a folder or drive part"));
}
