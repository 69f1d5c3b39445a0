#include "backup/BackupSet.h"

#include "archive/Packer.h"
#include "backup/Manifest.h"
#include "backup/ScanFolder.h"
#include "messenger/Globals.h"
#include "messenger/Installation.h"
#include "platform/CodePageNames.h"
#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"

#include <set>

namespace {

struct CollectedFile {
    std::string path;
    std::string section;
};

// The messenger folders of the chosen categories, in visiting order; each folder is also
// the name of its manifest section.
std::vector<std::string> ChosenFolders(bool chats, bool contactLists, bool bookmarks) {
    std::vector<std::string> folders;
    if (chats) folders.push_back(ChatsFolder);
    if (contactLists) folders.insert(folders.end(), ContactListFolders.begin(), ContactListFolders.end());
    if (bookmarks) folders.push_back(BookmarkFolder);
    return folders;
}

std::vector<CollectedFile> Collect(const std::vector<std::string>& folders, std::vector<LeftOutOfBackup>& leftOut) {
    std::vector<CollectedFile> collected;
    for (const std::string& folder : folders) {
        const std::string directory = ICQDirectory + "\\" + folder;
        if (!DirectoryExists(directory)) continue;
        std::vector<std::string> files;
        std::vector<std::string> links;
        std::vector<std::string> namesNotInCodePage;
        ScanFolder(directory, files, &links, &namesNotInCodePage);
        for (std::string& file : files) collected.push_back({std::move(file), folder});
        for (std::string& link : links) leftOut.push_back({std::move(link), LinkedFolderReason});
        for (std::string& name : namesNotInCodePage)
            leftOut.push_back({name, DescribeLeftOut({name, LeftOutReason::NameNotRepresentable, NotInSystemCodePage()})});
    }
    return collected;
}

bool NamedLikeManifest(const std::string& bareName) {
    return SameFileName(bareName, StagedManifestName) || SameFileName(bareName, ManifestMemberName);
}

// Keeps what the packer's staging could carry: one file per bare name, the last one
// collected, and nothing that would pass for the manifest.
std::vector<CollectedFile> Carried(std::vector<CollectedFile> collected, std::vector<LeftOutOfBackup>& leftOut) {
    // Walked from the end, the first file met of each name is the one to keep.
    std::vector<const std::string*> reasons(collected.size(), nullptr);
    std::set<std::string, FileNameLess> namesKept;
    for (std::size_t i = collected.size(); i-- > 0;) {
        const std::string name = ExtractFileName(collected[i].path);
        if (NamedLikeManifest(name)) reasons[i] = &ManifestLookAlikeReason;
        else if (!namesKept.insert(name).second) reasons[i] = &SameNameCollectedLaterReason;
    }
    std::vector<CollectedFile> carried;
    for (std::size_t i = 0; i < collected.size(); ++i) {
        if (reasons[i]) leftOut.push_back({collected[i].path, *reasons[i]});
        else carried.push_back(std::move(collected[i]));
    }
    return carried;
}

}  // namespace

void BuildBackupSet(bool chats, bool contactLists, bool bookmarks, const std::string& manifestPath,
                    std::vector<std::string>& list, std::vector<LeftOutOfBackup>& leftOut) {
    const std::vector<CollectedFile> carried =
        Carried(Collect(ChosenFolders(chats, contactLists, bookmarks), leftOut), leftOut);

    ManifestWriter manifest(manifestPath);
    manifest.WriteHeader();
    std::string section;
    std::size_t index = 0;
    for (const CollectedFile& file : carried) {
        if (file.section != section) {
            section = file.section;
            index = 0;
        }
        manifest.WriteEntry(section, index++, ExtractFileName(file.path));
    }
    // The list grows only once its manifest is on disk.
    manifest.Flush();
    for (const CollectedFile& file : carried) list.push_back(file.path);
    list.push_back(manifestPath);
}
