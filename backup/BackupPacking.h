#pragma once

#include "archive/Packer.h"
#include "backup/LeftOut.h"

#include <string>
#include <vector>

class Dialogs;
class ProgressBar;

// How writing one backup archive ended.
struct BackupArchiveResult {
    // The file at the output path is the new archive, read back and found sound.
    bool written = false;
    // The user chose Abort about files held open: nothing was written.
    bool aborted = false;
    // Why no archive was written, in words for the user.
    std::string failure;
    PackReport report;
};

// Packs a backup set (its manifest last, as BuildBackupSet leaves it) into the output
// path. The packer writes the archive beside the output and moves it over the output
// name (an existing file of that name replaced in the same step) only when every member
// has been read back and the manifest is among them; on any failure whatever was at
// the output path stays as it was. Files another program holds open are handed to
// onHeldFiles once, before the archive is written. Files left out go to leftOut.
BackupArchiveResult PackBackupSet(const std::vector<std::string>& list, const std::string& output, ProgressBar& bar,
                                  Dialogs& dialogs, std::vector<LeftOutOfBackup>& leftOut,
                                  const decltype(PackOptions::onHeldFiles)& onHeldFiles);
