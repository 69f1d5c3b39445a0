/*
 * Compares names without regard to case and builds an INI text. Index maps point into vectors, so
 * lookups ignore case while the output keeps first-written order.
 */
#include "platform/IniText.h"

#include <algorithm>
#include <cctype>

bool IniNameLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        // Each byte is lowered on its own, so only single-byte letters fold: "Key" and "KEY"
        // match.
        return std::tolower(x) < std::tolower(y);
    });
}

void IniText::Set(const std::string& section, const std::string& key, std::string value) {
    // Leading blanks, tabs and line breaks go; trailing ones stay.
    value.erase(0, value.find_first_not_of(" \t\r\n\v\f"));
    auto found = sectionIndex_.find(section);
    if (found == sectionIndex_.end()) {
        // The index holds a position in sections_, which only grows, so every stored position
        // stays valid.
        found = sectionIndex_.emplace(section, sections_.size()).first;
        sections_.push_back({section, {}, {}});
    }
    Section& target = sections_[found->second];
    const auto entry = target.entryIndex.find(key);
    if (entry != target.entryIndex.end()) {
        target.entries[entry->second].second = std::move(value);
        return;
    }
    target.entryIndex.emplace(key, target.entries.size());
    target.entries.emplace_back(key, std::move(value));
}

std::string IniText::Bytes() const {
    std::string text;
    for (const Section& section : sections_) {
        text += "[" + section.name + "]\r\n";
        for (const auto& [key, value] : section.entries) text += key + "=" + value + "\r\n";
    }
    return text;
}
