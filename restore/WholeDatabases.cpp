#include "restore/WholeDatabases.h"

#include "messenger/Globals.h"
#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"
#include "restore/FilePlacement.h"
#include "restore/ReplacedFiles.h"

#include <algorithm>
#include <map>

namespace {

bool InDatabaseFolder(const std::string& target) {
    const std::string folder = ExtractFileName(ExtractFileDir(target));
    return std::any_of(DatabaseFolders.begin(), DatabaseFolders.end(),
                       [&](const std::string& name) { return SameFileName(name, folder); });
}

// The folder and the name before its extension: what the files of one database share.
std::string DatabaseOf(const std::string& target) {
    const std::string name = ExtractFileName(target);
    const std::size_t dot = name.rfind('.');
    return ExtractFileDir(target) + "\\" + (dot == std::string::npos ? name : name.substr(0, dot));
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& entry) { return SameFileName(entry, item); });
}

}  // namespace

std::vector<BrokenDatabase> PutBackBrokenDatabases(PlacementRun& run, const std::string& keptFolder) {
    std::map<std::string, std::vector<const PlannedPlacement*>, FileNameLess> databases;
    for (const PlannedPlacement& planned : run.planned)
        if (InDatabaseFolder(planned.placement.target) && planned.state != TargetState::Unchanged)
            databases[DatabaseOf(planned.placement.target)].push_back(&planned);

    std::vector<std::string> failed;
    for (const PlacementFailure& failure : run.failures) failed.push_back(failure.target);
    std::vector<BrokenDatabase> broken;
    for (const auto& [database, files] : databases) {
        BrokenDatabase damage;
        for (const PlannedPlacement* planned : files)
            if (Contains(failed, planned->placement.target)) damage.notPlaced.push_back(planned->placement.target);
        if (damage.notPlaced.empty() || damage.notPlaced.size() == files.size()) continue;
        for (const PlannedPlacement* planned : files) {
            const std::string& target = planned->placement.target;
            if (Contains(damage.notPlaced, target)) continue;
            bool restored = false;
            if (planned->state == TargetState::New) {
                restored = RemoveFile(target);
            } else if (!keptFolder.empty()) {
                restored = CopyIntoPlace(keptFolder + "\\" + BelowInstallation(target, ICQDirectory), target) == 0;
            }
            (restored ? damage.putBack : damage.leftNew).push_back(target);
            if (restored) run.placed.erase(std::remove(run.placed.begin(), run.placed.end(), target), run.placed.end());
        }
        broken.push_back(std::move(damage));
    }
    return broken;
}
