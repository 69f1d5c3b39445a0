// The writer lock belongs to the file a path leads to, whatever its spelling, and to its
// holder only while that holder runs.
#include "platform/WriterLock.h"

#include "platform/FileNames.h"
#include "platform/Leftovers.h"

#include "OtherRunWriting.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include "FolderLink.h"

#include <windows.h>
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// The lock files in a folder.
std::vector<std::string> LockFiles(const std::string& folder) {
    std::vector<std::string> locks;
    for (const std::string& name : FolderEntries(folder))
        if (IsLockFileName(name)) locks.push_back(name);
    return locks;
}

#ifdef _WIN32
// The same folder on Wine's drive of the host's root: "Z:\tmp\..." for "C:\...". Empty
// where there is no such drive (Windows itself).
std::string OnTheHostDrive(const std::string& path) {
    using UnixFileName = char*(CDECL*)(const WCHAR*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixFileName) return std::string();
    std::wstring wide(path.begin(), path.end());
    char* host = unixFileName(wide.c_str());
    if (!host) return std::string();
    std::string spelled = std::string("Z:") + host;
    HeapFree(GetProcessHeap(), 0, host);
    for (char& c : spelled)
        if (c == '/') c = '\\';
    return spelled;
}
#endif

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A second writer of the same file is refused whatever the spelling, told who holds it;
// another file is not.
TEST(WriterLock, EverySpellingOfOneFileMeetsTheSameLock) {
    WorkFolder work;
    fs::create_directories(work / "outb");
    fs::create_directories(work / "other");
    const std::string first = work / "outb" + PathDelimiter + "a.kiv";
    // A linked folder leading to the archive's folder: a symbolic link natively; under
    // Wine the host's link, which Windows programs see as a reparse point.
    const std::string linked = work / "linked";
#ifdef _WIN32
    const FolderLink link(linked, work / "outb");
#else
    fs::create_directory_symlink(work / "outb", linked);
#endif
    const struct {
        const char* what;
        std::string path;
        bool sameFile;
    } cases[] = {
        {"the same name", first, true},
        {"the name in capitals", work / "outb" + PathDelimiter + "A.KIV", true},
        {"the folder in capitals (Windows folds it too)", Upper(work / "outb") + PathDelimiter + "a.kiv", true},
        {"a trailing dot, which Windows drops", first + ".", true},
        {"a way up and down again", work / "other" + PathDelimiter + ".." + PathDelimiter + "outb" + PathDelimiter + "a.kiv", true},
        {"through a linked folder", linked + PathDelimiter + "a.kiv", true},
#ifdef _WIN32
        {"on the host's drive", OnTheHostDrive(first), true},
#endif
        {"another name", work / "outb" + PathDelimiter + "b.kiv", false},
        {"the name in another folder", work / "other" + PathDelimiter + "a.kiv", false},
    };
    const WriterLock held(first, "writing " + first);
    ASSERT_FALSE(held.HeldByAnother());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
#ifdef _WIN32
        // Folders in capitals are one folder only where the file system folds names.
        if (c.path.empty() || (std::string(c.what).find("linked") != std::string::npos && !link.Made())) continue;
#else
        if (std::string(c.what).find("folder in capitals") != std::string::npos) continue;
#endif
        const WriterLock second(c.path, "writing " + c.path);
        EXPECT_EQ(second.HeldByAnother(), c.sameFile) << c.path;
        if (c.sameFile) {
            EXPECT_NE(second.Holder().find(") writing " + first), std::string::npos) << second.Holder();
        }
    }
    EXPECT_EQ(LockFiles(work / "outb").size(), 1u) << "one lock file, beside the archive";
    EXPECT_FALSE(FileExists(first)) << "a lock holds before the file exists and makes none";
}

// The lock goes with its holder, and its file with it; a kind of work in a folder has a
// lock of its own, apart from every file's in it.
TEST(WriterLock, GoesWithItsHolderAndLeavesNothing) {
    WorkFolder work;
    const std::string installation = work / "ICQ";
    fs::create_directories(installation);
    {
        const WriterLock restore(installation, "restore", "restoring b.kiv into " + installation);
        ASSERT_FALSE(restore.HeldByAnother());
        const WriterLock again(installation, "restore", "restoring c.kiv into " + installation);
        EXPECT_TRUE(again.HeldByAnother());
        EXPECT_NE(again.Holder().find(") restoring b.kiv into " + installation), std::string::npos) << again.Holder();
        const WriterLock aFile(installation + PathDelimiter + "restore", "writing restore");
        EXPECT_FALSE(aFile.HeldByAnother()) << "a file named like the kind of work is another lock";
        const OtherRunWriting otherThread(installation + PathDelimiter + "x.kiv");
        const WriterLock x(installation + PathDelimiter + "x.kiv", "writing x.kiv");
        EXPECT_TRUE(x.HeldByAnother()) << "another lock of this very process is another run's";
    }
    EXPECT_TRUE(FolderEntries(installation).empty());
    const WriterLock later(installation, "restore", "restoring d.kiv");
    EXPECT_FALSE(later.HeldByAnother());
}

// A lock file whose holder was killed holds nothing: the next run takes it over and the
// cleanup removes it. A file of that name whose bytes are not ours is neither.
TEST(WriterLock, AKilledHoldersLockIsTakenOverAndCleanedUp) {
    WorkFolder work;
    const std::string archive = work / "a.kiv";
    std::string lockFile;
    {
        const WriterLock taken(archive, "writing " + archive);
        ASSERT_EQ(LockFiles(work.Path()).size(), 1u);
        lockFile = work / LockFiles(work.Path())[0];
    }
    const std::string killed = "Brimvel lock\r\nholder=kiv.exe (process 77) writing " + archive + "\r\n";
    WriteBytes(lockFile, killed);
    {
        const WriterLock next(archive, "writing " + archive);
        EXPECT_FALSE(next.HeldByAnother());
        EXPECT_NE(ReadBytes(lockFile), killed) << "the lock names its new holder";
    }
    WriteBytes(lockFile, killed);
    EXPECT_EQ(RemoveLeftovers(work.Path()), std::vector<std::string>{lockFile});

    WriteBytes(lockFile, "a note of the user's");
    {
        const WriterLock notOurs(archive, "writing " + archive);
        EXPECT_FALSE(notOurs.HeldByAnother()) << "the work goes on without a lock, as where none can be made";
    }
    EXPECT_TRUE(RemoveLeftovers(work.Path()).empty());
    EXPECT_EQ(ReadBytes(lockFile), "a note of the user's");
}

#ifndef _WIN32
// Another process holds the lock while it runs, and not a moment longer, however it ends.
TEST(WriterLock, AnotherProcessHoldsItUntilItIsKilled) {
    WorkFolder work;
    const std::string archive = work / "a.kiv";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const WriterLock lock(archive, "writing " + archive);
        const char taken = lock.HeldByAnother() ? 'n' : 'y';
        if (::write(ready[1], &taken, 1) != 1) ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(taken, 'y');
    {
        const WriterLock refused(work / "A.kiv", "writing A.kiv");
        EXPECT_TRUE(refused.HeldByAnother());
        EXPECT_NE(refused.Holder().find("(process " + std::to_string(child) + ") writing " + archive), std::string::npos)
            << refused.Holder();
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(LockFiles(work.Path()).size(), 1u) << "a killed holder leaves its lock file";
    const WriterLock next(archive, "writing " + archive);
    EXPECT_FALSE(next.HeldByAnother());
}
#endif

}  // namespace
