#pragma once

#include "backup/BackupCore.h"

#include <string>

class Dialogs;

// Which check before a backup ended the command.
enum class BackupCheck { Passed, ReplaceDeclined, NoFilename, NoCategory };

// The checks before a backup, in this order, each telling the user through the dialogs:
// an existing output is offered for replacement first (only Yes goes on; even a name
// about to be refused as too short is offered), then a name shorter than four
// characters and a backup of no category are refused.
BackupCheck CheckBackupRequest(const std::string& output, const BackupCategories& categories, Dialogs& dialogs);

// Why a backup that found no file of its categories wrote nothing.
std::string NothingToBackUpText(const std::string& installation);

// Tells how a backup ended, in the messages the window shows and kiv prints: files left
// out are named in a warning before the success; the closing message of a written archive
// lists the files stored under a name of their own; a stopped backup, and one that found
// nothing to back up, says that nothing was written; an archive that could not be written is
// told as "Error!" with its cause and whether the old file was kept; an unexpected failure
// is reported as an unexpected error. The one place a backup's outcome is told.
void TellBackupOutcome(const BackupOutcome& outcome, Dialogs& dialogs);
