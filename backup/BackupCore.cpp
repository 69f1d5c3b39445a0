#include "backup/BackupCore.h"

#include "backup/BackupPacking.h"
#include "messenger/HeldFiles.h"
#include "platform/CaughtFailure.h"
#include "platform/FileNames.h"
#include "platform/PrivateFolder.h"
#include "platform/SystemErrors.h"
#include "platform/WriterLock.h"

#include <optional>
#include <set>

namespace {

// The files of the set carried under a name other than their bare name.
std::vector<BackupSetEntry> Renamed(const std::vector<BackupSetEntry>& entries, const std::vector<LeftOutFile>& leftOut) {
    std::set<std::string> notCarried;
    for (const LeftOutFile& file : leftOut) notCarried.insert(file.path);
    std::vector<BackupSetEntry> renamed;
    for (const BackupSetEntry& entry : entries)
        if (entry.name != ExtractFileName(entry.path) && !notCarried.count(entry.path)) renamed.push_back(entry);
    return renamed;
}

// Packs the collected backup set into the job's output and tells the outcome how it went.
void PackCollected(const BackupJob& job, BackupTools& tools, const PrivateFolder& staging, BackupPacking& packing,
                   BackupOutcome& outcome) {
    if (tools.packingBegins) tools.packingBegins();
    packing.output = job.output;
    packing.outputLocked = true;
    // A backup that is not complete never takes the place of one that may be.
    if (FileExists(job.output) && !job.allowIncompleteReplacement) {
        const std::string beside = IncompleteBackupName(ExpandFileName(job.output));
        if (AnyFileMissing(outcome.leftOut)) {
            packing.output = beside;
            packing.outputLocked = false;
        } else {
            packing.incompleteOutput = beside;
        }
    }
    packing.cancel = &tools.cancel;
    packing.temporaryDirectory = job.temporaryRoot;
    packing.stagingParent = staging.Path();
    packing.onHeldFiles = [&](const std::vector<std::string>& held) { return tools.heldFiles.Decide(held, "read"); };
    BackupArchiveResult write = PackBackupSet(packing, tools.bar, outcome.leftOut);
    if (write.written && write.writtenTo != job.output) outcome.incompleteKeptBeside = write.writtenTo;
    outcome.succeeded = write.written && outcome.incompleteKeptBeside.empty();
    outcome.aborted = write.aborted;
    outcome.cancelled = write.cancelled;
    outcome.failure = write.failure;
    outcome.report = std::move(write.report);
    if (write.written) outcome.renamed = Renamed(packing.entries, outcome.leftOut);
    // No backup was written, so nothing was left out of one.
    if (outcome.cancelled) outcome.leftOut.clear();
}

}  // namespace

BackupOutcome RunBackup(const BackupJob& job, BackupTools& tools) {
    BackupOutcome outcome;
    outcome.started = true;
    outcome.output = job.output;
    outcome.installation = job.installation;
    // Outside the guarded block, so that a failure is caught before its clean-up.
    std::optional<PrivateFolder> staging;
    try {
        outcome.outputExisted = FileExists(job.output);
        // One writer of the archive, whatever the spelling of its name, from the start.
        const WriterLock lock(job.output, "writing " + ExpandFileName(job.output));
        if (lock.HeldByAnother()) {
            outcome.failure = OutputBusyText(lock.Holder());
            return outcome;
        }
        // The manifest and the members are staged in a folder of this backup's own: two
        // backups at once must not share one manifest file, and one root holds all the
        // temporary files of this one.
        staging.emplace(job.temporaryRoot, "BVS", PrivateFolder::Leftovers::Removed);
        BackupPacking packing;
        BuildBackupSet(job.installation, job.categories.chats, job.categories.contactLists, job.categories.bookmarks,
                       *staging / StagedManifestName, packing.list, outcome.leftOut, &packing.entries);
        // An archive of restore instructions alone would pass for a backup of nothing.
        outcome.nothingToBackUp = packing.entries.empty();
        if (!outcome.nothingToBackUp) PackCollected(job, tools, *staging, packing, outcome);
    } catch (...) {
        outcome.succeeded = false;
        outcome.unexpected = true;
        outcome.failure = CaughtFailureText();
    }
    {
        // The clean-up must not change the error code a report of the failure names.
        const LastSystemErrorKept lastError;
        staging.reset();
    }
    return outcome;
}
