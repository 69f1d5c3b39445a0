/*
 * Lists the folders of kept files. The parents start from KeptFolderParents, given the last
 * restore's setting, and each folder argument is added in its full form. One tab-separated line is
 * printed per folder found, then their count.
 */
#include "cli/KeptFolderCommand.h"

#include "cli/Kiv.h"
#include "cli/KivContext.h"
#include "platform/FileNames.h"
#include "platform/UserSettings.h"
#include "restore/KeptFolderList.h"

#include <ostream>

int KivCleanKept(const std::vector<std::string>& args, KivContext& context) {
    std::vector<std::string> parents = KeptFolderParents({ReadUserSetting(LastRestoreKeptSetting)});
    for (const std::string& arg : args) {
        // "--kept" itself is skipped because it is what routes clean here. Any other "--" option
        // is refused, and a folder that does not exist stops the command before anything is
        // listed.
        if (arg == "--kept") continue;
        if (arg.rfind("--", 0) == 0) return UsageError(context, "unknown option " + arg);
        if (!DirectoryExists(arg)) {
            context.err << "kiv: no such folder " << arg << '\n';
            return KivUsage;
        }
        parents.push_back(ExpandFileName(arg));
    }
    const std::vector<KeptFolder> folders = ListKeptFolders(parents);
    for (const KeptFolder& folder : folders)
        context.out << folder.path << '\t' << folder.date << '\t' << folder.bytes << " bytes\t" << folder.state << '\n';
    context.out << folders.size() << " folder(s) of kept files; remove one you no longer need with Brimvel's Actions > "
                                     "Kept Files..., or by hand\n";
    return KivOk;
}
