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
#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/NewNamePaths.h"
#include "platform/OrderedWork.h"
#include "platform/ProgressBar.h"
#include "platform/SystemErrors.h"
#include "platform/UnexpectedError.h"
#include "platform/UniqueFiles.h"
#include "restore/FilePlacement.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include <windows.h>

// Flushes that wait on the disk together are committed together: one after another, each
// waits for a commit of its own, which costs a restore of thousands of files many seconds.
constexpr unsigned FlushThreads = 8;

bool IsNewDatabaseSection(const std::string& section) {
    return std::any_of(MessengerFolders.begin(), MessengerFolders.end(),
                       [&](const MessengerFolderPlaces& folder) { return folder.newDatabase && folder.name == section; });
}

std::string PlacementFailureReason(const PlacementFailure& failure) {
    return std::string("could not be ") + (failure.copy ? "copied" : "moved") + " into place: " + failure.reason;
}

std::string HeldOpenReason() { return SystemErrorText(ERROR_SHARING_VIOLATION); }

DatabaseLayout ProbedLayout(Dialogs& dialogs) {
    DatabaseLayout layout;
    layout.is99b = IsVersion99b(dialogs);
    layout.is2000a = IsVersion2000a(dialogs);
    return layout;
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

// The folders a section's files go into, below the installation.
std::vector<std::string> SectionFolders(const std::string& section, const std::string& installation,
                                        const DatabaseLayout& layout) {
    std::vector<std::string> folders;
    if (IsNewDatabaseSection(section) && layout.is99b)
        for (const std::string& folder : DatabaseFolders) folders.push_back(installation + "\\" + folder);
    else
        folders.push_back(installation + "\\" + MoveTargetFolder(section, layout.is99b, layout.is2000a));
    return folders;
}

// The system's words for a failure, or the whole message where the system said nothing.
std::string WordsOf(const FileError& error) { return error.SystemText().empty() ? error.Message() : error.SystemText(); }

void Place(const HeldPlacement& placement, Flush flush = Flush::BeforeRename, const NewNamePaths* newIn = nullptr) {
    if (placement.copy) CopyIntoPlace(placement.source, placement.target, flush);
    else MoveIntoPlace(placement.source, placement.target, flush, newIn);
}

// Carries out one copy or move of a run: true when the file is in place. A file held
// open is collected for one question later; other failures are recorded.
bool PlaceInRun(PlacementRun& run, const HeldPlacement& placement, const NewNamePaths* newIn = nullptr) {
    try {
        Place(placement, run.flush, newIn);
        run.placed.push_back(placement.target);
        return true;
    } catch (const FileError& error) {
        std::string reason = WordsOf(error);
        if (error.Fault() == FileFault::HeldOpen) {
            // The caller holds the archive open, so it is refused like a file another program holds.
            if (!(IdentityOf(placement.target) == run.archive)) {
                run.held.push_back(placement);
                run.held.back().reason = reason;
                return false;
            }
            reason = ReplacesTheArchive;
        }
        run.failures.push_back({placement.source, placement.target, placement.copy, reason});
        return false;
    }
}

// One copy or move outside a run: the failure, if any, is added to those of the section.
bool PlaceNow(const HeldPlacement& placement, std::vector<PlacementFailure>& failures) {
    try {
        Place(placement);
        return true;
    } catch (const FileError& error) {
        failures.push_back({placement.source, placement.target, placement.copy, WordsOf(error)});
        return false;
    }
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

void TovekMoveFile(const std::string& section, const ManifestReader& manifest, PlacementRun& run) {
    const bool copyToAll = IsNewDatabaseSection(section) && run.layout.is99b;
    const std::vector<std::string> folders = SectionFolders(section, run.installation, run.layout);
    for (const std::string& key : manifest.Keys(section)) {
        const std::string name = manifest.Value(section, key, MissingValue);
        // A value is a member's bare name and nothing more: a hand-edited manifest must
        // not reach files outside the extraction folder or folders outside the messenger's.
        // What this restore did not expand is not looked for on the disk.
        const auto expanded = IsSafeMemberName(name) ? run.expanded.find(name) : run.expanded.end();
        if (expanded == run.expanded.end()) {
            if (name != MissingValue) run.notInBackup.push_back({section, name});
            continue;
        }
        // A second entry of one name finds its file placed by the first.
        if (!run.named.insert(name).second) continue;
        for (const std::string& folder : folders) {
            run.plannedFolders.insert(folder);
            run.planned.push_back({{expanded->second, folder + "\\" + name, copyToAll}, section});
        }
    }
}

void PlaceSectionNow(const std::string& section, const ManifestReader& manifest, const std::string& installation,
                     const std::string& sourceFolder, Dialogs& dialogs) {
    std::vector<PlacementFailure> failures;
    try {
        const DatabaseLayout layout = ProbedLayout(dialogs);
        const std::vector<std::string> keys = manifest.Keys(section);
        const bool copyToAll = IsNewDatabaseSection(section) && layout.is99b;
        const std::vector<std::string> folders = SectionFolders(section, installation, layout);
        // A folder that cannot be made shows up as the failed placements into it.
        for (const std::string& folder : folders) MakeDirectory(folder);
        for (const std::string& key : keys) {
            const std::string name = manifest.Value(section, key, MissingValue);
            if (!IsSafeMemberName(name)) continue;
            const std::string source = sourceFolder + "\\" + name;
            if (!FileExists(source)) continue;
            ApplyAttributeRule(source);
            bool allPlaced = true;
            for (const std::string& folder : folders)
                if (!PlaceNow({source, folder + "\\" + name, copyToAll}, failures)) allPlaced = false;
            // The source is the only other copy of what did not reach its folder.
            if (copyToAll && allPlaced) RemoveFile(source);
        }
    } catch (...) {
        ReportUnexpectedError(dialogs, CaughtFailureText() + ": TovekMoveFile()");
    }
    for (const PlacementFailure& failure : failures)
        dialogs.MessageDlg("Unable to move file " + failure.source + " to " + failure.target + ".\n\n" + failure.reason,
                           DialogKind::Error, DialogButtons::Ok);
}

bool FlushPlaced(const PlacementRun& run) {
    std::vector<char> failed(run.placed.size(), 0);
    RunInOrder(
        run.placed.size(), FlushThreads,
        [&](std::size_t i) {
            try {
                FlushFile(run.placed[i], "Cannot flush " + run.placed[i]);
            } catch (const FileError&) {
                failed[i] = 1;
            }
        },
        [](std::size_t) {});
    return std::find(failed.begin(), failed.end(), 1) == failed.end();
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

void PlacePlanned(PlacementRun& run) {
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
            PlaceInRun(run, planned.placement, newName ? newNamesIn(ExtractFileDir(planned.placement.target)) : nullptr);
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

void RetryHeldPlacements(PlacementRun& run) {
    std::vector<HeldPlacement> again;
    again.swap(run.held);
    for (const HeldPlacement& placement : again) PlaceInRun(run, placement);

    std::vector<std::string> stillKept;
    for (const std::string& source : run.keptCopySources) {
        if (StillNeeded(run, source)) stillKept.push_back(source);
        else RemoveFile(source);
    }
    run.keptCopySources.swap(stillKept);
}

void GiveUpHeldPlacements(PlacementRun& run) {
    for (const HeldPlacement& placement : run.held)
        run.failures.push_back({placement.source, placement.target, placement.copy, placement.reason});
    run.held.clear();
}

bool SettleHeldFiles(PlacementRun& run, HeldFilesPolicy& heldFiles, const std::string& failedTo) {
    while (!run.held.empty()) {
        switch (heldFiles.Decide(HeldTargets(run), failedTo)) {
        case DialogAnswer::Abort: return false;
        case DialogAnswer::Retry: RetryHeldPlacements(run); break;
        default: GiveUpHeldPlacements(run); break;
        }
    }
    return true;
}

