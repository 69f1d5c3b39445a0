#include "messenger/Globals.h"

#include "messenger/Installation.h"

std::string ICQDirectory;
std::string TempDirectory;
std::string BaseCaption;
const std::array<std::string, 4> DatabaseFolders = {Database2000aFolder, Database99bFolder, NewDatabaseFolder,
                                                    OldDatabaseFolder};
