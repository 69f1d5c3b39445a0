#include "restore/Placement.h"

#include "archive/MemberName.h"
#include "backup/Manifest.h"
#include "messenger/Globals.h"
#include "messenger/HeldFiles.h"
#include "messenger/Installation.h"
#include "messenger/VersionProbes.h"
#include "platform/CancelRequest.h"
#include "platform/CaughtFailure.h"
#include "platform/Dialogs.h"
#include "platform/DirectoryEnumeration.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/NewNamePaths.h"
#include "platform/ProgressBar.h"
#include "platform/UnexpectedError.h"
#include "restore/FilePlacement.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include <windows.h>

bool IsNewDatabaseSection(const std::string& section) {
    return std::any_of(MessengerFolders.begin(), MessengerFolders.end(),
                       [&](const MessengerFolderPlaces& folder) { return folder.newDatabase && folder.name == section; });
}

namespace {

const std::string MissingValue = "ERROR";

// The folder a section's files are moved into. Chats, UIN and Bookmark keep their own
// folders whatever the release: the backup takes them from there and the messenger
// looks for them there. The database sections follow the installed release.
std::string MoveTargetFolder(const std::string& section, bool is99b, bool is2000a) {
    if (!IsDatabaseFolder(section)) return section;
    if (is2000a) return Database2000aFolder;
    if (is99b) return Database99bFolder;
    return section;
}

std::string MessengerFolder(const std::string& folder) { return ICQDirectory + "\\" + folder; }

std::string WithoutTrailingDelimiter(std::string folder) {
    if (!folder.empty() && IsPathDelimiter(folder.back())) folder.pop_back();
    return folder;
}

void ShowPlacementError(Dialogs& dialogs, const PlacementFailure& failure) {
    std::string text = "Unable to move file " + failure.source + " to " + failure.target +
                       ".\n\nError code: " + std::to_string(failure.errorCode);
    if (!failure.reason.empty()) text += " (" + failure.reason + ")";
    dialogs.MessageDlg(text, DialogKind::Error, DialogButtons::Ok);
}

// Records one copy or move: held files are collected when a run collects them, other
// failures shown at once. True when the file is in place.
bool Settle(unsigned long error, const HeldPlacement& placement, PlacementRun* run, Dialogs& dialogs) {
    if (error == 0) {
        if (run) run->placed.push_back(placement.target);
        return true;
    }
    PlacementFailure failure{placement.source, placement.target, error};
    if (run && IsHeldOpenError(error)) {
        // The caller holds the archive open, so it is refused like a file another program holds.
        if (!(IdentityOf(placement.target) == run->archive)) {
            run->held.push_back(placement);
            run->held.back().errorCode = error;
            return false;
        }
        failure.reason = ReplacesTheArchive;
    }
    if (run) run->failures.push_back(failure);
    ShowPlacementError(dialogs, failure);
    return false;
}

unsigned long Place(const HeldPlacement& placement, Flush flush = Flush::BeforeRename, const NewNamePaths* newIn = nullptr) {
    return placement.copy ? CopyIntoPlace(placement.source, placement.target, flush)
                          : MoveIntoPlace(placement.source, placement.target, flush, newIn);
}

bool StillNeeded(const PlacementRun& run, const std::string& source) {
    const auto named = [&](const auto& entry) { return entry.source == source; };
    return std::any_of(run.held.begin(), run.held.end(), named) ||
           std::any_of(run.failures.begin(), run.failures.end(), named);
}

std::vector<std::string> HeldTargets(const PlacementRun& run) {
    std::vector<std::string> targets;
    for (const HeldPlacement& placement : run.held) targets.push_back(placement.target);
    return targets;
}

}  // namespace

void TovekMoveFile(const std::string& section, const ManifestReader& manifest, Dialogs& dialogs, PlacementRun* run) {
    try {
        std::vector<std::string> keys;
        const bool is99b = run && run->layout ? run->layout->is99b : IsVersion99b(dialogs);
        const bool is2000a = run && run->layout ? run->layout->is2000a : IsVersion2000a(dialogs);
        keys = manifest.Keys(section);

        const bool copyToAll = IsNewDatabaseSection(section) && is99b;
        const std::vector<std::string> folders =
            copyToAll ? std::vector<std::string>(DatabaseFolders.begin(), DatabaseFolders.end())
                      : std::vector<std::string>{MoveTargetFolder(section, is99b, is2000a)};
        // A run makes only the folders its files go into: a folder made for nothing would
        // stay behind empty.
        if (!run)
            for (const std::string& folder : folders) MakeDirectory(MessengerFolder(folder));

        const std::string sourceFolder = run ? run->sourceFolder : WithoutTrailingDelimiter(TempDirectory);
        if (!run) SetCurrentDirectoryA(sourceFolder.c_str());
        for (const std::string& key : keys) {
            const std::string name = manifest.Value(section, key, MissingValue);
            // A value is a member's bare name and nothing more: a hand-edited manifest must
            // not reach files outside the extraction folder or folders outside the messenger's.
            if (!IsSafeMemberName(name)) {
                if (run && name != MissingValue) run->notInBackup.push_back({section, name});
                continue;
            }
            if (run) {
                // What this restore did not expand is not looked for on the disk.
                const auto expanded = run->expanded.find(name);
                if (expanded == run->expanded.end()) {
                    if (name != MissingValue) run->notInBackup.push_back({section, name});
                    continue;
                }
                // A second entry of one name finds its file placed by the first.
                if (!run->named.insert(name).second) continue;
                for (const std::string& folder : folders) {
                    run->plannedFolders.insert(MessengerFolder(folder));
                    run->planned.push_back({{expanded->second, MessengerFolder(folder) + "\\" + name, copyToAll}, section});
                }
                continue;
            }
            const std::string source = sourceFolder + "\\" + name;
            if (!FileExists(source)) continue;
            ApplyAttributeRule(source);
            if (copyToAll) {
                bool allPlaced = true;
                for (const std::string& folder : folders) {
                    const HeldPlacement copy{source, MessengerFolder(folder) + "\\" + name, true};
                    if (!Settle(CopyIntoPlace(copy.source, copy.target), copy, run, dialogs)) allPlaced = false;
                }
                // The source is the only other copy of what did not reach its folder.
                if (allPlaced) RemoveFile(source);
            } else {
                const HeldPlacement move{source, MessengerFolder(folders[0]) + "\\" + name, false};
                Settle(Place(move), move, run, dialogs);
            }
        }
    } catch (...) {
        ReportUnexpectedError(dialogs, CaughtFailureText() + ": TovekMoveFile()");
    }
}

bool FlushPlaced(const PlacementRun& run) {
    bool flushed = true;
    for (const std::string& target : run.placed)
        if (FlushToDisk(target) != 0) flushed = false;
    return flushed;
}

bool SameBytes(const std::string& a, const std::string& b) {
    // Two names of one file (a kept name of a target not replaced yet) hold the same
    // bytes, and a file is not opened twice without sharing.
    if (IdentityOf(a) == IdentityOf(b)) return true;
    try {
        FileStream first(a, FileStream::Mode::OpenRead);
        FileStream second(b, FileStream::Mode::OpenRead);
        if (first.Size() != second.Size()) return false;
        std::vector<char> one(64 * 1024), other(64 * 1024);
        for (;;) {
            const std::size_t got = first.Read(one.data(), one.size());
            if (second.Read(other.data(), other.size()) != got || !std::equal(one.begin(), one.begin() + got, other.begin()))
                return false;
            if (got < one.size()) return true;
        }
    } catch (const Exception&) {
        // What cannot be read is not known to be the same.
        return false;
    }
}

namespace {

// What one listing of a folder told of a name in it.
struct ListedName {
    std::string spelling;
    std::uint64_t size;
    // A folder or a link: not a plain file whose size is its bytes'.
    bool plainFile;
};
struct FolderNames {
    std::map<std::string, ListedName, FileNameLess> names;
    // False when the folder holds names the code page cannot write, which could match
    // another name in some case: a name not listed is then looked up after all.
    bool complete = true;
};

FolderNames ListNames(const std::string& folder) {
    FolderNames listed;
    DirectoryEnumeration entries(JoinPath(folder, "*"), AnyFileAttributes);
    for (bool more = entries.HasEntry(); more; more = entries.Next()) {
        const DirectoryEntry& entry = entries.Entry();
        if (entry.name == "." || entry.name == "..") continue;
        if (!entry.nameFitsCodePage) listed.complete = false;
        else listed.names.emplace(entry.name, ListedName{entry.name, entry.size, !entry.IsDirectory() && !entry.IsReparsePoint()});
    }
    return listed;
}

TargetState StateOfExisting(const std::string& source, const std::string& target) {
    return SameBytes(source, target) ? TargetState::Unchanged : TargetState::Replaces;
}

}  // namespace

void ClassifyPlanned(PlacementRun& run) {
    std::map<std::string, FolderNames, FileNameLess> folders;
    for (PlannedPlacement& planned : run.planned) {
        std::string& target = planned.placement.target;
        const std::string folder = ExtractFileDir(target);
        auto listing = folders.find(folder);
        if (listing == folders.end()) listing = folders.emplace(folder, ListNames(folder)).first;
        const FolderNames& listed = listing->second;
        const auto there = listed.names.find(ExtractFileName(target));
        planned.listedNew = false;
        if (there == listed.names.end()) {
            planned.listedNew = listed.complete;
            planned.state = listed.complete || !FileExists(target) ? TargetState::New : StateOfExisting(planned.placement.source, target);
        } else if (there->second.plainFile) {
            // The name as the folder spells it: looked up as spelt, it needs no search.
            target = JoinPath(folder, there->second.spelling);
            const std::int64_t newSize = FileSize(planned.placement.source);
            planned.state = newSize >= 0 && static_cast<std::uint64_t>(newSize) != there->second.size
                                ? TargetState::Replaces
                                : StateOfExisting(planned.placement.source, target);
        } else {
            // A folder of that name fails the placement as before; a link is compared through.
            planned.state = FileExists(target) ? StateOfExisting(planned.placement.source, target) : TargetState::New;
        }
    }
}

bool ReplacesAny(const PlacementRun& run) {
    return std::any_of(run.planned.begin(), run.planned.end(),
                       [](const PlannedPlacement& planned) { return planned.state == TargetState::Replaces; });
}

void PlacePlanned(PlacementRun& run, Dialogs& dialogs) {
    for (const std::string& folder : run.plannedFolders)
        if (!DirectoryExists(folder) && MakeDirectory(folder)) run.madeFolders.push_back(folder);
    std::set<std::string, FileNameLess> sources;
    if (run.bar) {
        run.bar->BeginPhase(run.phase, "files");
        run.bar->SetMax(static_cast<int>(run.planned.size()));
    }
    // The folders whose new names are made as spelt, each asked for its form once.
    std::map<std::string, NewNamePaths, FileNameLess> newNames;
    const auto newNamesIn = [&newNames](const std::string& folder) -> const NewNamePaths* {
        auto paths = newNames.find(folder);
        if (paths == newNames.end()) paths = newNames.emplace(folder, NewNamePaths(folder)).first;
        return &paths->second;
    };
    for (std::size_t i = 0; i < run.planned.size(); ++i) {
        if (CancelRequested(run.cancel)) {
            run.cancelled = true;
            return;
        }
        if (run.bar) {
            run.bar->SetPosition(static_cast<int>(i + 1));
            run.bar->ShowFileCount(i + 1, run.planned.size());
        }
        const PlannedPlacement& planned = run.planned[i];
        if (planned.state == TargetState::Unchanged) {
            sources.insert(planned.placement.source);
            run.placed.push_back(planned.placement.target);
            continue;
        }
        const bool newName = planned.listedNew && !planned.placement.copy;
        const bool placed =
            Settle(Place(planned.placement, run.flush, newName ? newNamesIn(ExtractFileDir(planned.placement.target)) : nullptr),
                   planned.placement, &run, dialogs);
        // A source moved into place is gone, and not looked for again: under Wine looking
        // up a name that is not there reads its whole folder.
        if (!placed || planned.placement.copy) sources.insert(planned.placement.source);
    }
    if (!run.removeSourcesAfter) return;
    // A source still needed is the only copy of what did not reach its place.
    for (const std::string& source : sources) {
        if (!FileExists(source)) continue;
        if (StillNeeded(run, source)) run.keptCopySources.push_back(source);
        else RemoveFile(source);
    }
}

void RetryHeldPlacements(PlacementRun& run, Dialogs& dialogs) {
    std::vector<HeldPlacement> again;
    again.swap(run.held);
    for (const HeldPlacement& placement : again) Settle(Place(placement, run.flush), placement, &run, dialogs);

    std::vector<std::string> stillKept;
    for (const std::string& source : run.keptCopySources) {
        if (StillNeeded(run, source)) stillKept.push_back(source);
        else RemoveFile(source);
    }
    run.keptCopySources.swap(stillKept);
}

void GiveUpHeldPlacements(PlacementRun& run) {
    for (const HeldPlacement& placement : run.held)
        run.failures.push_back({placement.source, placement.target, placement.errorCode});
    run.held.clear();
}

bool SettleHeldFiles(PlacementRun& run, Dialogs& dialogs, HeldFilesPolicy& heldFiles, const std::string& failedTo) {
    while (!run.held.empty()) {
        switch (heldFiles.Decide(HeldTargets(run), failedTo)) {
        case DialogAnswer::Abort: return false;
        case DialogAnswer::Retry: RetryHeldPlacements(run, dialogs); break;
        default: GiveUpHeldPlacements(run); break;
        }
    }
    return true;
}

