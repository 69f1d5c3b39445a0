#include "restore/UndoRestore.h"

#include "platform/FileNames.h"
#include "restore/ReplacedFiles.h"

UndoOutcome PutBackReplacedFiles(const std::string& folder, Dialogs& dialogs) {
    UndoOutcome outcome;
    RestoreJournal journal;
    if (!ReadJournal(folder, journal)) return outcome;
    outcome.journalRead = true;

    PlacementRun run;
    run.removeSourcesAfter = false;
    for (const std::string& relative : journal.replaced)
        run.planned.push_back({{folder + "\\" + relative, journal.installation + "\\" + relative, true}, std::string()});
    const std::string removed = folder + "\\" + RemovedByUndoFolder;
    for (const std::string& relative : journal.added) {
        const std::string target = journal.installation + "\\" + relative;
        if (!FileExists(target)) continue;
        const std::string away = removed + "\\" + relative;
        run.plannedFolders.insert(removed);
        run.plannedFolders.insert(ExtractFileDir(away));
        run.planned.push_back({{target, away, false}, std::string()});
    }
    ClassifyPlanned(run);
    PlacePlanned(run, dialogs);
    outcome.aborted = !SettleHeldFiles(run, dialogs, "put back");
    GiveUpHeldPlacements(run);
    outcome.putBack = run.placed;
    outcome.notPutBack = run.failures;
    if (outcome.Complete()) {
        journal.state = RestoreJournal::State::Undone;
        WriteJournal(folder, journal);
    }
    return outcome;
}
