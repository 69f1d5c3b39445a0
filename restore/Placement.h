#pragma once

#include "platform/FileIdentity.h"
#include "platform/FileNameOrder.h"

#include <map>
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
    // Why, where the error code does not tell it.
    std::string reason = std::string();
};

// A copy or move refused because another program (normally the running messenger) holds
// a file open; it can be tried again once that program has let go.
struct HeldPlacement {
    std::string source;
    std::string target;
    bool copy;
    unsigned long errorCode = 0;
};

// One entry of the manifest: the file name it gives, under its section.
struct ManifestEntry {
    std::string section;
    std::string name;
};

// The members a restore expanded, by name, each with the path of its file.
using ExpandedMembers = std::map<std::string, std::string, FileNameLess>;

// One restore's placement across its sections: where it takes the files from, and what
// became of them.
struct PlacementRun {
    // The folder the archive was expanded into, without a trailing separator.
    std::string sourceFolder;
    // The members just expanded and where they are: a value naming any other file is
    // passed over.
    ExpandedMembers expanded;
    std::vector<PlacementFailure> failures;
    // Collected without a message, for one question when every section has been placed.
    std::vector<HeldPlacement> held;
    // The targets written, in order.
    std::vector<std::string> placed;
    // Copy-to-all sources kept because a copy of them is still missing.
    std::vector<std::string> keptCopySources;
    // The archive being restored, which no placement may replace.
    FileIdentity archive;
    // The members the manifest named.
    std::set<std::string, FileNameLess> named;
    // Manifest entries that name no member just expanded.
    std::vector<ManifestEntry> notInBackup;
};

// True for the sections of the new database layouts: "2000a", "Db99b" and "NewDB"
// (the first three entries of DatabaseFolders), compared exactly.
bool IsNewDatabaseSection(const std::string& section);

// Puts every file named in one manifest section into its messenger folder below
// ICQDirectory: copied into all four database folders for a new-layout section on a 99b
// installation, moved into one folder otherwise. A copy-to-all source is removed once
// all four copies are in place, and kept otherwise. Without a run the files come from
// TempDirectory and every failure is shown at once; with one they come from its folder,
// only members it names are placed (the others' names are collected), and files held
// open by another program are collected in it instead of shown; the archive itself
// (held open by the caller) is never replaced. Nothing escapes: an unexpected failure is reported
// and ends the section.
void TovekMoveFile(const std::string& section, const ManifestReader& manifest, Dialogs& dialogs,
                   PlacementRun* run = nullptr);

// Tries the held placements again, each once: what is still held stays held, other
// failures are shown and recorded. A copy-to-all source whose last copy is now in place
// is removed.
void RetryHeldPlacements(PlacementRun& run, Dialogs& dialogs);
// The held placements are given up: recorded as failures, their sources kept.
void GiveUpHeldPlacements(PlacementRun& run);
