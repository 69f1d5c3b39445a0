#include "history/ExportFolder.h"

#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/FolderTree.h"
#include "platform/Leftovers.h"
#include "platform/UniqueFiles.h"
#include "platform/Utf8FileNames.h"

#include <vector>

namespace {

// Without its trailing separators, so that the parent is the folder above it.
std::string WithoutTrailingDelimiters(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == PathDelimiter) &&
           path != ExtractFileDrive(path) + PathDelimiter)
        path.pop_back();
    return path;
}

std::vector<std::string> NameParts(const std::string& relativeName) {
    std::vector<std::string> parts(1);
    for (char c : relativeName) {
        if (c == '/' || c == '\\') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

void Refuse(const std::string& destination, const std::string& why) {
    throw ExportFolderRefused("Cannot export into " + destination + ": " + why);
}

}  // namespace

ExportFolder::ExportFolder(const std::string& destination)
    : destination_(WithoutTrailingDelimiters(ExpandFileName(destination))) {
    if (FileExists(destination_)) Refuse(destination_, "it is a file; choose a new or an empty folder");
    if (DirectoryExists(destination_) && !IsEmptyFolder(destination_))
        Refuse(destination_, "the folder is not empty; choose a new or an empty folder");
    const std::string parent = ExtractFileDir(destination_);
    if (!DirectoryExists(parent)) Refuse(destination_, "the folder " + parent + " does not exist");
    // What killed exports left beside it goes first: only folders that prove to be ours.
    RemoveLeftovers(parent);
    folder_ = CreateUniqueFolder(parent, "BVE");
    // The export's files have names of the user's: the seal shows a killed run's folder to be ours.
    try {
        SealPrivateFolder(folder_);
    } catch (...) {
        RemoveFolderTree(folder_);
        throw;
    }
}

ExportFolder::~ExportFolder() {
    if (!committed_) RemoveFolderTree(folder_);
}

std::string ExportFolder::PathFor(const std::string& relativeName) const {
    const std::vector<std::string> parts = NameParts(relativeName);
    std::string path = folder_;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos)
            throw Exception("Cannot write \"" + relativeName + "\" into the export: it is no name of a file inside it");
        std::string spelled;
        if (!SystemFileName(part, spelled))
            throw Exception("Cannot write \"" + relativeName + "\" into the export: this system cannot spell the name");
        path = JoinPath(path, spelled);
        if (i + 1 < parts.size() && !MakeDirectory(path))
            throw Exception("Cannot make the folder " + path + " in the export");
    }
    return path;
}

void ExportFolder::Write(const std::string& relativeName, const std::string& bytes) {
    FileStream file(PathFor(relativeName), FileStream::Mode::Create);
    file.Write(bytes.data(), bytes.size());
    file.Flush();
    file.Close();
}

void ExportFolder::Copy(const std::string& relativeName, const std::string& sourcePath) {
    FileStream source(sourcePath, FileStream::Mode::OpenRead);
    FileStream copy(PathFor(relativeName), FileStream::Mode::Create);
    std::vector<char> buffer(1 << 16);
    for (std::size_t read; (read = source.Read(buffer.data(), buffer.size())) > 0;) copy.Write(buffer.data(), read);
    copy.Flush();
    copy.Close();
}

void ExportFolder::Commit() {
    // An empty folder of the name (one the user made to export into) gives way; one that
    // took files since the start does not, and the rename then fails.
    if (DirectoryExists(destination_)) RemoveEmptyDirectory(destination_);
    UnsealPrivateFolder(folder_);
    try {
        RenameFolder(folder_, destination_);
    } catch (...) {
        // The files stay where they were, known as ours again should this run be killed.
        try {
            SealPrivateFolder(folder_);
        } catch (const Exception&) {
        }
        throw;
    }
    committed_ = true;
}
