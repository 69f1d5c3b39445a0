#include "backup/Manifest.h"

#include "platform/Exception.h"
#include "platform/FileStream.h"

void ManifestWriter::WriteHeader() { text_.Set(ManifestWarningSection, ManifestWarningKey, ManifestWarningText); }

void ManifestWriter::WriteEntry(const std::string& section, std::size_t index, const std::string& bareName) {
    text_.Set(section, ManifestEntryPrefix + std::to_string(index), bareName);
}

void ManifestWriter::Flush() {
    const std::string bytes = text_.Bytes();
    try {
        FileStream file(path_, FileStream::Mode::Create);
        file.Write(bytes.data(), bytes.size());
        file.Close();
    } catch (const Exception&) {
        throw Exception("Unable to write to " + path_);
    }
}
