#pragma once

#include <array>
#include <string>

// The program's shared globals. They live for the whole run.

// The messenger installation directory currently selected; may be empty and need not
// name an existing directory. Written only where an installation is chosen: by the
// window's directory look-up and list check (app/DirectoryLocation) and by kiv's choice
// of an installation (cli/InstallationLookup).
extern std::string ICQDirectory;
// The system's directory for temporary files as captured at start-up, ending with a
// backslash; texts are joined to it without a separator.
extern std::string TempDirectory;
// The main window's caption captured at start-up.
extern std::string BaseCaption;
// The messenger's four database folders, in the order the restore places them.
extern const std::array<std::string, 4> DatabaseFolders;
