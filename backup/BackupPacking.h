#pragma once

#include "archive/Packer.h"
#include "backup/LeftOut.h"
#include "platform/Dialogs.h"

#include <functional>
#include <string>
#include <vector>

class ProgressBar;

// Asked once about the files another program holds open; answers Abort, Retry or Ignore.
using HeldFilesQuestion = std::function<DialogAnswer(const std::vector<std::string>& heldFiles)>;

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
// path. Files another program holds open are asked about first: Retry tries just those
// again, Ignore leaves them out, Abort ends with nothing written. The archive is written
// as a new, uniquely named file beside the output, and takes the output's name (an
// existing file of that name replaced in the same step) only when it carries the
// manifest and every member has been read back with its Adler-32 checked; on any
// failure the new file is removed and whatever was at the output path stays as it was.
// Files left out go to leftOut.
BackupArchiveResult PackBackupSet(std::vector<std::string> list, const std::string& output, ProgressBar& bar, Dialogs& dialogs,
                          std::vector<LeftOutOfBackup>& leftOut, const HeldFilesQuestion& askAboutHeldFiles);
