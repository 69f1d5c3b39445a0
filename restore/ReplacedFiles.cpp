#include "restore/ReplacedFiles.h"

#include "platform/DirectoryEnumeration.h"
#include "platform/Exception.h"
#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/FolderMaking.h"
#include "platform/HardLink.h"
#include "platform/NewNamePaths.h"
#include "platform/ProgressBar.h"
#include "platform/Timestamp.h"
#include "platform/UniqueFiles.h"
#include "platform/UserSettings.h"
#include "restore/PlacedBytes.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <shlobj.h>
#include <windows.h>

namespace {

const char* const StateNames[] = {"placing", "complete", "undone"};
const char* const KindNames[] = {"restore", "undo", "resume"};

std::string JournalText(const RestoreJournal& journal) {
    std::string text = "archive=" + journal.archive + "\r\ninstallation=" + journal.installation + "\r\n";
    if (journal.kind != RestoreJournal::Kind::Restore)
        text += std::string("kind=") + KindNames[static_cast<int>(journal.kind)] + "\r\n";
    for (const std::string& path : journal.replaced) text += "replaced=" + path + "\r\n";
    for (const std::string& path : journal.added) text += "new=" + path + "\r\n";
    // The bytes first: a relative path may hold blanks, the bytes never do.
    for (const auto& [path, bytes] : journal.placedBytes) text += "placed=" + bytes + " " + path + "\r\n";
    for (const std::string& path : journal.madeFolders) text += "folder=" + path + "\r\n";
    if (!journal.undoneBy.empty()) text += "undone by=" + journal.undoneBy + "\r\n";
    text += std::string("state=") + StateNames[static_cast<int>(journal.state)] + "\r\n";
    return text;
}

// Makes the folders of a path below the folder, one level at a time.
void MakeFoldersBelow(const std::string& folder, const std::string& relative) {
    for (std::size_t at = relative.find('\\'); at != std::string::npos; at = relative.find('\\', at + 1))
        MakeFolder(folder + "\\" + relative.substr(0, at));
}

// Copies a file that another program may hold open: true when it was copied, false when
// it is held; other failures are raised. newTo is to, a name new to its folder, made by
// that folder's path (see NewNamePaths.h).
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

// True when another program holds the file open so that it cannot be read; other
// failures are raised.
bool HeldOpen(const std::string& path) {
    try {
        const FileStream probe(path, FileStream::Mode::OpenRead);
        return false;
    } catch (const FileError& error) {
        if (error.Fault() == FileFault::HeldOpen) return true;
        throw;
    }
}

enum class Keeping { Held, Linked, Copied };

// Keeps a file that another program may hold open as to, a name new to its folder: as a
// second name of its bytes where the volume allows (the rename that then places the new
// file leaves them to that name alone), else as a copy, for the caller to flush. Other
// failures are raised.
Keeping KeepUnlessHeld(const std::string& from, const std::string& to, const NewNamePaths& folder) {
    // Asked first, as a copy would: a file held open is not to be replaced, so not kept.
    if (HeldOpen(from)) return Keeping::Held;
    const std::string name = ExtractFileName(to);
    if (LinkAsNewName(from, folder, name)) return Keeping::Linked;
    return CopyUnlessHeld(from, to, folder.PathOf(name)) ? Keeping::Copied : Keeping::Held;
}

using KeptFolderPaths = std::map<std::string, NewNamePaths, FileNameLess>;

// The new-name paths of the folder a kept file goes to, that folder made (with those
// above it) the first time it is asked for.
const NewNamePaths& KeptFolderOf(KeptFolderPaths& made, const std::string& folder, const std::string& relative) {
    const std::string keptFolder = ExtractFileDir(folder + "\\" + relative);
    auto paths = made.find(keptFolder);
    if (paths == made.end()) {
        MakeFoldersBelow(folder, relative);
        paths = made.emplace(keptFolder, NewNamePaths(keptFolder)).first;
    }
    return paths->second;
}

}  // namespace

std::string NewKeepFolder(const std::string& parentName, const std::string& prefix) {
    if (parentName.empty()) throw Exception("the system names no documents folder");
    // A full path: the journal and the user are told where the folder is.
    const std::string parent = ExpandFileName(parentName);
    MakeFolder(parent);
    const std::string name = parent + "\\" + prefix + LocalTimestamp();
    for (int copy = 1; copy < 100; ++copy) {
        const std::string folder = copy > 1 ? name + " (" + std::to_string(copy) + ")" : name;
        if (MakeNewFolder(folder)) return folder;
    }
    throw Exception("Cannot create a folder in " + parent + ": too many restores this second");
}

std::vector<std::string> KeepCurrentFiles(const std::string& installation, const std::vector<std::string>& relatives,
                                          const std::string& folder, std::vector<std::string>& kept) {
    std::vector<std::string> held, copies;
    KeptFolderPaths keptFolders;
    for (const std::string& relative : relatives) {
        const std::string copy = folder + "\\" + relative;
        const Keeping keeping = KeepUnlessHeld(installation + "\\" + relative, copy, KeptFolderOf(keptFolders, folder, relative));
        if (keeping == Keeping::Held) {
            held.push_back(installation + "\\" + relative);
            continue;
        }
        if (keeping == Keeping::Copied) copies.push_back(copy);
        kept.push_back(relative);
    }
    // Flushed once all are written: the disk takes the writes of many files in one go.
    for (const std::string& copy : copies) FlushFile(copy, "Cannot keep a copy in " + folder);
    return held;
}

namespace {

// The folders the settings record as holding a restore that is placing files, separated
// by a character no file name holds.
const char RecordSeparator = '|';

std::vector<std::string> RecordedUnfinished() {
    std::vector<std::string> folders;
    const std::string text = ReadUserSetting(UnfinishedRestoresSetting);
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find(RecordSeparator, begin);
        if (end == std::string::npos) end = text.size();
        if (end > begin) folders.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return folders;
}

void RecordUnfinished(const std::vector<std::string>& folders) {
    std::string text;
    for (const std::string& folder : folders) text += (text.empty() ? "" : std::string(1, RecordSeparator)) + folder;
    WriteUserSetting(UnfinishedRestoresSetting, text);
}

bool Contains(const std::vector<std::string>& folders, const std::string& folder) {
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& entry) { return SameFileName(entry, folder); });
}

// A restore placing files is recorded, wherever its folder is, until its journal is
// finished: the next restore and the window's start look for it there.
void RecordJournalState(const std::string& folderName, const RestoreJournal& journal) {
    if (journal.kind != RestoreJournal::Kind::Restore) return;
    const std::string folder = ExpandFileName(folderName);
    std::vector<std::string> folders = RecordedUnfinished();
    const bool recorded = Contains(folders, folder);
    if (journal.state == RestoreJournal::State::Placing) {
        if (recorded) return;
        folders.push_back(folder);
    } else {
        if (!recorded) return;
        folders.erase(std::remove_if(folders.begin(), folders.end(),
                                     [&](const std::string& entry) { return SameFileName(entry, folder); }),
                      folders.end());
    }
    RecordUnfinished(folders);
}

// True when the folder holds the journal of a restore that neither completed nor was undone.
bool HoldsUnfinishedRestore(const std::string& folder) {
    RestoreJournal journal;
    return ReadJournal(folder, journal) && journal.kind == RestoreJournal::Kind::Restore &&
           journal.state == RestoreJournal::State::Placing;
}

}  // namespace

void WriteJournal(const std::string& folder, const RestoreJournal& journal) {
    const std::string text = JournalText(journal);
    PendingFile written(folder, "BVN");
    {
        FileStream file(written.Path(), FileStream::Mode::Create);
        file.Write(text.data(), text.size());
        file.Flush();
    }
    written.MoveOver(folder + "\\" + JournalName, true);
    RecordJournalState(folder, journal);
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
        else if (key == "folder") journal.madeFolders.push_back(value);
        else if (key == "undone by") journal.undoneBy = value;
        else if (key == "placed") {
            const std::size_t blank = value.find(' ');
            if (blank != std::string::npos) journal.placedBytes[value.substr(blank + 1)] = value.substr(0, blank);
        } else if (key == "kind") {
            for (int kind = 0; kind < 3; ++kind)
                if (value == KindNames[kind]) journal.kind = static_cast<RestoreJournal::Kind>(kind);
        } else if (key == "state") {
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

namespace {

// A target an earlier, interrupted run recorded that holds neither its kept old bytes nor
// what the restore places: the user changed it since.
bool ChangedSinceInterrupted(const RestoreJournal& journal, const std::string& folder, const std::string& relative,
                             const PlannedPlacement& planned) {
    if (planned.state != TargetState::Replaces) return false;
    const bool keptOld = std::any_of(journal.replaced.begin(), journal.replaced.end(),
                                     [&](const std::string& path) { return SameFileName(path, relative); });
    return !keptOld || !SameBytes(planned.placement.target, folder + "\\" + relative);
}

// Keeps what the user changed since an interrupted restore in a folder of the resume's
// own beside the restore's, made at the first such file. Returns the targets held open.
std::vector<std::string> KeepChangedSinceInterrupted(const std::vector<std::string>& changed, const RestoreJournal& restore,
                                                     const std::string& folder, std::string& changedKeptIn) {
    std::vector<std::string> toKeep;
    for (const std::string& relative : changed)
        if (changedKeptIn.empty() || !FileExists(changedKeptIn + "\\" + relative)) toKeep.push_back(relative);
    if (toKeep.empty()) return {};
    RestoreJournal journal;
    if (changedKeptIn.empty()) {
        changedKeptIn = NewKeepFolder(ExtractFileDir(folder), ReplacedByResumePrefix);
        journal.kind = RestoreJournal::Kind::Resume;
        journal.archive = restore.archive;
        journal.installation = restore.installation;
    } else if (!ReadJournal(changedKeptIn, journal)) {
        throw Exception("the journal of " + changedKeptIn + " cannot be read");
    }
    const std::vector<std::string> held = KeepCurrentFiles(restore.installation, toKeep, changedKeptIn, journal.replaced);
    for (const std::string& relative : journal.replaced) {
        const auto placed = restore.placedBytes.find(relative);
        if (placed != restore.placedBytes.end()) journal.placedBytes[relative] = placed->second;
    }
    // Its copies are whole once written: an undo from it puts the changed files back.
    journal.state = RestoreJournal::State::Complete;
    WriteJournal(changedKeptIn, journal);
    return held;
}

}  // namespace

std::vector<std::string> KeepReplacedFiles(const PlacementRun& run, const std::string& folder, const std::string& archive,
                                           std::string& changedKeptIn) {
    RestoreJournal journal;
    if (!ReadJournal(folder, journal)) journal = RestoreJournal();
    journal.archive = archive;
    journal.installation = run.installation;
    std::set<std::string, FileNameLess> recorded(journal.replaced.begin(), journal.replaced.end());
    recorded.insert(journal.added.begin(), journal.added.end());
    std::vector<std::string> held, copies, changed;
    // The folders of the copies: fresh ones of this restore's, so every name is new there.
    KeptFolderPaths copyFolders;
    // What each source holds, read once however many targets it goes to.
    std::map<std::string, std::string, FileNameLess> sourceBytes;
    const PlacedBytes placedBytes;
    const std::size_t toKeep = static_cast<std::size_t>(std::count_if(
        run.planned.begin(), run.planned.end(), [](const PlannedPlacement& planned) { return planned.state == TargetState::Replaces; }));
    std::size_t looked = 0;
    if (run.bar) {
        run.bar->BeginPhase("Keeping", "files it replaces");
        run.bar->SetMax(static_cast<int>(toKeep));
    }
    for (const PlannedPlacement& planned : run.planned) {
        if (run.bar && planned.state == TargetState::Replaces) {
            run.bar->SetPosition(static_cast<int>(++looked));
            run.bar->ShowFileCount(looked, toKeep);
        }
        const std::string relative = BelowInstallation(planned.placement.target, run.installation);
        if (planned.state == TargetState::Unchanged) continue;
        // What an earlier run recorded stays as it says: its kept copy holds the old bytes.
        if (recorded.count(relative)) {
            if (ChangedSinceInterrupted(journal, folder, relative, planned)) changed.push_back(relative);
            continue;
        }
        if (planned.state == TargetState::Replaces) {
            const std::string copy = folder + "\\" + relative;
            const Keeping keeping = KeepUnlessHeld(planned.placement.target, copy, KeptFolderOf(copyFolders, folder, relative));
            if (keeping == Keeping::Held) {
                held.push_back(planned.placement.target);
                continue;
            }
            if (keeping == Keeping::Copied) copies.push_back(copy);
            journal.replaced.push_back(relative);
        } else {
            journal.added.push_back(relative);
        }
        recorded.insert(relative);
        // Only a file put over another is compared again by an undo: one it made new is moved
        // away whatever it holds.
        if (planned.state != TargetState::Replaces) continue;
        auto bytes = sourceBytes.find(planned.placement.source);
        if (bytes == sourceBytes.end())
            bytes = sourceBytes.emplace(planned.placement.source, placedBytes.Of(planned.placement.source)).first;
        if (!bytes->second.empty()) journal.placedBytes[relative] = bytes->second;
    }
    std::set<std::string, FileNameLess> made(journal.madeFolders.begin(), journal.madeFolders.end());
    for (const std::string& planned : run.plannedFolders) {
        const std::string relative = BelowInstallation(planned, run.installation);
        if (!DirectoryExists(planned) && made.insert(relative).second) journal.madeFolders.push_back(relative);
    }
    // Flushed once all are written: the disk takes the writes of many files in one go.
    for (const std::string& copy : copies) FlushFile(copy, "Cannot keep a copy in " + folder);
    for (std::string& target : KeepChangedSinceInterrupted(changed, journal, folder, changedKeptIn))
        held.push_back(std::move(target));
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
        if (HoldsUnfinishedRestore(folder)) folders.push_back(folder);
    }
    return folders;
}

std::vector<std::string> UnfinishedRestores(const std::string& parent) {
    std::vector<std::string> folders = InterruptedRestores(parent);
    const std::vector<std::string> recorded = RecordedUnfinished();
    std::vector<std::string> still;
    for (const std::string& folder : recorded) {
        if (!HoldsUnfinishedRestore(folder)) continue;
        still.push_back(folder);
        if (!Contains(folders, folder)) folders.push_back(folder);
    }
    // A record whose restore was finished or undone, or whose folder is gone, is dropped.
    if (still.size() != recorded.size()) RecordUnfinished(still);
    return folders;
}
