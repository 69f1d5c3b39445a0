#include "messenger/Globals.h"

std::string ICQDirectory;
std::string TempDirectory;
std::string BaseCaption;
const std::array<std::string, 4> DatabaseFolders = {"2000a", "Db99b", "NewDB", "DBase"};
