// What killed runs leave behind is removed at the start of the next command and by
// "kiv clean": only names that carry the mark of a process that no longer runs, and,
// outside the temporary directory, only what shows our own format besides.
#include "cli/Kiv.h"

#include "ArchiveBytes.h"
#include "KivRun.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
const std::string Tag = "w", OtherTag = "p";
unsigned long OwnId() { return GetCurrentProcessId(); }
#else
const std::string Tag = "p", OtherTag = "w";
unsigned long OwnId() { return static_cast<unsigned long>(::getpid()); }
#endif

std::string Hex(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "%lX", value);
    return text;
}

// No system gives a process this id.
const std::string EndedRun = "7FFFFFF0";

// The system's temporary directory holds no user's files: there an ended run's mark is
// proof enough. Anywhere else a leftover must also show our own format.
enum class Place { Temporary, Shared };

// Leftovers of ended runs, each with its bytes, and names that must stay: a running
// process's (this one), the other system's, names that only look like ours, and, beside
// the user's files, names with our mark whose bytes are not ours (a user's file named like
// a mark).
struct Furnished {
    std::set<std::string> leftovers;
    std::set<std::string> kept{"BVK~" + Tag + Hex(OwnId()) + "~4", "BVK~" + OtherTag + EndedRun + "~5",
                               "BVK~" + Tag + EndedRun + "~6.tmp", "BVKA1B2.tmp", "XYZ~" + Tag + EndedRun + "~7",
                               "notes.txt", "BVL~0123456789ABCDEF"};

    Furnished(const std::string& folder, Place place) {
        fs::create_directories(folder);
        const std::string ended = Tag + EndedRun;
        // An archive begun beside its output, and one killed before its first byte.
        Leftover(folder, "BVK~" + ended + "~1", "KIV\x01\x00\x01");
        Leftover(folder, "BVK~" + ended + "~8", "");
        // A private folder of partial copies, each marked by its process.
        Leftover(folder, "BVN~" + ended + "~2A/BVN~" + ended + "~2B", "half a chat");
        // An export begun: its folder carries the seal.
        Leftover(folder, "BVE~" + ended + "~3/BVE~" + ended + "~3", "Brimvel private folder\r\n");
        WriteBytes(folder + "/BVE~" + ended + "~3/index.html", "<html>");
        // A lock file its holder left when it was killed.
        Leftover(folder, "BVL~FEDCBA9876543210", "Brimvel lock\r\nholder=kiv (process 1) writing a.kiv\r\n");
        // Proof enough in the temporary directory only: a folder of expanded members and a
        // file whose bytes are nobody's format.
        const std::string expanded = "BVR~" + ended + "~2A";
        const std::string named = "KIV~" + ended + "~3";
        fs::create_directories(folder + "/" + expanded + "/0");
        WriteBytes(folder + "/" + expanded + "/0/chat.txt", "an expanded member");
        WriteBytes(folder + "/" + named, "a chat of the user's, named like a mark");
        (place == Place::Temporary ? leftovers : kept).insert({expanded, named});
        for (const std::string& name : kept)
            if (!fs::exists(folder + "/" + name)) WriteBytes(folder + "/" + name, "keep");
    }

private:
    void Leftover(const std::string& folder, const std::string& path, const std::string& bytes) {
        const std::string top = path.substr(0, path.find('/'));
        if (top != path) fs::create_directories(folder + "/" + top);
        WriteBytes(folder + "/" + path, bytes);
        leftovers.insert(top);
    }
};

std::set<std::string> Entries(const std::string& folder) {
    const std::vector<std::string> entries = FolderEntries(folder);
    return std::set<std::string>(entries.begin(), entries.end());
}

TEST(KivClean, RemovesLeftoversOfEndedRunsAndNothingElse) {
    WorkFolder work;
    const Furnished temp(work.Temp(), Place::Temporary);
    const Furnished named(work / "named", Place::Shared);
    const std::string userFile = work / "named" + "/KIV~" + Tag + EndedRun + "~3";
    const KivRun run = Kiv({"clean", work / "named"});
    EXPECT_EQ(run.status, KivOk) << run.err;
    EXPECT_EQ(Entries(work.Temp()), temp.kept);
    EXPECT_EQ(Entries(work / "named"), named.kept);
    EXPECT_EQ(ReadBytes(userFile), "a chat of the user's, named like a mark");
    for (const std::string& name : temp.leftovers) EXPECT_NE(run.out.find(name), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Removed " + std::to_string(temp.leftovers.size() + named.leftovers.size()) + " leftover(s)"),
              std::string::npos)
        << run.out;
}

// create cleans the temporary folder and the archive's folder, extract the destination.
TEST(KivClean, CreateAndExtractCleanUpFirst) {
    WorkFolder work;
    WriteBytes(work / "chat.txt", "a chat");
    const Furnished temp(work.Temp(), Place::Temporary);
    const Furnished outputFolder(work / "archives", Place::Shared);
    ASSERT_EQ(Kiv({"create", work / "archives/a.kiv", work / "chat.txt"}).status, KivOk);
    EXPECT_EQ(Entries(work.Temp()), temp.kept);
    std::set<std::string> expected = outputFolder.kept;
    expected.insert("a.kiv");
    EXPECT_EQ(Entries(work / "archives"), expected);

    const Furnished destination(work / "out", Place::Shared);
    ASSERT_EQ(Kiv({"extract", work / "archives/a.kiv", work / "out"}).status, KivOk);
    expected = destination.kept;
    expected.insert("chat.txt");
    EXPECT_EQ(Entries(work / "out"), expected);
}

}  // namespace

namespace {

// A folder packed by its files' names ("kiv create a.kiv dir/*"): what our runs leave in
// it is never packed, and each is named with the reason; the user's files are.
TEST(KivClean, CreateLeavesOurOwnFilesOutWithAReason) {
    WorkFolder work;
    const std::string dir = work / "dir";
    fs::create_directories(dir);
    const std::vector<std::string> ours = {"BVN~" + Tag + EndedRun + "~5", "BVK~" + OtherTag + "1A~2",
                                           "BVN~" + Tag + Hex(OwnId()) + "~9", "BVL~0123456789ABCDEF"};
    for (const std::string& name : ours) WriteBytes(dir + "/" + name, "half a copy");
    WriteBytes(dir + "/chat.txt", "a chat");
    WriteBytes(dir + "/BVN~" + Tag + EndedRun + "~5.txt", "a chat named almost like a mark");
    std::vector<std::string> args = {"create", work / "a.kiv"};
    for (const std::string& name : FolderEntries(dir)) args.push_back(dir + "/" + name);

    const KivRun run = Kiv(args);
    EXPECT_EQ(run.status, KivDamaged) << "files were left out";
    for (const std::string& name : ours)
        EXPECT_NE(run.err.find("kiv: left out " + dir + "/" + name + ": its name marks it as a file of Brimvel's own work"),
                  std::string::npos)
            << run.err;
    std::istringstream listed(Kiv({"list", work / "a.kiv"}).out);
    std::vector<std::string> members;
    for (std::string line; std::getline(listed, line);) members.push_back(line.substr(line.find('\t') + 1));
    EXPECT_EQ(members, (std::vector<std::string>{"BVN~" + Tag + EndedRun + "~5.txt", "chat.txt"}));
    for (const std::string& name : ours) EXPECT_EQ(ReadBytes(dir + "/" + name), "half a copy");
}

}  // namespace
