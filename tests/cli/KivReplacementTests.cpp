// What kiv does to files it replaces: never the archive it reads or the list it reads,
// never a read-only file, and natively never a file's permission bits.
#include "cli/Kiv.h"

#include "ArchiveBytes.h"
#include "KivRun.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// Each row runs kiv once on a freshly built archive that holds a member named "a.kiv" beside
// "b.txt". It then checks the exit status and a phrase on the error output, and that the archive's
// bytes are exactly what was written.
TEST(KivReplacement, NothingIsWrittenOverTheArchiveBeingRead) {
    const struct {
        const char* what;
        std::vector<std::string> args;  // "{a}" stands for the archive, "{w}" for the work folder
        int status;
        const char* said;
    } rows[] = {
        {"extract beside the archive, a member named like it", {"extract", "{a}", "{w}"}, KivDamaged,
         "it names the archive being read"},
        {"create from a list that is the archive", {"create", "--force", "{a}", "@{a}"}, KivUsage,
         "is the archive being written"},
        {"create with the archive as its manifest", {"create", "--force", "--manifest", "{a}", "{a}", "{w}/b.txt"}, KivUsage,
         "is the archive being written"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        WorkFolder work;
        const std::string archive = work / "a.kiv";
        const std::string bytes = BuildArchiveBytes({{"a.kiv", ZlibStream("a member named like its archive")},
                                                     {"b.txt", ZlibStream("b")}});
        WriteBytes(archive, bytes);
        WriteBytes(work / "b.txt", "b");
        std::vector<std::string> args;
        for (std::string arg : row.args) {
            // Every occurrence of each mark is replaced, "{a}" before "{w}". For example "@{a}"
            // becomes "@" followed by the archive path, and "{w}/b.txt" becomes the work folder's
            // path followed by "/b.txt".
            for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{a}", archive}, {"{w}", work.Path()}})
                for (std::size_t at; (at = arg.find(mark)) != std::string::npos;) arg.replace(at, mark.size(), value);
            args.push_back(arg);
        }
        const KivRun run = Kiv(args);
        EXPECT_EQ(run.status, row.status) << run.err;
        EXPECT_NE(run.err.find(row.said), std::string::npos) << run.err;
        // The archive must be unchanged whatever the status, so a refused or failed run cannot
        // have rewritten it before stopping.
        EXPECT_EQ(ReadBytes(archive), bytes);
    }
}

TEST(KivReplacement, InputsThatAreTheArchiveAreLeftOutOfIt) {
    WorkFolder work;
    const std::string archive = work / "a.kiv";
    WriteBytes(work / "b.txt", "b");
    // A first create makes a real archive, so the forced create that follows replaces an existing
    // file that is also named among its own inputs.
    ASSERT_EQ(Kiv({"create", archive, work / "b.txt"}).status, KivOk);
    const KivRun run = Kiv({"create", "--force", archive, archive, work / "b.txt"});
    // Leaving an input out still writes the archive, as the listing below shows, but the run ends
    // with KivDamaged rather than KivOk.
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_NE(run.err.find("left out " + archive + ": it is the archive being written"), std::string::npos) << run.err;
    EXPECT_EQ(Kiv({"list", archive}).out.find("a.kiv"), std::string::npos) << "the archive does not hold itself";
}

// The read-only attribute on Windows, no write permission at all natively.
void SetReadOnly(const std::string& path, bool readOnly) {
#ifdef _WIN32
    // FILE_ATTRIBUTE_NORMAL clears the read-only attribute again; it is passed alone, as that
    // value requires.
    SetFileAttributesA(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
#else
    // The write bits of owner, group and others go or come together, and read and execute bits are
    // untouched; for example 0644 becomes 0444 when made read-only.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    readOnly ? fs::perm_options::remove : fs::perm_options::add);
#endif
}

// Both a forced create over the read-only archive and an extract over a read-only file must end
// with KivDamaged and leave those files' bytes as they were.
TEST(KivReplacement, AReadOnlyFileIsNeverReplaced) {
    WorkFolder work;
    const std::string archive = work / "a.kiv";
    WriteBytes(work / "b.txt", "b");
    ASSERT_EQ(Kiv({"create", archive, work / "b.txt"}).status, KivOk);
    fs::create_directories(work / "out");
    WriteBytes(work / "out/b.txt", "read-only");
    const std::string before = ReadBytes(archive);
    for (const std::string& file : {archive, work / "out/b.txt"}) SetReadOnly(file, true);

    KivRun run = Kiv({"create", "--force", archive, work / "b.txt"});
    EXPECT_EQ(run.status, KivDamaged) << run.err;
    EXPECT_EQ(ReadBytes(archive), before);
    run = Kiv({"extract", archive, work / "out"});
    EXPECT_EQ(run.status, KivDamaged) << run.err;
    EXPECT_EQ(ReadBytes(work / "out/b.txt"), "read-only");
    // Write permission is given back to both files before the work folder goes out of scope.
    for (const std::string& file : {archive, work / "out/b.txt"}) SetReadOnly(file, false);
}

#ifndef _WIN32
mode_t ModeOf(const std::string& path) {
    struct stat info;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits. A failed stat gives 0, which matches none of the modes checked here.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A private chat stays private when it is replaced, and an archive made anew with
// --force keeps the bits the user gave the old one.
TEST(KivReplacement, AReplacedFileKeepsItsPermissionBits) {
    WorkFolder work;
    const std::string archive = work / "a.kiv";
    WriteBytes(work / "chat.txt", "new");
    // With umask 022 a new file asked for as 0666 gets 0644, the mode checked next. The old mask
    // is saved and set back at the end.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(Kiv({"create", archive, work / "chat.txt"}).status, KivOk);
    EXPECT_EQ(ModeOf(archive), 0644u) << "a new archive is made as any new file is";
    // Each mode is set on the archive before a forced re-create, and on an existing extraction
    // target before extract. Both must keep it exactly, so 0600 stays 0600 where the umask alone
    // would give 0644.
    for (const mode_t mode : {0600u, 0640u, 0664u}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(archive.c_str(), mode), 0);
        ASSERT_EQ(Kiv({"create", "--force", archive, work / "chat.txt"}).status, KivOk);
        EXPECT_EQ(ModeOf(archive), mode);

        fs::create_directories(work / "out");
        // The target already holds "old", so extract must replace an existing file rather than
        // create one, and must end with "new" inside it.
        WriteBytes(work / "out/chat.txt", "old");
        ASSERT_EQ(::chmod((work / "out/chat.txt").c_str(), mode), 0);
        ASSERT_EQ(Kiv({"extract", archive, work / "out"}).status, KivOk);
        EXPECT_EQ(ReadBytes(work / "out/chat.txt"), "new");
        EXPECT_EQ(ModeOf(work / "out/chat.txt"), mode);
    }
    ::umask(mask);
}
#endif

}  // namespace
