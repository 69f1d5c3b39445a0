#pragma once

#include <string>
#include <vector>

// A fresh folder for one test, with a temporary directory of its own below it: the
// system's temporary-directory variables point there while the folder lives, so the
// staging copies and "BVK" files of a test can be seen and counted. The folder is
// removed when the test passed and kept (its path printed) when it failed.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // The folder's path, without a trailing separator.
    const std::string& Path() const { return path_; }
    // The temporary directory of the test, with its trailing separator.
    const std::string& Temp() const { return temp_; }
    // Path of a name below the folder, separated the platform's way.
    std::string operator/(const std::string& name) const;
    // Points the temporary-directory variables at nothing the system can use.
    void BreakTempDirectory();

private:
    std::string path_;
    std::string temp_;
    std::vector<std::pair<std::string, std::string>> savedVariables_;
    std::vector<std::string> unsetVariables_;
};

// Small file helpers for tests.
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// Names of the entries in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& path);
// Deterministic test data: text-like when textLike, otherwise incompressible bytes.
std::string MakeBytes(std::size_t size, unsigned seed, bool textLike);
