/*
 * Removes what killed runs left in a folder. Each entry is listed with whether it is a real folder
 * or a link. Lock files go to RemoveAbandonedLock. Other entries with a leftover name go only once
 * the proof given to Remove accepts them: RemoveLeftovers uses ProvedOurs, while the temporary
 * directory accepts every such name. SealPrivateFolder writes the file that IsSealed later looks
 * for.
 */
#include "platform/Leftovers.h"

#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/FolderTree.h"
#include "platform/ProcessMark.h"
#include "platform/WriterLock.h"

#ifdef _WIN32
#include "platform/DirectoryEnumeration.h"
#else
#include <filesystem>
#include <system_error>
#endif

namespace {

const std::string SealWords = "Brimvel private folder\r\n";
// The first bytes of every archive.
const std::string ArchiveMagic = "KIV";

struct Entry {
    std::string name;
    bool folder;
    bool link;
};

#ifdef _WIN32

std::vector<Entry> Entries(const std::string& folder) {
    std::vector<Entry> entries;
    DirectoryEnumeration search(JoinPath(folder, "*"), AnyFileAttributes);
    for (bool more = search.HasEntry(); more; more = search.Next()) {
        const DirectoryEntry& entry = search.Entry();
        if (entry.name == "." || entry.name == ".." || !entry.nameFitsCodePage) continue;
        // A linked folder is removed as a link; what it points at is not ours.
        entries.push_back({entry.name, entry.IsDirectory() && !entry.IsReparsePoint(), entry.IsReparsePoint()});
    }
    return entries;
}

bool RemoveEntry(const std::string& path, const Entry& entry) {
    if (entry.folder) return RemoveFolderTree(path);
    // The read-only attribute is cleared first; a linked folder is no file, so the folder removal
    // takes it when the file removal fails.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return RemoveFile(path) || RemoveEmptyDirectory(path);
}

#else

namespace fs = std::filesystem;

std::vector<Entry> Entries(const std::string& folder) {
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        const fs::file_status status = it->symlink_status(kind);
        entries.push_back({it->path().filename().string(), fs::is_directory(status), fs::is_symlink(status)});
    }
    return entries;
}

// A folder, a file or a link alike: remove_all removes links themselves.
bool RemoveEntry(const std::string& path, const Entry&) { return RemoveFolderTree(path); }

#endif

// True when the file begins with the words, or with as much of them as it holds; an
// empty file holds nothing anyone could lose.
bool BeginsWith(const std::string& path, const std::string& words) {
    try {
        FileStream file(path, FileStream::Mode::OpenRead);
        std::string start(words.size(), '\0');
        start.resize(file.Read(start.data(), start.size()));
        return words.compare(0, start.size(), start) == 0;
    } catch (const Exception&) {
        return false;
    }
}

bool IsSealed(const std::string& folder, const std::string& name) {
    const std::string seal = JoinPath(folder, name);
    // The size test keeps an empty file from passing, which BeginsWith alone would allow.
    return FileExists(seal) && FileSize(seal) > 0 && BeginsWith(seal, SealWords);
}

// A private folder of partial copies: files only, each marked by the folder's own process.
bool HoldsOnlyFilesMarkedAlike(const std::string& folder, const std::string& name) {
    // An empty folder has no entries and passes; each file's name is compared with the folder's
    // own name.
    for (const Entry& entry : Entries(folder))
        if (entry.folder || entry.link || !SameMarkedProcess(entry.name, name)) return false;
    return true;
}

bool ProvedOurs(const std::string& path, const Entry& entry) {
    // A link passes without a look: it is removed as a link, and what it points at stays.
    if (entry.link) return true;
    // The seal is looked for at path joined with the folder's own name, where SealPrivateFolder
    // writes it.
    if (entry.folder) return HoldsOnlyFilesMarkedAlike(path, entry.name) || IsSealed(path, entry.name);
    return BeginsWith(path, ArchiveMagic);
}

template <class Proof>
std::vector<std::string> Remove(const std::string& folder, Proof proof) {
    std::vector<std::string> removed;
    if (folder.empty()) return removed;
    for (const Entry& entry : Entries(folder)) {
        const std::string path = JoinPath(folder, entry.name);
        if (IsLockFileName(entry.name)) {
            // A lock name never goes through the proof: a folder or link of that name is kept, and
            // a plain file goes only when RemoveAbandonedLock removes it.
            if (!entry.folder && !entry.link && RemoveAbandonedLock(path)) removed.push_back(path);
            continue;
        }
        // A path is reported only when its removal succeeded.
        if (IsLeftoverName(entry.name) && proof(path, entry) && RemoveEntry(path, entry)) removed.push_back(path);
    }
    return removed;
}

}  // namespace

std::vector<std::string> RemoveLeftovers(const std::string& folder) { return Remove(folder, ProvedOurs); }

std::vector<std::string> RemoveLeftovers(const std::vector<std::string>& folders) {
    std::vector<std::string> removed;
    for (const std::string& folder : folders) {
        std::vector<std::string> some = RemoveLeftovers(folder);
        removed.insert(removed.end(), some.begin(), some.end());
    }
    return removed;
}

std::vector<std::string> RemoveTemporaryLeftovers(const std::string& temporaryDirectory) {
    // The proof accepts anything, so the leftover name alone decides here.
    return Remove(temporaryDirectory, [](const std::string&, const Entry&) { return true; });
}

void SealPrivateFolder(const std::string& folder) {
    // The seal is named after the folder's last part, so a folder ".../Out" holds ".../Out/Out";
    // Create replaces an older seal.
    FileStream seal(JoinPath(folder, ExtractFileName(folder)), FileStream::Mode::Create);
    seal.Write(SealWords.data(), SealWords.size());
    // An explicit Close raises on a failed close, which the destructor would pass over without a
    // word.
    seal.Close();
}

void UnsealPrivateFolder(const std::string& folder) { RemoveFile(JoinPath(folder, ExtractFileName(folder))); }
