#pragma once

#include "archive/Packer.h"
#include "backup/BackupSet.h"
#include "backup/BackupLeftOut.h"

#include <string>
#include <vector>

class CancelRequest;
class ProgressBar;

// One backup archive to write: the backup set (its manifest last, as BuildBackupSet
// leaves it), where it goes, and where it goes instead when it is not complete.
struct BackupPacking {
    std::vector<std::string> list;
    // The files of the list (the manifest apart), their sections and the names they are
    // stored under, for naming their members and for rewriting the manifest when some of
    // them are left out.
    std::vector<BackupSetEntry> entries;
    std::string output;
    // The caller holds the writer lock of the output already.
    bool outputLocked = false;
    // Empty: an incomplete backup is written to the output all the same.
    std::string incompleteOutput;
    decltype(PackOptions::onHeldFiles) onHeldFiles;
    // Asked at each file: a request stops the backup with nothing written.
    CancelRequest* cancel = nullptr;
    // The system's directory for temporary files, as the caller took it.
    std::string temporaryDirectory;
    // The backup's own temporary folder, which its manifest is staged in: the members are
    // staged below it too.
    std::string stagingParent;
};

// How writing one backup archive ended.
struct BackupArchiveResult {
    // The archive was written, read back and found sound, at writtenTo.
    bool written = false;
    std::string writtenTo;
    // The user chose Abort about files held open: nothing was written.
    bool aborted = false;
    // The user stopped the backup: nothing was written.
    bool cancelled = false;
    // Why no archive was written, in words for the user.
    std::string failure;
    PackReport report;
};

// Packs a backup set into the output, each file under the name its entry gives. The
// packer writes the archive beside the output and moves it over the output name (an
// existing file of that name replaced in the same step) only when every member has been
// read back and the manifest is among them; on any
// failure whatever was at the output path stays as it was. Files another program holds
// open are handed to onHeldFiles once, before the archive is written. When files had to
// be left out the manifest is written anew to name only the files carried, and the
// archive goes to the incomplete output where there is one. Files left out go to leftOut.
BackupArchiveResult PackBackupSet(const BackupPacking& packing, ProgressBar& bar, std::vector<LeftOutFile>& leftOut);

// "<name> (incomplete YYYY-MM-DD HH.MM.SS).kiv" beside the output, its ".kiv" replaced;
// a name no file has yet.
std::string IncompleteBackupName(const std::string& output);
