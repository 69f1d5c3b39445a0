#pragma once

#include <array>
#include <string>

// Everything this program relies on from the messenger's installation, by name. The
// backup and the restore never interpret the messenger's files: they read these registry
// entries, test for the program file and move whole files in and out of these folders.
// Only the history export reads what the databases and saved chats hold (history/).

// Registry, below HKEY_CURRENT_USER; only ever read. The leading backslash makes the
// path start at the root.
inline const std::string MessengerKeyPath = "\\Software\\Mirabilis\\ICQ\\DefaultPrefs";
inline const std::string ICQPathValue = "ICQPath";
// Marker subkeys: only their presence counts.
inline const std::string Version99bMarker = "99b Database";
inline const std::string Version2000aMarker = "2000a Database";

// Directly below the installation directory. Each folder's name is also the name of
// the manifest section that lists its files.
inline const std::string MessengerProgram = "ICQ.exe";
inline const std::string ChatsFolder = "Chats";
inline const std::string BookmarkFolder = "Bookmark";
inline const std::string UINFolder = "UIN";
// The contact-list database folders, one per messenger database layout.
inline const std::string Database2000aFolder = "2000a";
inline const std::string Database99bFolder = "Db99b";
inline const std::string NewDatabaseFolder = "NewDB";
inline const std::string OldDatabaseFolder = "DBase";

// The messenger's data folders and where each comes in each order the program walks them
// in (0 first, -1 not at all): the order a backup visits them in (a later database
// folder's file of a name replaces an earlier one's: the newest release's copy is the one
// kept), the order of DatabaseFolders (the folders a database is copied into), and the
// order a restore places the sections in (a later section's file replaces an earlier
// one's of the same name in a shared folder). A new-format database section is copied
// into every database folder of a 99b installation.
struct MessengerFolderPlaces {
    std::string name;
    int backupVisit;
    int databaseFolder;
    int restoreSection;
    bool newDatabase;
};
inline const std::array<MessengerFolderPlaces, 7> MessengerFolders = {{
    // folder             backup visit  database folder  restore section  new database
    {ChatsFolder,         0,            -1,              0,               false},
    {UINFolder,           -1,           -1,              1,               false},
    {Database2000aFolder, 4,            0,               2,               true},
    {NewDatabaseFolder,   1,            2,               3,               true},
    {OldDatabaseFolder,   2,            3,               4,               false},
    {Database99bFolder,   3,            1,               5,               true},
    {BookmarkFolder,      5,            -1,              6,               false},
}};

// The folders that have a place in one of the orders above, in that order.
template <std::size_t Count>
std::array<std::string, Count> FoldersInOrder(int MessengerFolderPlaces::*order) {
    std::array<std::string, Count> folders;
    for (const MessengerFolderPlaces& folder : MessengerFolders)
        if (folder.*order >= 0) folders.at(static_cast<std::size_t>(folder.*order)) = folder.name;
    return folders;
}

// The order in which a backup visits the folders of the categories chosen.
inline const std::array<std::string, 6> BackupVisitOrder = FoldersInOrder<6>(&MessengerFolderPlaces::backupVisit);

// True for the database folders of the messenger's releases.
bool IsDatabaseFolder(const std::string& folder);
// A database of the messenger is two files in one folder, "<name>.dat" and "<name>.idx",
// of use only together. For either of them: the other's path; empty for any other file.
std::string DatabasePartnerOf(const std::string& path);

// Reads "ICQPath" into path as stored. False when the messenger's key cannot be opened;
// a value that is not text raises the registry's "Invalid data type" failure.
bool ReadMessengerPath(std::string& path);
// True when the directory holds a file (not a folder) named "ICQ.exe". A trailing
// backslash of the directory, as a drive root has, is dropped before joining.
bool HoldsMessengerProgram(const std::string& directory);
