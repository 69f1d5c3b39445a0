/*
 * Takes back a stopped placement run. Carried picks the planned placements that changed a target
 * the run wrote, and PlacedAnyChange asks whether there are any. TakeBackPlacement either hands
 * the work to the kept folder's undo or removes what the run made new, then removes the folders
 * the run made.
 */
#include "restore/CancelledRestore.h"

#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"
#include "restore/UndoRestore.h"

#include <set>

namespace {

// The planned placements whose target the run wrote.
std::vector<PlannedPlacement> Carried(const PlacementRun& run) {
    // Targets of Unchanged placements are in run.placed too, but they changed nothing, so the
    // state test drops them.
    const std::set<std::string, FileNameLess> placed(run.placed.begin(), run.placed.end());
    std::vector<PlannedPlacement> carried;
    for (const PlannedPlacement& planned : run.planned)
        if (planned.state != TargetState::Unchanged && placed.count(planned.placement.target)) carried.push_back(planned);
    return carried;
}

}  // namespace

bool PlacedAnyChange(const PlacementRun& run) { return !Carried(run).empty(); }

std::vector<std::string> TakeBackPlacement(const PlacementRun& run, const std::string& keptFolder, ProgressBar& bar,
                                           HeldFilesPolicy& heldFiles) {
    std::vector<std::string> notPutBack;
    const UndoOutcome undone = keptFolder.empty() ? UndoOutcome() : PutBackReplacedFiles(keptFolder, bar, heldFiles);
    // Only a journal that was read gives the undo's own list; with no kept folder or no readable
    // journal, the run's own record decides.
    if (undone.journalRead) {
        for (const PlacementFailure& failure : undone.notPutBack) notPutBack.push_back(failure.target);
    } else {
        for (const PlannedPlacement& planned : Carried(run)) {
            const std::string& target = planned.placement.target;
            // A replaced target has no copy to come back from, so it is always reported; a new one
            // is reported only when it cannot be removed.
            if (planned.state == TargetState::Replaces || !RemoveFile(target)) notPutBack.push_back(target);
        }
    }
    // Tried in the reverse of the order the run made them.
    for (auto folder = run.madeFolders.rbegin(); folder != run.madeFolders.rend(); ++folder) RemoveEmptyDirectory(*folder);
    return notPutBack;
}
