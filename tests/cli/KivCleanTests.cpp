// What killed runs leave behind is removed at the start of the next command and by
// "kiv clean": only names that carry the mark of a process that no longer runs.
#include "cli/Kiv.h"

#include "ArchiveBytes.h"
#include "KivRun.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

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

// Leftovers of ended runs, and names that must stay: a running process's (this one),
// the other system's, and names that only look like ours.
struct Furnished {
    std::set<std::string> leftovers{"BVK~" + Tag + EndedRun + "~1", "BVR~" + Tag + EndedRun + "~2A",
                                    "KIV~" + Tag + EndedRun + "~3"};
    std::set<std::string> kept{"BVK~" + Tag + Hex(OwnId()) + "~4", "BVK~" + OtherTag + EndedRun + "~5",
                               "BVK~" + Tag + EndedRun + "~6.tmp", "BVKA1B2.tmp", "XYZ~" + Tag + EndedRun + "~7",
                               "notes.txt"};

    explicit Furnished(const std::string& folder) {
        fs::create_directories(folder);
        for (const std::string& name : leftovers) {
            // A folder of them with what it held, or a file.
            if (name[1] == 'V' && name[2] == 'R') {
                fs::create_directories(folder + "/" + name + "/0");
                WriteBytes(folder + "/" + name + "/0/chat.txt", "an expanded member");
            } else {
                WriteBytes(folder + "/" + name, "partial");
            }
        }
        for (const std::string& name : kept) WriteBytes(folder + "/" + name, "keep");
    }
};

std::set<std::string> Entries(const std::string& folder) {
    const std::vector<std::string> entries = FolderEntries(folder);
    return std::set<std::string>(entries.begin(), entries.end());
}

TEST(KivClean, RemovesLeftoversOfEndedRunsAndNothingElse) {
    WorkFolder work;
    const Furnished temp(work.Temp());
    const Furnished named(work / "named");
    const KivRun run = Kiv({"clean", work / "named"});
    EXPECT_EQ(run.status, KivOk) << run.err;
    EXPECT_EQ(Entries(work.Temp()), temp.kept);
    EXPECT_EQ(Entries(work / "named"), named.kept);
    for (const std::string& name : temp.leftovers) EXPECT_NE(run.out.find(name), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Removed 6 leftover(s)"), std::string::npos) << run.out;
}

// create cleans the temporary folder and the archive's folder, extract the destination.
TEST(KivClean, CreateAndExtractCleanUpFirst) {
    WorkFolder work;
    WriteBytes(work / "chat.txt", "a chat");
    const Furnished temp(work.Temp());
    const Furnished outputFolder(work / "archives");
    ASSERT_EQ(Kiv({"create", work / "archives/a.kiv", work / "chat.txt"}).status, KivOk);
    EXPECT_EQ(Entries(work.Temp()), temp.kept);
    std::set<std::string> expected = outputFolder.kept;
    expected.insert("a.kiv");
    EXPECT_EQ(Entries(work / "archives"), expected);

    const Furnished destination(work / "out");
    ASSERT_EQ(Kiv({"extract", work / "archives/a.kiv", work / "out"}).status, KivOk);
    expected = destination.kept;
    expected.insert("chat.txt");
    EXPECT_EQ(Entries(work / "out"), expected);
}

}  // namespace
