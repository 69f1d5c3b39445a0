/*
 * Walks a folder tree depth first, putting each entry into the file list, the linked-folder list
 * or the unrepresentable-name list, or descending into it when it is a real subfolder.
 */
#include "backup/ScanFolder.h"

#include "platform/DirectoryEnumeration.h"
#include "platform/ProcessMark.h"

void ScanFolder(const std::string& folder, std::vector<std::string>& list, std::vector<std::string>* linkedFolders,
                std::vector<std::string>* namesNotInCodePage) {
    DirectoryEnumeration entries(folder + "\\*.*", AnyFileAttributes);
    for (bool more = entries.HasEntry(); more; more = entries.Next()) {
        const DirectoryEntry& entry = entries.Entry();
        // This test comes first, so a skipped name drops its whole subtree and never reaches any
        // list.
        if (entry.name.empty() || entry.name[0] == '.' || IsPrivateName(entry.name)) continue;
        const std::string path = folder + "\\" + entry.name;
        // This is checked before the directory test, so an unrepresentable folder is reported and
        // not entered.
        if (!entry.nameFitsCodePage) {
            if (namesNotInCodePage) namesNotInCodePage->push_back(path);
        } else if (!entry.IsDirectory()) {
            list.push_back(path);
        } else if (entry.IsReparsePoint()) {
            if (linkedFolders) linkedFolders->push_back(path);
        } else {
            ScanFolder(path, list, linkedFolders, namesNotInCodePage);
        }
    }
}
