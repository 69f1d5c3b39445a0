#pragma once

#include <array>
#include <string>

// Everything this program relies on from the messenger's installation, by name. The
// program never interprets the messenger's files: it reads these registry entries,
// tests for the program file and moves whole files in and out of these folders.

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
// The order in which a backup visits the database folders (a restore keeps its own
// orders, in DatabaseFolders and its section list).
inline const std::array<std::string, 4> ContactListFolders = {NewDatabaseFolder, OldDatabaseFolder, Database99bFolder,
                                                              Database2000aFolder};

// Reads "ICQPath" into path as stored. False when the messenger's key cannot be opened;
// a value that is not text raises the registry's "Invalid data type" failure.
bool ReadMessengerPath(std::string& path);
// True when the directory holds a file (not a folder) named "ICQ.exe". A trailing
// backslash of the directory, as a drive root has, is dropped before joining.
bool HoldsMessengerProgram(const std::string& directory);
