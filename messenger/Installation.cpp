/*
 * Reads the messenger's install path from the registry and recognises its program file, database
 * file pairs and database folders, all by the names and folder table of the header.
 */
#include "messenger/Installation.h"

#include "platform/FileNames.h"
#include "platform/Registry.h"

#include <algorithm>

bool ReadMessengerPath(std::string& path) {
    Registry registry;
    // path is left untouched when the key cannot be opened; once it is open, the stored value is
    // copied in whatever it holds.
    if (!registry.OpenKeyReadOnly(MessengerKeyPath)) return false;
    path = registry.ReadString(ICQPathValue);
    return true;
}

bool HoldsMessengerProgram(const std::string& directory) {
    std::string base = directory;
    // Without this, a drive root such as "C:\" would be joined as "C:\\ICQ.exe".
    if (!base.empty() && base.back() == '\\') base.pop_back();
    return FileExists(base + "\\" + MessengerProgram);
}

std::string DatabasePartnerOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    // A dot followed by a backslash belongs to a folder name, not an extension. For example,
    // "a.b\Main" has no partner, while "x\Main.dat" gives "x\Main.idx".
    if (dot == std::string::npos || path.find('\\', dot) != std::string::npos) return std::string();
    const std::string extension = path.substr(dot);
    if (SameFileName(extension, ".dat")) return path.substr(0, dot) + ".idx";
    if (SameFileName(extension, ".idx")) return path.substr(0, dot) + ".dat";
    return std::string();
}

bool IsDatabaseFolder(const std::string& folder) {
    // Only folders with a database place count: four of the seven. The name is compared with ==,
    // so letter case must match.
    return std::any_of(MessengerFolders.begin(), MessengerFolders.end(),
                       [&](const MessengerFolderPlaces& entry) { return entry.databaseFolder >= 0 && entry.name == folder; });
}
