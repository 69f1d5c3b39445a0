#include "app/DirectoryLocation.h"

#include "messenger/Globals.h"
#include "messenger/Installation.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"

void LookUpICQDirectory(DirectoryView& view, Dialogs& dialogs) {
    std::string path;
    if (!ReadMessengerPath(path)) {
        dialogs.MessageDlg(KeyNotFoundMessage, DialogKind::Error, DialogButtons::Ok);
        ICQDirectory.clear();
        view.SetStartPageEnabled(false);
    } else {
        ICQDirectory = path;
        // A value that names no folder is a failed look-up too: the Start page waits,
        // greyed, for a folder chosen on the ICQ Directory page.
        const bool found = DirectoryExists(ICQDirectory);
        view.SetStartPageEnabled(found);
        if (!found) dialogs.MessageDlg(PathNotFoundMessage, DialogKind::Error, DialogButtons::Ok);
    }
    view.PointListAt(ICQDirectory);
}

void CheckListDirectory(DirectoryView& view) {
    const std::string directory = view.ListDirectory();
    if (HoldsMessengerProgram(directory)) {
        view.SetDirFound(DirectoryFoundText);
        ICQDirectory = directory;
        view.SetStartPageEnabled(true);
    } else {
        view.SetDirFound(NoDirectoryFoundText);
        ICQDirectory.clear();
        view.SetStartPageEnabled(false);
    }
}
