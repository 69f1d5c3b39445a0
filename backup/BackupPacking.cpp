#include "backup/BackupPacking.h"

#include "archive/Packer.h"
#include "messenger/Globals.h"
#include "platform/FileNames.h"

bool PackBackupSet(const std::vector<std::string>& list, const std::string& output, ProgressBar& bar,
                   Dialogs& dialogs, std::vector<LeftOutOfBackup>& leftOut, PackReport& report) {
    KIVPack(&list, output, &bar, dialogs, &report);
    RemoveFile(TempDirectory + ManifestMemberName);
    // The packer deletes the manifest's source only once it is staged; should that have
    // failed it would stay behind in the temporary directory.
    const bool hasManifest = !list.empty() && ExtractFileName(list.back()) == StagedManifestName;
    if (hasManifest) RemoveFile(list.back());

    bool manifestCarried = hasManifest;
    for (const LeftOutFile& file : report.leftOut) {
        leftOut.push_back({file.path, DescribeLeftOut(file)});
        if (hasManifest && file.path == list.back()) manifestCarried = false;
    }
    return report.archiveWritten && manifestCarried;
}
