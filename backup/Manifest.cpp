#include "backup/Manifest.h"

void ManifestWriter::WriteHeader() { file_.WriteString(ManifestWarningSection, ManifestWarningKey, ManifestWarningText); }

void ManifestWriter::WriteEntry(const std::string& section, std::size_t index, const std::string& bareName) {
    file_.WriteString(section, ManifestEntryPrefix + std::to_string(index), bareName);
}
