/*
 * Keeps a restore from leaving a database with only some of its files replaced. Targets inside a
 * database folder are grouped by their folder and name without extension. PutBackBrokenDatabases
 * runs after placing and reverts the placed files of any group where another file failed.
 * LeaveOutHalfDatabases runs on the plan and drops every target whose partner is not planned, then
 * drops planned folders that no remaining target lies directly in.
 */
#include "restore/WholeDatabases.h"

#include "messenger/Globals.h"
#include "messenger/Installation.h"
#include "platform/FileError.h"
#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"
#include "restore/FilePlacement.h"
#include "restore/ReplacedFiles.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace {

// Only the name of the target's parent folder is compared against DatabaseFolders, by
// SameFileName.
bool InDatabaseFolder(const std::string& target) {
    const std::string folder = ExtractFileName(ExtractFileDir(target));
    return std::any_of(DatabaseFolders.begin(), DatabaseFolders.end(),
                       [&](const std::string& name) { return SameFileName(name, folder); });
}

// The folder and the name before its extension: what the files of one database share.
std::string DatabaseOf(const std::string& target) {
    const std::string name = ExtractFileName(target);
    const std::size_t dot = name.rfind('.');
    // rfind cuts at the last dot, so "C:\\I\\Db\\a.b.dat" gives "C:\\I\\Db\\a.b", and a name
    // without a dot is kept whole.
    return ExtractFileDir(target) + "\\" + (dot == std::string::npos ? name : name.substr(0, dot));
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& entry) { return SameFileName(entry, item); });
}

}  // namespace

std::vector<BrokenDatabase> PutBackBrokenDatabases(PlacementRun& run, const std::string& keptFolder) {
    // Each database's files: the placements that changed something, and the targets that
    // failed (some never reached the plan's placing, given up while they were held open).
    struct Files {
        std::vector<const PlannedPlacement*> placed;
        std::vector<std::string> failed;
    };
    // Keys are ordered by FileNameLess, so names that it considers equal fall into one group.
    std::map<std::string, Files, FileNameLess> databases;
    std::vector<std::string> failed;
    for (const PlacementFailure& failure : run.failures) {
        failed.push_back(failure.target);
        if (InDatabaseFolder(failure.target)) databases[DatabaseOf(failure.target)].failed.push_back(failure.target);
    }
    // Unchanged placements touched nothing, and a target that also failed counts only as a
    // failure.
    for (const PlannedPlacement& planned : run.planned)
        if (InDatabaseFolder(planned.placement.target) && planned.state != TargetState::Unchanged &&
            !Contains(failed, planned.placement.target))
            databases[DatabaseOf(planned.placement.target)].placed.push_back(&planned);

    std::vector<BrokenDatabase> broken;
    for (const auto& [database, files] : databases) {
        // A database is broken only when at least one of its files failed and at least one was
        // changed; an all-failed or all-placed database is whole.
        if (files.failed.empty() || files.placed.empty()) continue;
        BrokenDatabase damage;
        damage.notPlaced = files.failed;
        for (const PlannedPlacement* planned : files.placed) {
            const std::string& target = planned->placement.target;
            bool restored = false;
            if (planned->state == TargetState::New) {
                restored = RemoveFile(target);
            } else if (!keptFolder.empty()) {
                // Only a FileError is absorbed and leaves the file in leftNew; any other exception
                // reaches the caller.
                try {
                    CopyIntoPlace(keptFolder + "\\" + BelowInstallation(target, run.installation), target);
                    restored = true;
                } catch (const FileError&) {
                }
            }
            (restored ? damage.putBack : damage.leftNew).push_back(target);
            // Once reverted, the target must not be reported as placed; std::remove matches the
            // exact string.
            if (restored) run.placed.erase(std::remove(run.placed.begin(), run.placed.end(), target), run.placed.end());
        }
        broken.push_back(std::move(damage));
    }
    return broken;
}

std::vector<HalfDatabase> LeaveOutHalfDatabases(PlacementRun& run) {
    std::set<std::string, FileNameLess> targets;
    for (const PlannedPlacement& planned : run.planned) targets.insert(planned.placement.target);
    std::vector<HalfDatabase> halves;
    std::set<std::string, FileNameLess> sourcesLeftOut;
    for (auto it = run.planned.begin(); it != run.planned.end();) {
        const std::string& target = it->placement.target;
        const std::string partner = DatabasePartnerOf(target);
        // Kept in the plan when the target has no partner, lies outside a database folder, or its
        // partner is planned too.
        if (partner.empty() || !InDatabaseFolder(target) || targets.count(partner)) {
            ++it;
            continue;
        }
        // A file copied into several folders is named once.
        if (sourcesLeftOut.insert(it->placement.source).second)
            halves.push_back({it->section + ": " + ExtractFileName(target), ExtractFileName(partner)});
        it = run.planned.erase(it);
    }
    for (auto folder = run.plannedFolders.begin(); folder != run.plannedFolders.end();) {
        const bool used = std::any_of(run.planned.begin(), run.planned.end(), [&](const PlannedPlacement& planned) {
            return SameFileName(ExtractFileDir(planned.placement.target), *folder);
        });
        // erase returns the next iterator, so the loop advances on both paths.
        folder = used ? std::next(folder) : run.plannedFolders.erase(folder);
    }
    return halves;
}
