#pragma once

#include "platform/FileNameOrder.h"

#include <set>
#include <string>
#include <vector>

class Dialogs;
class ManifestReader;

// A file of the manifest that could not be copied or moved into place.
struct PlacementFailure {
    std::string source;
    std::string target;
    unsigned long errorCode;
};

// True for the sections of the new database layouts: "2000a", "Db99b" and "NewDB"
// (the first three entries of DatabaseFolders), compared exactly.
bool IsNewDatabaseSection(const std::string& section);

// Puts every file named in one manifest section from TempDirectory into its messenger
// folder below ICQDirectory: copied into all four database folders for a new-layout
// section on a 99b installation, moved into one folder otherwise. Each failed copy or
// move is shown at once; failures are also appended to the list when one is given.
// Nothing escapes: an unexpected failure is reported and ends the section.
// When the names of the members just expanded are given, a value naming any other file
// of the temporary directory is passed over like a name that names no file.
using MemberNames = std::set<std::string, FileNameLess>;
void TovekMoveFile(const std::string& section, const ManifestReader& manifest, Dialogs& dialogs,
                   std::vector<PlacementFailure>* failures = nullptr, const MemberNames* expanded = nullptr);
