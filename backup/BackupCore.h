#pragma once

#include "archive/Packer.h"
#include "backup/BackupSet.h"
#include "backup/BackupLeftOut.h"

#include <functional>
#include <string>
#include <vector>

class CancelRequest;
class HeldFilesPolicy;
class ProgressBar;

// The categories of user data a backup carries.
struct BackupCategories {
    bool chats = false;
    bool contactLists = false;
    bool bookmarks = false;

    bool Any() const { return chats || contactLists || bookmarks; }
};

// One backup to make: what, from where, to where.
struct BackupJob {
    // The messenger's installation folder, without a trailing backslash.
    std::string installation;
    BackupCategories categories;
    // The output name exactly as the user gave it. Whether an existing file of that name
    // may be replaced is settled before the backup starts.
    std::string output;
    // True when a backup that left files out may replace an existing file all the same.
    bool allowIncompleteReplacement = false;
    // The system's directory for temporary files, ending with a backslash: the backup
    // stages in a folder of its own inside it.
    std::string temporaryRoot;
};

// What a backup works with besides its job, given by the window or by kiv.
struct BackupTools {
    ProgressBar& bar;
    // Asked at each file from the collection on: a request stops the backup.
    CancelRequest& cancel;
    // Settles the files another program holds open, once, before the archive is written.
    HeldFilesPolicy& heldFiles;
    // Called once the backup set is collected, as the archive is about to be written.
    std::function<void()> packingBegins;
};

// How one backup ended.
struct BackupOutcome {
    bool started = false;   // the checks passed and a backup was attempted
    bool succeeded = false; // the archive was written to the output name, restore instructions included
    bool aborted = false;   // the user chose Abort about files held open
    bool cancelled = false; // the user stopped the backup
    // No file of the chosen categories was found: nothing was written.
    bool nothingToBackUp = false;
    // The installation backed up.
    std::string installation;
    // The backup stopped on a failure nobody expected; failure says what it was.
    bool unexpected = false;
    // The output name as given, and whether a file of that name was there when the
    // backup started (it is kept as it was unless a complete backup took its place).
    std::string output;
    bool outputExisted = false;
    std::vector<LeftOutFile> leftOut;
    // The files carried under a name of their own (another file of the backup has their
    // bare name), each with that name.
    std::vector<BackupSetEntry> renamed;
    // Where the new backup was written instead, because it is not complete and the
    // output name held a backup that may be; empty otherwise.
    std::string incompleteKeptBeside;
    // Why no archive was written, in words for the user; empty on success.
    std::string failure;
    PackReport report;
};

// Collects the backup set of the job's categories below its installation and packs it
// into the output name exactly as given. An existing file of that name is replaced only
// by a complete archive that carries its manifest and has been read back; a failure
// leaves it as it was. A backup that had to leave files out is written beside it instead,
// as "<name> (incomplete YYYY-MM-DD HH.MM.SS).kiv", unless the job allows the
// replacement. A backup that finds no file of its categories writes nothing
// (nothingToBackUp). The manifest and the members are staged in one folder of this backup's
// own inside the job's temporary root, which is gone when this returns. Files held open are handed
// to the tools' policy once, before the archive is written. A stopped backup writes
// nothing and carries nothing. Shows nothing and reads no global: every failure, of any
// kind, ends in the outcome, for TellBackupOutcome to tell once. The system's last error is left as the failure left
// it, for a report that names it.
BackupOutcome RunBackup(const BackupJob& job, BackupTools& tools);
