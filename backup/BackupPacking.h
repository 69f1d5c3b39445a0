#pragma once

#include "backup/LeftOut.h"

#include <string>
#include <vector>

class Dialogs;
class ProgressBar;
struct PackReport;

// Packs a backup set (its manifest last, as BuildBackupSet leaves it) into the output
// path as given, then removes the staged manifest from the temporary directory. Files
// the packer could not carry are added to leftOut. True only when the archive was
// written completely and holds the restore manifest; report tells the details.
bool PackBackupSet(const std::vector<std::string>& list, const std::string& output, ProgressBar& bar,
                   Dialogs& dialogs, std::vector<LeftOutOfBackup>& leftOut, PackReport& report);
