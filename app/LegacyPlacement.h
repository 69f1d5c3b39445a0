#pragma once

#include <string>

class Dialogs;
class ManifestReader;

// The placement routine with its original arguments: every file named in the section of
// the manifest, expanded into TempDirectory, put below ICQDirectory (PlaceSectionNow with
// the globals as its values).
void TovekMoveFile(const std::string& section, const ManifestReader& manifest, Dialogs& dialogs);
