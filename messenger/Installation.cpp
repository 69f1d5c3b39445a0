#include "messenger/Installation.h"

#include "platform/FileNames.h"
#include "platform/Registry.h"

#include <algorithm>

bool ReadMessengerPath(std::string& path) {
    Registry registry;
    if (!registry.OpenKeyReadOnly(MessengerKeyPath)) return false;
    path = registry.ReadString(ICQPathValue);
    return true;
}

bool HoldsMessengerProgram(const std::string& directory) {
    std::string base = directory;
    if (!base.empty() && base.back() == '\\') base.pop_back();
    return FileExists(base + "\\" + MessengerProgram);
}

bool IsDatabaseFolder(const std::string& folder) {
    return std::any_of(MessengerFolders.begin(), MessengerFolders.end(),
                       [&](const MessengerFolderPlaces& entry) { return entry.databaseFolder >= 0 && entry.name == folder; });
}
