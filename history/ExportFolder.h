#pragma once

#include "history/ExportFiles.h"
#include "platform/Exception.h"

#include <string>

// A destination an export may not write: a file, a folder that holds anything, or one
// whose parent is missing. The message says which.
class ExportFolderRefused : public Exception {
public:
    using Exception::Exception;
};

// The folder an export writes, made whole or not at all. The files go into a private
// folder beside the destination (same parent, so the last step is a rename, and named
// with the process's mark, so that a killed run's leftover is known as such); Commit
// gives it the destination's name in one step. Until then nothing of the destination's
// name exists that looks finished, and an owner that goes without Commit removes what
// was written. What killed exports left beside the destination is removed first.
class ExportFolder final : public ExportFiles {
public:
    // Raises ExportFolderRefused, saying why, when the destination is a file or a folder
    // that holds anything, and FileError when the folder beside it cannot be made.
    explicit ExportFolder(const std::string& destination);
    ~ExportFolder();
    ExportFolder(const ExportFolder&) = delete;
    ExportFolder& operator=(const ExportFolder&) = delete;

    // Where the files are until Commit.
    const std::string& Path() const { return folder_; }

    // Writes a file of the export, its name relative to the export's folder ("index.html",
    // "chats/x.txt", separated by "/"; folders are made) and in UTF-8, as the pages link
    // it, and flushes it to the disk. Raises Exception for a name that leaves the folder
    // or that the system cannot spell, and FileError when writing fails.
    void Write(const std::string& relativeName, const std::string& bytes) override;
    // Copies a file unchanged into the export, as Write does.
    void Copy(const std::string& relativeName, const std::string& sourcePath);

    // Gives the folder the destination's name; an empty folder of that name is removed
    // just before. Raises FileError (the files then stay where they were, removed when the
    // owner goes).
    void Commit();

private:
    std::string PathFor(const std::string& relativeName) const;

    std::string destination_;
    std::string folder_;
    bool committed_ = false;
};
