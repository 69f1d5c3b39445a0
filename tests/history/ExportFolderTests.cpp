/*
 * Tests ExportFolder, which builds an export in a work folder beside the destination, named with a
 * "BVE~" prefix, and moves it into place on Commit. The constructor refuses a destination that is
 * a file or a folder holding anything. Write and Copy fill the work folder under relative names
 * that may not leave it. Destroying the object without Commit, whether at scope end or while an
 * exception unwinds, leaves no trace and leaves an empty destination as it was.
 */
#include "history/ExportFolder.h"

#include "platform/Exception.h"
#include "platform/FileNames.h"

#include "WorkFolder.h"

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<std::string>;

TEST(ExportFolder, RefusesADestinationThatHoldsAnythingAndMakesNothing) {
    WorkFolder work;
    MakeDirectory(work / "full");
    WriteBytes(JoinPath(work / "full", "kept.txt"), "mine");
    WriteBytes(work / "file", "mine too");
    const Entries before = FolderEntries(work.Path());
    for (const char* name : {"full", "file"}) {
        try {
            ExportFolder folder(work / name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const Exception& e) {
            // The message names the refused path and then the reason: "not empty" for the folder,
            // "is a file" for the file.
            EXPECT_NE(e.Message().find(work / name), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(std::string(name) == "full" ? "not empty" : "is a file"), std::string::npos)
                << e.Message();
        }
    }
    // The refused constructors created and removed nothing in the work folder.
    EXPECT_EQ(FolderEntries(work.Path()), before);
    EXPECT_EQ(ReadBytes(JoinPath(work / "full", "kept.txt")), "mine");
}

TEST(ExportFolder, CommitPutsEveryFileInPlaceInOneStep) {
    WorkFolder work;
    // The source holds a zero byte and CRLF, given with an explicit length of 12, so Copy must
    // carry the raw bytes.
    WriteBytes(work / "chat.txt", std::string("saved\0chat\r\n", 12));
    for (const bool destinationMade : {false, true}) {
        const std::string destination = work / (destinationMade ? "made" : "new");
        if (destinationMade) MakeDirectory(destination);
        ExportFolder folder(destination);
        // Compares parent directories after ExpandFileName, so a relative destination still
        // matches the work folder's full path.
        EXPECT_EQ(ExtractFileDir(folder.Path()), ExtractFileDir(ExpandFileName(destination))) << "beside it";
        EXPECT_EQ(ExtractFileName(folder.Path()).rfind("BVE~", 0), 0u) << "marked as this process's own";
        folder.Write("index.html", "<!DOCTYPE html>");
        folder.Write("chats/Ann.txt", "text");
        folder.Copy("chats/chat.txt", work / "chat.txt");
        // Before Commit a new destination does not exist yet, and one made beforehand is still
        // there.
        EXPECT_EQ(DirectoryExists(destination), destinationMade) << "nothing finished-looking before Commit";
        folder.Commit();
        EXPECT_EQ(FolderEntries(destination), (Entries{"chats", "index.html"}));
        EXPECT_EQ(FolderEntries(JoinPath(destination, "chats")), (Entries{"Ann.txt", "chat.txt"}));
        EXPECT_EQ(ReadBytes(JoinPath(destination, "index.html")), "<!DOCTYPE html>");
        EXPECT_EQ(ReadBytes(JoinPath(JoinPath(destination, "chats"), "chat.txt")),
                  std::string("saved\0chat\r\n", 12));
    }
    // After both runs no "BVE~" work folder is left, only the source file, the two destinations
    // and "tmp".
    EXPECT_EQ(FolderEntries(work.Path()), (Entries{"chat.txt", "made", "new", "tmp"}));
}

TEST(ExportFolder, LeavesNothingWhenTheExportFails) {
    WorkFolder work;
    MakeDirectory(work / "made");
    const Entries before = FolderEntries(work.Path());
    try {
        ExportFolder folder(work / "new");
        folder.Write("index.html", "half");
        folder.Write("a/b/c.txt", "deep");
        // Copying from a missing source throws after files, including the nested a/b/c.txt, were
        // already written.
        folder.Copy("missing.txt", work / "no such file");
        ADD_FAILURE() << "copying a missing file succeeded";
    } catch (const Exception&) {
    }
    EXPECT_FALSE(DirectoryExists(work / "new"));
    {
        // The destination already exists empty, and the scope ends without Commit.
        ExportFolder folder(work / "made");
        folder.Write("index.html", "never committed");
    }
    EXPECT_EQ(FolderEntries(work.Path()), before);
    EXPECT_TRUE(FolderEntries(work / "made").empty()) << "the user's empty folder stays as it was";
}

TEST(ExportFolder, WritesOnlyInsideItself) {
    WorkFolder work;
    ExportFolder folder(work / "new");
    // Parent steps, an empty name, a double separator, a dot segment, a drive-relative name and an
    // absolute path must each throw.
    for (const char* name : {"../escape.txt", "a/../../escape.txt", "", "a//b", "./x", "C:x", "/abs"}) {
        EXPECT_THROW(folder.Write(name, "x"), Exception) << name;
    }
    EXPECT_FALSE(FileExists(work / "escape.txt"));
}

}  // namespace
