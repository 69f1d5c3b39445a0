#include "platform/Leftovers.h"

#include "platform/FileNames.h"
#include "platform/FolderTree.h"
#include "platform/ProcessMark.h"

#ifdef _WIN32
#include "platform/DirectoryEnumeration.h"
#else
#include <filesystem>
#include <system_error>
#endif

namespace {

struct Entry {
    std::string name;
    bool folder;
};

#ifdef _WIN32

std::vector<Entry> Entries(const std::string& folder) {
    std::vector<Entry> entries;
    DirectoryEnumeration search(JoinPath(folder, "*"), AnyFileAttributes);
    for (bool more = search.HasEntry(); more; more = search.Next()) {
        const DirectoryEntry& entry = search.Entry();
        if (entry.name == "." || entry.name == ".." || !entry.nameFitsCodePage) continue;
        // A linked folder is removed as a link; what it points at is not ours.
        entries.push_back({entry.name, entry.IsDirectory() && !entry.IsReparsePoint()});
    }
    return entries;
}

bool RemoveEntry(const std::string& path, bool folder) {
    if (folder) return RemoveFolderTree(path);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return RemoveFile(path) || RemoveEmptyDirectory(path);
}

#else

namespace fs = std::filesystem;

std::vector<Entry> Entries(const std::string& folder) {
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back({it->path().filename().string(), false});
    return entries;
}

// A folder, a file or a link alike: remove_all removes links themselves.
bool RemoveEntry(const std::string& path, bool) { return RemoveFolderTree(path); }

#endif

}  // namespace

std::vector<std::string> RemoveLeftovers(const std::string& folder) {
    std::vector<std::string> removed;
    if (folder.empty()) return removed;
    for (const Entry& entry : Entries(folder)) {
        if (!IsLeftoverName(entry.name)) continue;
        const std::string path = JoinPath(folder, entry.name);
        if (RemoveEntry(path, entry.folder)) removed.push_back(path);
    }
    return removed;
}

std::vector<std::string> RemoveLeftovers(const std::vector<std::string>& folders) {
    std::vector<std::string> removed;
    for (const std::string& folder : folders) {
        std::vector<std::string> some = RemoveLeftovers(folder);
        removed.insert(removed.end(), some.begin(), some.end());
    }
    return removed;
}
