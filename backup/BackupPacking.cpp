/*
 * Turns a backup set into one KIVPack call and the packer's report into a BackupArchiveResult.
 * PackBackupSet copies the caller's settings into PackOptions and gives each listed path its
 * stored member name. It installs two callbacks the packer calls while packing: one takes out
 * database files whose partner is missing, and one rewrites the staged manifest so it names only
 * what was carried. Afterwards it copies the packer's left-out files into the caller's list and
 * counts the archive as written only if the manifest went in with it. IncompleteBackupName picks
 * an unused name beside the output for a backup that is not complete.
 */
#include "backup/BackupPacking.h"

#include "messenger/Installation.h"
#include "platform/FileNames.h"
#include "platform/Timestamp.h"

#include <algorithm>
#include <map>
#include <set>

BackupArchiveResult PackBackupSet(const BackupPacking& packing, ProgressBar& bar, std::vector<LeftOutFile>& leftOut) {
    const std::vector<std::string>& list = packing.list;
    BackupArchiveResult result;
    PackOptions options;
    // An archive without its manifest restores nothing: it must never replace a backup.
    options.requiredMember = ManifestMemberName;
    options.onHeldFiles = packing.onHeldFiles;
    options.incompleteOutput = packing.incompleteOutput;
    options.cancel = packing.cancel;
    options.temporaryDirectory = packing.temporaryDirectory;
    options.stagingParent = packing.stagingParent;
    options.outputLocked = packing.outputLocked;
    // Each file goes under the name the backup set gave it.
    std::map<std::string, std::string> nameOfPath;
    // The list and options.memberNames are parallel, one name per path. The manifest has no entry,
    // so it gets an empty string here. If a path appeared in two entries, the later entry's name
    // would be used.
    for (const BackupSetEntry& entry : packing.entries) nameOfPath[entry.path] = entry.name;
    for (const std::string& path : list) {
        const auto named = nameOfPath.find(path);
        options.memberNames.push_back(named == nameOfPath.end() ? std::string() : named->second);
    }
    // A database is carried whole or not at all: a file whose partner is left out goes too.
    options.alsoLeaveOut = [&](const std::vector<std::string>& carried, const std::vector<LeftOutFile>& leftOutSoFar) {
        // Only files left out against design count as missing. A partner superseded on purpose
        // (DatabaseCollectedLater) does not take its file out with it.
        std::set<std::string> missing;
        for (const LeftOutFile& file : leftOutSoFar)
            if (!file.reason.byDesign) missing.insert(file.path);
        // Only files of database sections are checked, so a chat or bookmark is never dropped as a
        // partner. For example, if database file X is carried and its partner Y was held open, X
        // is returned with reason PartnerLeftOut and detail Y.
        std::set<std::string> databaseFiles;
        for (const BackupSetEntry& entry : packing.entries)
            if (IsDatabaseFolder(entry.section)) databaseFiles.insert(entry.path);
        std::vector<LeftOutFile> partners;
        for (const std::string& path : carried) {
            const std::string partner = DatabasePartnerOf(path);
            if (databaseFiles.count(path) && !partner.empty() && missing.count(partner))
                partners.emplace_back(path, LeftOutReason::PartnerLeftOut, partner);
        }
        return partners;
    };
    // An empty list, or one whose last file is not the staged manifest, packs without any manifest
    // handling.
    const bool hasManifest = !list.empty() && ExtractFileName(list.back()) == StagedManifestName;
    if (hasManifest) {
        // The manifest names only what the archive carries: a restore must not look for
        // files that are not there.
        options.beforeManifest = [&](const std::vector<std::string>& carried) {
            // If every entry was carried, the manifest BuildBackupSet wrote is already correct and
            // is left alone. Otherwise the file at list.back() is rewritten in place with only the
            // carried entries.
            const std::set<std::string> carriedPaths(carried.begin(), carried.end());
            std::vector<BackupSetEntry> named;
            for (const BackupSetEntry& entry : packing.entries)
                if (carriedPaths.count(entry.path)) named.push_back(entry);
            if (named.size() != packing.entries.size()) WriteBackupManifest(list.back(), named);
        };
    }
    KIVPack(&list, packing.output, &bar, &result.report, options);
    // The packer removes the manifest's source once it is staged; should staging have
    // failed it would stay behind.
    if (hasManifest) RemoveFile(list.back());

    // This starts true only when there is a manifest. It turns false if the manifest's own path
    // comes back among the files left out.
    bool manifestCarried = hasManifest;
    for (const LeftOutFile& file : result.report.leftOut) {
        leftOut.push_back(file);
        // The reason is swapped so that LeftOutWarning can tell the user to close ICQ.
        if (file.reason == LeftOutReason::HeldOpen) leftOut.back().reason = LeftOutReason::HeldOpenInInstallation;
        if (hasManifest && file.path == list.back()) manifestCarried = false;
    }
    result.aborted = result.report.aborted;
    result.cancelled = result.report.cancelled;
    // An archive the packer wrote counts as written here only if its restore instructions are
    // inside it.
    result.written = result.report.archiveWritten && manifestCarried;
    result.writtenTo = result.report.writtenTo;
    // Only one failure is given, in this order: Abort, then cancel, then a missing manifest, then
    // the packer's own failure text, which falls back to a generic phrase when empty.
    if (result.aborted)
        result.failure = "the backup was stopped while files were held open";
    else if (result.cancelled)
        result.failure = "the backup was cancelled";
    else if (!manifestCarried)
        result.failure = "its restore instructions (" + std::string(ManifestMemberName) +
                         ") could not be stored, and a backup without them cannot be restored";
    else if (!result.written)
        result.failure = result.report.failure.empty() ? "nothing could be packed" : result.report.failure;
    return result;
}

// The ".kiv" suffix is matched by SameFileName and only when the name is longer than it. So
// "Save.KIV" becomes "Save (incomplete <stamp>).kiv", while a name that is just ".kiv" is kept
// whole. If that name is already a file or a folder, " 2", " 3" and so on are added before the
// extension until one is free.
std::string IncompleteBackupName(const std::string& output) {
    std::string base = output;
    const std::string extension = ".kiv";
    if (base.size() > extension.size() && SameFileName(base.substr(base.size() - extension.size()), extension))
        base.resize(base.size() - extension.size());
    const std::string stamp = " (incomplete " + LocalTimestamp();
    std::string name = base + stamp + ").kiv";
    for (int copy = 2; FileExists(name) || DirectoryExists(name); ++copy)
        name = base + stamp + ") " + std::to_string(copy) + ".kiv";
    return name;
}
