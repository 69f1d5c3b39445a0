/*
 * Checks CopyFileOver, MoveFileAcross, MakeFolder and MakeNewFolder. Each failure must throw a
 * FileError whose message is the attempted action, a colon, then the system's text for the error
 * code. ExpectFileError runs the work and checks the code, the text and the whole message.
 */
#include "platform/FileCopy.h"
#include "platform/FolderMaking.h"
#include "WorkFolder.h"

#include "platform/FileError.h"
#include "platform/SystemErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <windows.h>

namespace {

namespace fs = std::filesystem;

// A failure names what was tried and carries the system's words, never a bare code.
void ExpectFileError(const std::function<void()>& work, const std::string& action, unsigned long code) {
    // If the work returns normally, the test fails with a note. An exception of another type
    // escapes and fails the test as well.
    try {
        work();
        ADD_FAILURE() << "no FileError for " << action;
    } catch (const FileError& error) {
        EXPECT_EQ(error.Code(), code) << error.Message();
        EXPECT_EQ(error.SystemText(), SystemErrorText(code));
        EXPECT_EQ(error.Message(), action + ": " + SystemErrorText(code));
    }
}

TEST(FileCopy, CopiesOverAFileAndLeavesTheSource) {
    WorkFolder work;
    WriteBytes(work / "from.txt", "new");
    WriteBytes(work / "to.txt", "old");
    CopyFileOver(work / "from.txt", work / "to.txt");
    EXPECT_EQ(ReadBytes(work / "to.txt"), "new");
    EXPECT_EQ(ReadBytes(work / "from.txt"), "new");
    // A failed copy leaves the destination holding its earlier contents.
    ExpectFileError([&] { CopyFileOver(work / "missing.txt", work / "to.txt"); },
                    "Cannot copy " + (work / "missing.txt") + " to " + (work / "to.txt"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadBytes(work / "to.txt"), "new");
}

TEST(FileCopy, AMoveThatFailsLeavesTheSourceWhereItWas) {
    WorkFolder work;
    WriteBytes(work / "from.txt", "bytes");
    fs::create_directories(work / "folder");
    // The destination folder is missing, so the move fails with ERROR_PATH_NOT_FOUND and the
    // source stays in place.
    ExpectFileError([&] { MoveFileAcross(work / "from.txt", work / "missing\\to.txt", true); },
                    "Cannot move " + (work / "from.txt") + " to " + (work / "missing\\to.txt"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(ReadBytes(work / "from.txt"), "bytes");
    MoveFileAcross(work / "from.txt", work / "folder\\to.txt", false);
    EXPECT_EQ(ReadBytes(work / "folder\\to.txt"), "bytes");
    EXPECT_FALSE(fs::exists(work / "from.txt"));
}

TEST(FolderMaking, MakesOneLevelAndTellsWhyNot) {
    WorkFolder work;
    MakeFolder(work / "made");
    MakeFolder(work / "made");  // there already: no failure
    EXPECT_TRUE(fs::is_directory(work / "made"));
    ExpectFileError([&] { MakeFolder(work / "missing\\deeper"); }, "Cannot create the folder " + (work / "missing\\deeper"),
                    ERROR_PATH_NOT_FOUND);

    // Like MakeFolder, it creates only one level. It returns true when it made the folder and
    // false when the name is taken, while any other failure throws.
    EXPECT_TRUE(MakeNewFolder(work / "new"));
    EXPECT_FALSE(MakeNewFolder(work / "new")) << "a name taken is told, not raised";
    ExpectFileError([&] { MakeNewFolder(work / "missing\\deeper"); }, "Cannot create the folder " + (work / "missing\\deeper"),
                    ERROR_PATH_NOT_FOUND);
}

}  // namespace
