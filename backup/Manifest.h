#pragma once

#include "platform/IniSections.h"
#include "platform/IniText.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The restore manifest: an INI text that names every archived file, by its bare name,
// under the messenger folder it came from. A backup writes it; the archive carries it
// as the member "restore.ini"; a restore reads it section by section.

inline const std::string ManifestWarningSection = "WARNING";
inline const std::string ManifestWarningKey = "REM";
inline const std::string ManifestWarningText = "Do NOT delete this file, you will need it to restore your ICQ files !";
// File entries are "Filename0", "Filename1", ... counted from 0 within each section.
inline const std::string ManifestEntryPrefix = "Filename";

// Collects a manifest's entries in memory and writes the file once, with the bytes the
// profile writer would have produced entry by entry (which rewrites the whole file at every
// entry: quadratic in the number of files).
class ManifestWriter {
public:
    explicit ManifestWriter(std::string path) : path_(std::move(path)) {}

    // The "WARNING" section with its one entry, always first.
    void WriteHeader();
    // Entry "Filename" + index of the section, with the file's bare name as value.
    void WriteEntry(const std::string& section, std::size_t index, const std::string& bareName);
    // Writes the file, replacing one of that name; raises "Unable to write to <path>".
    void Flush();

private:
    std::string path_;
    IniText text_;
};

// Reads a manifest. Section and key names match without regard to case; key names are
// not parsed: every key of a section counts, in file order, whatever its name. Each section
// is read once, when first asked for. The one reader for the restore and the export.
class ManifestReader {
public:
#ifdef _WIN32
    // The manifest file, read through the profile functions.
    explicit ManifestReader(const std::string& path);
#endif
    // A manifest's text in memory (a backup's member), read as the profile functions read its file.
    static ManifestReader OfText(std::string text);

    // A section without keys counts as absent.
    bool SectionPresent(const std::string& section) const { return !Loaded(section).keys.empty(); }
    const std::vector<std::string>& Keys(const std::string& section) const { return Loaded(section).keys; }
    // The value of the key's first line that has one, or the fallback when there is none.
    std::string Value(const std::string& section, const std::string& key, const std::string& fallback) const;
    // The bare names the section lists: the value of each of its keys that has one, in file order.
    std::vector<std::string> Names(const std::string& section) const;

private:
    struct Section {
        std::vector<std::string> keys;
        std::map<std::string, std::string, IniNameLess> values;
    };
    explicit ManifestReader(std::unique_ptr<const IniSections> source) : source_(std::move(source)) {}
    const Section& Loaded(const std::string& section) const;

    std::unique_ptr<const IniSections> source_;
    mutable std::map<std::string, Section, IniNameLess> sections_;
};
