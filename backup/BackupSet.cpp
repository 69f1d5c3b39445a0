#include "backup/BackupSet.h"

#include "archive/Packer.h"
#include "backup/Manifest.h"
#include "backup/ScanFolder.h"
#include "messenger/Globals.h"
#include "messenger/Installation.h"
#include "platform/CodePageNames.h"
#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The messenger folders of the chosen categories, in visiting order; each folder is also
// the name of its manifest section.
std::vector<std::string> ChosenFolders(bool chats, bool contactLists, bool bookmarks) {
    std::vector<std::string> folders;
    if (chats) folders.push_back(ChatsFolder);
    if (contactLists) folders.insert(folders.end(), ContactListFolders.begin(), ContactListFolders.end());
    if (bookmarks) folders.push_back(BookmarkFolder);
    return folders;
}

std::vector<BackupSetEntry> Collect(const std::vector<std::string>& folders, std::vector<LeftOutOfBackup>& leftOut) {
    std::vector<BackupSetEntry> collected;
    for (const std::string& folder : folders) {
        const std::string directory = ICQDirectory + "\\" + folder;
        if (!DirectoryExists(directory)) continue;
        std::vector<std::string> files;
        std::vector<std::string> links;
        std::vector<std::string> namesNotInCodePage;
        ScanFolder(directory, files, &links, &namesNotInCodePage);
        for (std::string& file : files) collected.push_back({std::move(file), folder});
        for (std::string& link : links) leftOut.push_back({std::move(link), LinkedFolderReason, true});
        for (std::string& name : namesNotInCodePage)
            leftOut.push_back({name, DescribeLeftOut({name, LeftOutReason::NameNotRepresentable, NotInSystemCodePage()})});
    }
    return collected;
}

bool NamedLikeManifest(const std::string& bareName) {
    return SameFileName(bareName, StagedManifestName) || SameFileName(bareName, ManifestMemberName);
}

bool IsDatabaseFolder(const std::string& folder) {
    return std::find(ContactListFolders.begin(), ContactListFolders.end(), folder) != ContactListFolders.end();
}

// Keeps what the packer's staging could carry: one file per bare name, the last one
// collected, and nothing that would pass for the manifest.
std::vector<BackupSetEntry> Carried(std::vector<BackupSetEntry> collected, std::vector<LeftOutOfBackup>& leftOut) {
    // Walked from the end, the first file met of each name is the one to keep.
    std::vector<std::optional<LeftOutOfBackup>> reasons(collected.size());
    std::map<std::string, std::string, FileNameLess> sectionOfName;
    for (std::size_t i = collected.size(); i-- > 0;) {
        const std::string name = ExtractFileName(collected[i].path);
        if (NamedLikeManifest(name)) {
            reasons[i] = LeftOutOfBackup{collected[i].path, ManifestLookAlikeReason};
            continue;
        }
        const auto [kept, first] = sectionOfName.emplace(name, collected[i].section);
        if (!first)
            reasons[i] = LeftOutOfBackup{collected[i].path, SameNameCollectedLaterReason,
                                         IsDatabaseFolder(collected[i].section) && IsDatabaseFolder(kept->second)};
    }
    std::vector<BackupSetEntry> carried;
    for (std::size_t i = 0; i < collected.size(); ++i) {
        if (reasons[i]) leftOut.push_back(std::move(*reasons[i]));
        else carried.push_back(std::move(collected[i]));
    }
    return carried;
}

}  // namespace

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
        manifest.WriteEntry(section, index++, ExtractFileName(file.path));
    }
    manifest.Flush();
}

void BuildBackupSet(bool chats, bool contactLists, bool bookmarks, const std::string& manifestPath,
                    std::vector<std::string>& list, std::vector<LeftOutOfBackup>& leftOut,
                    std::vector<BackupSetEntry>* entries) {
    std::vector<BackupSetEntry> carried = Carried(Collect(ChosenFolders(chats, contactLists, bookmarks), leftOut), leftOut);
    // The list grows only once its manifest is on disk.
    WriteBackupManifest(manifestPath, carried);
    for (const BackupSetEntry& file : carried) list.push_back(file.path);
    list.push_back(manifestPath);
    if (entries) *entries = std::move(carried);
}
