/*
 * Finds the folders kept for the user below the given parents and describes each one: its kind
 * from the matched prefix, the rest of its name, its total bytes and its journal state.
 * KeptFolderParents gathers the parents, and ListKeptFolders reads each parent once. BytesBelow
 * sums file sizes recursively and StateOf reads the journal.
 */
#include "restore/KeptFolderList.h"

#include "platform/DirectoryEnumeration.h"
#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"
#include "restore/ReplacedFiles.h"

#include <algorithm>
#include <set>

namespace {

// The bytes of the files below a folder; links are not followed.
std::uint64_t BytesBelow(const std::string& folder) {
    std::uint64_t bytes = 0;
    DirectoryEnumeration entries(folder + "\\*", AnyFileAttributes);
    for (bool more = entries.HasEntry(); more; more = entries.Next()) {
        const DirectoryEntry& entry = entries.Entry();
        // Skipping reparse points keeps linked trees out of the sum and keeps a link back up the
        // tree from recursing forever.
        if (entry.name == "." || entry.name == ".." || entry.IsReparsePoint()) continue;
        const std::string path = folder + "\\" + entry.name;
        if (entry.IsDirectory()) {
            bytes += BytesBelow(path);
        } else {
            const std::int64_t size = FileSize(path);
            // A size below zero adds nothing to the total.
            if (size > 0) bytes += static_cast<std::uint64_t>(size);
        }
    }
    return bytes;
}

std::string StateOf(const std::string& folder) {
    RestoreJournal journal;
    // A folder without a readable journal counts as plainly kept.
    if (!ReadJournal(folder, journal)) return "kept";
    switch (journal.state) {
    case RestoreJournal::State::Placing: return "interrupted";
    case RestoreJournal::State::Complete: return "complete";
    case RestoreJournal::State::Undone: return "undone";
    }
    // Reached only by a journal state outside the three cases above.
    return "kept";
}

}  // namespace

std::vector<KeptFolder> ListKeptFolders(const std::vector<std::string>& parents) {
    std::vector<KeptFolder> found;
    std::set<std::string, FileNameLess> seen;
    for (const std::string& parent : parents) {
        // Empty parents and repeats, as FileNameLess orders them, are skipped, so a parent named
        // twice is listed once.
        if (parent.empty() || !seen.insert(parent).second) continue;
        std::vector<KeptFolder> here;
        DirectoryEnumeration entries(parent + "\\*", AnyFileAttributes);
        for (bool more = entries.HasEntry(); more; more = entries.Next()) {
            const DirectoryEntry& entry = entries.Entry();
            if (!entry.IsDirectory() || entry.IsReparsePoint() || !entry.nameFitsCodePage) continue;
            for (const std::string& prefix : KeptFolderPrefixes) {
                // The name must be longer than the prefix, so there is always some text left for
                // the date.
                if (entry.name.size() <= prefix.size() || entry.name.compare(0, prefix.size(), prefix) != 0) continue;
                const std::string path = parent + "\\" + entry.name;
                // For a folder named by the prefix followed by T, the kind is the prefix without
                // its final blank and the date is T.
                here.push_back({path, prefix.substr(0, prefix.size() - 1), entry.name.substr(prefix.size()),
                                BytesBelow(path), StateOf(path)});
                // The first matching prefix decides the kind.
                break;
            }
        }
        // Sorted by plain path comparison within this parent only; the parents keep the order they
        // were given in.
        std::sort(here.begin(), here.end(), [](const KeptFolder& a, const KeptFolder& b) { return a.path < b.path; });
        found.insert(found.end(), here.begin(), here.end());
    }
    return found;
}

std::vector<std::string> KeptFolderParents(const std::vector<std::string>& remembered) {
    // The default parent comes first; duplicates among the rest are left to ListKeptFolders.
    std::vector<std::string> parents{DefaultKeepParent()};
    for (const std::string& folder : remembered)
        if (!folder.empty()) parents.push_back(ExtractFileDir(folder));
    return parents;
}
