#pragma once

#include <string>

class Dialogs;

// Finding the messenger's directory at start-up and checking the directory the user
// picks. These routines are the window's writers of ICQDirectory (kiv chooses its own);
// they keep it in step with the enabled state of the Start page and the "found" label.

inline const std::string DirectoryFoundText = "** ICQ Directory Found **";
inline const std::string NoDirectoryFoundText = "** No ICQ Directory Found **";
inline const std::string KeyNotFoundMessage =
    "Unable to find your ICQ directory automatically ! (1)\r\n\r\nPlease select your ICQ directory manually.";
inline const std::string PathNotFoundMessage =
    "Unable to find your ICQ directory automatically ! (2)\r\n\r\nPlease select your ICQ directory manually.";

// The ICQ Directory page as these routines see it; the main window implements it.
class DirectoryView {
public:
    virtual ~DirectoryView() = default;
    // The directory list's current directory, as the list reports it.
    virtual std::string ListDirectory() const = 0;
    // Points the list at a directory. When the list moves, CheckListDirectory has run
    // by the time this returns.
    virtual void PointListAt(const std::string& directory) = 0;
    virtual void SetDirFound(const std::string& text) = 0;
    virtual void SetStartPageEnabled(bool enabled) = 0;
};

// The start-up look-up: ICQDirectory and the Start page from the messenger's "ICQPath",
// with message (1) when the messenger's key cannot be opened and (2) when the value
// names no existing directory, the Start page disabled in both; then the list is
// pointed at ICQDirectory. A value that is
// not text raises the registry's failure, with ICQDirectory still empty.
void LookUpICQDirectory(DirectoryView& view, Dialogs& dialogs);

// The list's change handler: the list's directory is the messenger's when it holds the
// file "ICQ.exe"; ICQDirectory, the Start page and the label follow. No message.
void CheckListDirectory(DirectoryView& view);
