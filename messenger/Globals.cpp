/*
 * Defines the shared globals; DatabaseFolders is filled from MessengerFolders by each folder's
 * database place.
 */
#include "messenger/Globals.h"

#include "messenger/Installation.h"

std::string ICQDirectory;
std::string TempDirectory;
std::string BaseCaption;
const std::array<std::string, 4> DatabaseFolders = FoldersInOrder<4>(&MessengerFolderPlaces::databaseFolder);
