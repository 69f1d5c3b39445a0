#include "restore/ReplacedFiles.h"

#include "messenger/Globals.h"
#include "platform/DirectoryEnumeration.h"
#include "platform/Exception.h"
#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/NewNamePaths.h"
#include "platform/Timestamp.h"
#include "platform/UniqueFiles.h"

#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <shlobj.h>
#include <windows.h>

namespace {

const char* const StateNames[] = {"placing", "complete", "undone"};

std::string JournalText(const RestoreJournal& journal) {
    std::string text = "archive=" + journal.archive + "\r\ninstallation=" + journal.installation + "\r\n";
    for (const std::string& path : journal.replaced) text += "replaced=" + path + "\r\n";
    for (const std::string& path : journal.added) text += "new=" + path + "\r\n";
    text += std::string("state=") + StateNames[static_cast<int>(journal.state)] + "\r\n";
    return text;
}

// Makes the folders of a path below the folder, one level at a time.
void MakeFoldersBelow(const std::string& folder, const std::string& relative) {
    for (std::size_t at = relative.find('\\'); at != std::string::npos; at = relative.find('\\', at + 1))
        if (!MakeDirectory(folder + "\\" + relative.substr(0, at)))
            throw FileError::FromLastError("Cannot create a folder in " + folder);
}

// Copies a file that another program may hold open into a name new to its folder (to,
// made by the path newTo): true when it was copied, false when it is held; other failures
// are raised.
bool CopyUnlessHeld(const std::string& from, const std::string& to, const std::wstring& newTo) {
    std::optional<FileStream> input;
    try {
        input.emplace(from, FileStream::Mode::OpenRead);
    } catch (const FileError& error) {
        if (error.Fault() == FileFault::HeldOpen) return false;
        throw;
    }
    FileStream output(newTo, FileStream::Mode::Create, to);
    std::vector<char> buffer(64 * 1024);
    for (std::size_t got; (got = input->Read(buffer.data(), buffer.size())) > 0;) output.Write(buffer.data(), got);
    output.Close();
    return true;
}

}  // namespace

std::string NewKeepFolder(const std::string& parentName) {
    if (parentName.empty()) throw Exception("the system names no documents folder");
    // A full path: the restore moves the current directory while it places files.
    const std::string parent = ExpandFileName(parentName);
    if (!DirectoryExists(parent) && !MakeDirectory(parent))
        throw FileError::FromLastError("Cannot create the folder " + parent);
    const std::string name = parent + "\\" + ReplacedFolderPrefix + LocalTimestamp();
    for (int copy = 1; copy < 100; ++copy) {
        const std::string folder = copy > 1 ? name + " (" + std::to_string(copy) + ")" : name;
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw FileError::FromLastError("Cannot create a folder in " + parent);
    }
    throw Exception("Cannot create a folder in " + parent + ": too many restores this second");
}

void WriteJournal(const std::string& folder, const RestoreJournal& journal) {
    const std::string text = JournalText(journal);
    PendingFile written(folder, "BVN");
    {
        FileStream file(written.Path(), FileStream::Mode::Create);
        file.Write(text.data(), text.size());
        file.Flush();
    }
    written.MoveOver(folder + "\\" + JournalName, true);
}

bool ReadJournal(const std::string& folder, RestoreJournal& journal) {
    std::string text;
    try {
        FileStream file(folder + "\\" + JournalName, FileStream::Mode::OpenRead);
        text.resize(static_cast<std::size_t>(file.Size()));
        file.ReadExact(text.data(), text.size());
    } catch (const Exception&) {
        return false;
    }
    journal = RestoreJournal();
    bool stated = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "archive") journal.archive = value;
        else if (key == "installation") journal.installation = value;
        else if (key == "replaced") journal.replaced.push_back(value);
        else if (key == "new") journal.added.push_back(value);
        else if (key == "state") {
            for (int state = 0; state < 3; ++state)
                if (value == StateNames[state]) journal.state = static_cast<RestoreJournal::State>(state), stated = true;
        }
    }
    return stated && !journal.installation.empty();
}

std::string DefaultKeepParent() {
    char documents[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents))) return std::string();
    return std::string(documents) + "\\Brimvel";
}

std::string BelowInstallation(const std::string& target, const std::string& installation) {
    const std::string prefix = installation + "\\";
    return target.compare(0, prefix.size(), prefix) == 0 ? target.substr(prefix.size()) : ExtractFileName(target);
}

std::vector<std::string> KeepReplacedFiles(const PlacementRun& run, const std::string& folder, const std::string& archive) {
    RestoreJournal journal;
    if (!ReadJournal(folder, journal)) journal = RestoreJournal();
    journal.archive = archive;
    journal.installation = ICQDirectory;
    std::set<std::string, FileNameLess> recorded(journal.replaced.begin(), journal.replaced.end());
    recorded.insert(journal.added.begin(), journal.added.end());
    std::vector<std::string> held, copies;
    // The folders of the copies: fresh ones of this restore's, so every name is new there.
    std::map<std::string, NewNamePaths, FileNameLess> copyFolders;
    for (const PlannedPlacement& planned : run.planned) {
        const std::string relative = BelowInstallation(planned.placement.target, ICQDirectory);
        // What an earlier run recorded stays as it says: its kept copy holds the old bytes.
        if (planned.state == TargetState::Unchanged || recorded.count(relative)) continue;
        if (planned.state == TargetState::Replaces) {
            MakeFoldersBelow(folder, relative);
            const std::string copy = folder + "\\" + relative, copyFolder = ExtractFileDir(copy);
            auto newNames = copyFolders.find(copyFolder);
            if (newNames == copyFolders.end()) newNames = copyFolders.emplace(copyFolder, NewNamePaths(copyFolder)).first;
            if (!CopyUnlessHeld(planned.placement.target, copy, newNames->second.PathOf(ExtractFileName(copy)))) {
                held.push_back(planned.placement.target);
                continue;
            }
            copies.push_back(copy);
            journal.replaced.push_back(relative);
        } else {
            journal.added.push_back(relative);
        }
        recorded.insert(relative);
    }
    // Flushed once all are written: the disk takes the writes of many files in one go.
    for (const std::string& copy : copies) FlushFile(copy, "Cannot keep a copy in " + folder);
    journal.state = RestoreJournal::State::Placing;
    WriteJournal(folder, journal);
    return held;
}

std::uint64_t BytesToKeep(const PlacementRun& run) {
    std::uint64_t bytes = 0;
    for (const PlannedPlacement& planned : run.planned) {
        if (planned.state != TargetState::Replaces) continue;
        const std::int64_t size = FileSize(planned.placement.target);
        if (size > 0) bytes += static_cast<std::uint64_t>(size);
    }
    return bytes;
}

std::vector<std::string> InterruptedRestores(const std::string& parent) {
    std::vector<std::string> folders;
    if (parent.empty()) return folders;
    DirectoryEnumeration entries(parent + "\\" + ReplacedFolderPrefix + "*", AnyFileAttributes);
    for (bool more = entries.HasEntry(); more; more = entries.Next()) {
        const DirectoryEntry& entry = entries.Entry();
        if (!entry.IsDirectory() || entry.IsReparsePoint()) continue;
        const std::string folder = parent + "\\" + entry.name;
        RestoreJournal journal;
        if (ReadJournal(folder, journal) && journal.state == RestoreJournal::State::Placing) folders.push_back(folder);
    }
    return folders;
}
