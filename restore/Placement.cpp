#include "restore/Placement.h"

#include "archive/MemberName.h"
#include "backup/Manifest.h"
#include "messenger/Globals.h"
#include "messenger/VersionProbes.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/UnexpectedError.h"
#include "restore/FilePlacement.h"

#include <algorithm>
#include <new>

#include <windows.h>

bool IsNewDatabaseSection(const std::string& section) {
    return section == DatabaseFolders[0] || section == DatabaseFolders[1] || section == DatabaseFolders[2];
}

namespace {

const std::string MissingValue = "ERROR";

// The folder a section's files are moved into. Chats, UIN and Bookmark keep their own
// folders whatever the release: the backup takes them from there and the messenger
// looks for them there. The database sections follow the installed release.
std::string MoveTargetFolder(const std::string& section, bool is99b, bool is2000a) {
    const bool databaseSection =
        std::find(DatabaseFolders.begin(), DatabaseFolders.end(), section) != DatabaseFolders.end();
    if (!databaseSection) return section;
    if (is2000a) return DatabaseFolders[0];  // "2000a"
    if (is99b) return DatabaseFolders[1];    // "Db99b"
    return section;
}

std::string MessengerFolder(const std::string& folder) { return ICQDirectory + "\\" + folder; }

void EnsureFolder(const std::string& folder) {
    if (!DirectoryExists(folder)) CreateDirectoryA(folder.c_str(), nullptr);
}

void ShowPlacementError(Dialogs& dialogs, const std::string& source, const std::string& target, unsigned long code,
                        std::vector<PlacementFailure>* failures) {
    const std::string sourcePath = ExpandFileName(source);
    const std::string targetPath = ExpandFileName(target);
    if (failures) failures->push_back({sourcePath, targetPath, code});
    dialogs.MessageDlg("Unable to move file " + sourcePath + " to " + targetPath + ".\n\nError code: " + std::to_string(code),
                       DialogKind::Error, DialogButtons::Ok);
}

}  // namespace

void TovekMoveFile(const std::string& section, const ManifestReader& manifest, Dialogs& dialogs,
                   std::vector<PlacementFailure>* failures, const MemberNames* expanded) {
    try {
        std::vector<std::string> keys;
        const bool is99b = IsVersion99b(dialogs);
        const bool is2000a = IsVersion2000a(dialogs);
        keys = manifest.Keys(section);

        const bool copyToAll = IsNewDatabaseSection(section) && is99b;
        std::string moveTarget;
        if (copyToAll) {
            for (const std::string& folder : DatabaseFolders) EnsureFolder(MessengerFolder(folder));
        } else {
            moveTarget = MoveTargetFolder(section, is99b, is2000a);
            EnsureFolder(MessengerFolder(moveTarget));
        }

        for (const std::string& key : keys) {
            SetCurrentDirectoryA(TempDirectory.c_str());
            const std::string source = manifest.Value(section, key, MissingValue);
            // A value is a member's bare name and nothing more: a hand-edited manifest must
            // not reach files outside the extraction folder or folders outside the messenger's.
            if (!IsSafeMemberName(source) || !FileExists(source)) continue;
            if (expanded && !expanded->count(source)) continue;
            ApplyAttributeRule(source);
            if (copyToAll) {
                for (const std::string& folder : DatabaseFolders) {
                    const std::string target = MessengerFolder(folder) + "\\" + source;
                    if (const unsigned long error = CopyIntoPlace(source, target))
                        ShowPlacementError(dialogs, source, target, error, failures);
                }
                DeleteFileA(source.c_str());
            } else {
                const std::string target = MessengerFolder(moveTarget) + "\\" + source;
                if (const unsigned long error = MoveIntoPlace(source, target))
                    ShowPlacementError(dialogs, source, target, error, failures);
            }
        }
    } catch (const Exception& error) {
        ReportUnexpectedError(dialogs, error.Message() + ": TovekMoveFile()");
    } catch (const std::bad_alloc&) {
        ReportUnexpectedError(dialogs, "Out of memory: TovekMoveFile()");
    }
}
