/*
 * Collects the files a backup carries and writes its restore manifest. ChosenFolders picks the
 * messenger folders of the chosen categories in BackupVisitOrder. Collect scans each folder below
 * the installation, recording every file with its section and subfolders; links and names the code
 * page cannot write go straight to leftOut. Carried drops files named like the manifest and
 * superseded database files, then gets the stored names from StoredNames. BuildBackupSet chains
 * these steps, writes the manifest, and fills the list with the carried paths and the manifest
 * last; WriteBackupManifest numbers the entries within each section.
 */
#include "backup/BackupSet.h"

#include "archive/MemberName.h"
#include "archive/Packer.h"
#include "backup/Manifest.h"
#include "backup/ScanFolder.h"
#include "backup/StoredNames.h"
#include "messenger/Globals.h"
#include "messenger/Installation.h"
#include "platform/CodePageNames.h"
#include "platform/FileNames.h"

#include <algorithm>
#include <optional>

namespace {

// The messenger folders of the chosen categories, in visiting order; each folder is also
// the name of its manifest section.
std::vector<std::string> ChosenFolders(bool chats, bool contactLists, bool bookmarks) {
    std::vector<std::string> folders;
    for (const std::string& folder : BackupVisitOrder)
        if (IsDatabaseFolder(folder) ? contactLists : folder == ChatsFolder ? chats : bookmarks) folders.push_back(folder);
    return folders;
}

// A file found below a messenger folder.
struct Collected {
    BackupSetEntry entry;
    // The folders between the messenger folder and the file; empty at its top.
    std::string subfolders;
};

std::vector<Collected> Collect(const std::string& installation, const std::vector<std::string>& folders,
                               std::vector<LeftOutFile>& leftOut) {
    std::vector<Collected> collected;
    for (const std::string& folder : folders) {
        const std::string directory = installation + "\\" + folder;
        // A folder that does not exist is skipped without adding anything to leftOut.
        if (!DirectoryExists(directory)) continue;
        std::vector<std::string> files;
        std::vector<std::string> links;
        std::vector<std::string> namesNotInCodePage;
        ScanFolder(directory, files, &links, &namesNotInCodePage);
        for (std::string& file : files) {
            // Removing the "directory\" prefix leaves the path relative to the messenger folder.
            // Its folder part is what StoredNames later receives.
            std::string subfolders = ExtractFileDir(file.substr(directory.size() + 1));
            // The section is the messenger folder. The stored name stays empty until Carried sets
            // it.
            collected.push_back({{std::move(file), folder, std::string()}, std::move(subfolders)});
        }
        for (std::string& link : links) leftOut.emplace_back(std::move(link), LeftOutReason::LinkedFolder);
        for (std::string& name : namesNotInCodePage)
            leftOut.emplace_back(std::move(name), LeftOutReason::NameNotRepresentable, NotInSystemCodePage());
    }
    return collected;
}

bool NamedLikeManifest(const std::string& bareName) {
    return SameFileName(bareName, StagedManifestName) || SameFileName(bareName, ManifestMemberName);
}

// Keeps what the archive can carry: one database file per bare name, the last one
// collected, and nothing that would pass for the manifest; then names each file.
std::vector<BackupSetEntry> Carried(std::vector<Collected> collected, std::vector<LeftOutFile>& leftOut) {
    // Each collected file gets at most one reason, kept by its index. Files are then taken or
    // dropped in collection order, so leftOut keeps that order too.
    std::vector<std::optional<LeftOutFile>> reasons(collected.size());
    // The database files (the messenger looks for them by name) by their bare names.
    std::vector<std::size_t> databases;
    std::vector<std::string> databaseNames;
    for (std::size_t i = 0; i < collected.size(); ++i) {
        const BackupSetEntry& file = collected[i].entry;
        const std::string name = ExtractFileName(file.path);
        // The manifest check comes first, so a look-alike inside a database folder never enters
        // the same-name contest.
        if (NamedLikeManifest(name)) {
            reasons[i].emplace(file.path, LeftOutReason::ManifestLookAlike);
        } else if (IsDatabaseFolder(file.section)) {
            databases.push_back(i);
            databaseNames.push_back(name);
        }
    }
    const std::vector<std::size_t> keepers = NameKeepers(databaseNames);
    for (std::size_t k = 0; k < databases.size(); ++k)
        if (keepers[k] != k) reasons[databases[k]].emplace(collected[databases[k]].entry.path, LeftOutReason::DatabaseCollectedLater);
    std::vector<BackupSetEntry> carried;
    std::vector<FileToName> naming;
    for (std::size_t i = 0; i < collected.size(); ++i) {
        if (reasons[i]) {
            leftOut.push_back(std::move(*reasons[i]));
            continue;
        }
        BackupSetEntry& file = collected[i].entry;
        // The last field is set only for chats and bookmarks, the files that may get a name of
        // their own. Database files keep their bare names.
        naming.push_back({ExtractFileName(file.path), file.section, collected[i].subfolders, !IsDatabaseFolder(file.section)});
        carried.push_back(std::move(file));
    }
    const std::vector<std::string> names = StoredNames(naming);
    // StoredNames returns one name per naming row. The rows were pushed alongside carried, so
    // index i matches in both.
    for (std::size_t i = 0; i < carried.size(); ++i) carried[i].name = names[i];
    return carried;
}

}  // namespace

// The index restarts at 0 each time the section changes. For example, sections A, A, B give A0,
// A1, B0. A section that appears again after a different one would restart from 0, so a section's
// files must be kept together.
void WriteBackupManifest(const std::string& manifestPath, const std::vector<BackupSetEntry>& files) {
    ManifestWriter manifest(manifestPath);
    manifest.WriteHeader();
    std::string section;
    std::size_t index = 0;
    for (const BackupSetEntry& file : files) {
        if (file.section != section) {
            section = file.section;
            index = 0;
        }
        manifest.WriteEntry(section, index++, file.name);
    }
    manifest.Flush();
}

void BuildBackupSet(const std::string& installation, bool chats, bool contactLists, bool bookmarks,
                    const std::string& manifestPath, std::vector<std::string>& list, std::vector<LeftOutFile>& leftOut,
                    std::vector<BackupSetEntry>* entries) {
    // Collect adds links and unrepresentable names to leftOut before Carried adds look-alikes and
    // superseded databases.
    std::vector<BackupSetEntry> carried =
        Carried(Collect(installation, ChosenFolders(chats, contactLists, bookmarks), leftOut), leftOut);
    // The list grows only once its manifest is on disk.
    WriteBackupManifest(manifestPath, carried);
    for (const BackupSetEntry& file : carried) list.push_back(file.path);
    // The manifest goes last because PackBackupSet looks for it at list.back().
    list.push_back(manifestPath);
    if (entries) *entries = std::move(carried);
}

void BuildBackupSet(bool chats, bool contactLists, bool bookmarks, const std::string& manifestPath,
                    std::vector<std::string>& list, std::vector<LeftOutFile>& leftOut,
                    std::vector<BackupSetEntry>* entries) {
    // Reads the global ICQDirectory; the other overload takes the folder as an argument.
    BuildBackupSet(ICQDirectory, chats, contactLists, bookmarks, manifestPath, list, leftOut, entries);
}
