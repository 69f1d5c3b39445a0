#include "backup/BackupPacking.h"

#include "platform/FileNames.h"

BackupArchiveResult PackBackupSet(const std::vector<std::string>& list, const std::string& output, ProgressBar& bar,
                                  Dialogs& dialogs, std::vector<LeftOutOfBackup>& leftOut,
                                  const decltype(PackOptions::onHeldFiles)& onHeldFiles) {
    BackupArchiveResult result;
    PackOptions options;
    // An archive without its manifest restores nothing: it must never replace a backup.
    options.requiredMember = ManifestMemberName;
    options.onHeldFiles = onHeldFiles;
    KIVPack(&list, output, &bar, dialogs, &result.report, options);
    const bool hasManifest = !list.empty() && ExtractFileName(list.back()) == StagedManifestName;
    // The packer removes the manifest's source once it is staged; should staging have
    // failed it would stay behind.
    if (hasManifest) RemoveFile(list.back());

    bool manifestCarried = hasManifest;
    for (const LeftOutFile& file : result.report.leftOut) {
        leftOut.push_back({file.path, DescribeLeftOut(file)});
        if (hasManifest && file.path == list.back()) manifestCarried = false;
    }
    result.aborted = result.report.aborted;
    result.written = result.report.archiveWritten && manifestCarried;
    if (result.aborted)
        result.failure = "the backup was stopped while files were held open";
    else if (!manifestCarried)
        result.failure = "its restore instructions (" + std::string(ManifestMemberName) +
                         ") could not be stored, and a backup without them cannot be restored";
    else if (!result.written)
        result.failure = result.report.failure.empty() ? "nothing could be packed" : result.report.failure;
    return result;
}
