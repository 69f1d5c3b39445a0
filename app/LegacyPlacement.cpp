/*
 * Places a manifest section's files with the globals as arguments, dropping one trailing delimiter
 * from TempDirectory before PlaceSectionNow gets it.
 */
#include "app/LegacyPlacement.h"

#include "messenger/Globals.h"
#include "platform/FileNames.h"
#include "restore/Placement.h"

void TovekMoveFile(const std::string& section, const ManifestReader& manifest, Dialogs& dialogs) {
    std::string temporary = TempDirectory;
    if (!temporary.empty() && IsPathDelimiter(temporary.back())) temporary.pop_back();
    PlaceSectionNow(section, manifest, ICQDirectory, temporary, dialogs);
}
