/*
 * Builds a manifest's INI text in memory and writes it in one file write, and reads a manifest
 * back from a file or from text held in memory. The writer's calls fill an IniText that Flush
 * turns into bytes. The reader's Value and Names both go through Loaded, which asks the source for
 * a section only the first time and keeps the result in a mutable cache, so a const reader still
 * fills it.
 */
#include "backup/Manifest.h"

#include "platform/Exception.h"
#include "platform/FileStream.h"

#ifdef _WIN32
#include "platform/IniFile.h"
#endif

void ManifestWriter::WriteHeader() { text_.Set(ManifestWarningSection, ManifestWarningKey, ManifestWarningText); }

void ManifestWriter::WriteEntry(const std::string& section, std::size_t index, const std::string& bareName) {
    text_.Set(section, ManifestEntryPrefix + std::to_string(index), bareName);
}

void ManifestWriter::Flush() {
    // The text is turned into bytes outside the try, so only failures of creating, writing or
    // closing the file are rewrapped under the path message.
    const std::string bytes = text_.Bytes();
    try {
        FileStream file(path_, FileStream::Mode::Create);
        file.Write(bytes.data(), bytes.size());
        file.Close();
    } catch (const Exception&) {
        throw Exception("Unable to write to " + path_);
    }
}

#ifdef _WIN32
ManifestReader::ManifestReader(const std::string& path) : source_(std::make_unique<IniFile>(path)) {}
#endif

ManifestReader ManifestReader::OfText(std::string text) {
    return ManifestReader(std::make_unique<IniTextSections>(std::move(text)));
}

std::string ManifestReader::Value(const std::string& section, const std::string& key, const std::string& fallback) const {
    const Section& loaded = Loaded(section);
    const auto found = loaded.values.find(key);
    return found == loaded.values.end() ? fallback : found->second;
}

std::vector<std::string> ManifestReader::Names(const std::string& section) const {
    const Section& loaded = Loaded(section);
    std::vector<std::string> names;
    for (const std::string& key : loaded.keys) {
        const auto found = loaded.values.find(key);
        if (found != loaded.values.end()) names.push_back(found->second);
    }
    return names;
}

const ManifestReader::Section& ManifestReader::Loaded(const std::string& section) const {
    const auto cached = sections_.find(section);
    if (cached != sections_.end()) return cached->second;
    Section loaded;
    // Every key is recorded, even one without a value, so SectionPresent and Keys see it; only
    // keys with a value go into the map.
    for (IniEntry& entry : source_->Section(section)) {
        loaded.keys.push_back(entry.key);
        // Because emplace leaves an existing entry alone, a key repeated under any case keeps its
        // first value, which is where Value's first-line rule comes from.
        if (entry.value) loaded.values.emplace(std::move(entry.key), std::move(*entry.value));
    }
    // A section with no keys is cached as well, so an absent section is asked of the source only
    // once.
    return sections_.emplace(section, std::move(loaded)).first->second;
}
