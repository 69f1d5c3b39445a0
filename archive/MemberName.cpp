/*
 * Judges whether a member name is usable as a Windows file name, and picks which of several files
 * sharing a name keeps it. MemberNameProblem returns the first reason a name fails, or an empty
 * string when it passes. NameKeepers compares names with FileNameLess. A manifest wins over other
 * files of its name; otherwise the last file of a name wins.
 */
#include "archive/MemberName.h"

#include "platform/FileNameOrder.h"

#include <cctype>
#include <map>

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The code-page 1252 superscripts one, two and three: Windows takes COM¹ for COM1.
bool IsDeviceDigit(unsigned char c) { return (c >= '1' && c <= '9') || c == 0xB9 || c == 0xB2 || c == 0xB3; }

// Windows opens a device for these names whatever extension follows.
bool IsReservedDeviceName(const std::string& name) {
    // The stem runs to the first dot, with trailing blanks dropped, so "con .txt" and
    // "Con.log.bak" both test as CON.
    std::string stem = Upper(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    static const char* const fixed[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : fixed)
        if (stem == device) return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           IsDeviceDigit(static_cast<unsigned char>(stem[3]));
}

}  // namespace

std::string MemberNameProblem(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name == "." || name == "..") return "the name is not a file name";
    for (unsigned char c : name) {
        if (c == '\\' || c == '/' || c == ':') return "the name holds a folder or drive part";
        if (c < 32 || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*')
            return "the name holds a character Windows does not allow";
    }
    if (name.back() == '.' || name.back() == ' ') return "the name ends in a dot or a blank";
    if (IsReservedDeviceName(name)) return "the name is that of a Windows device";
    return std::string();
}

std::vector<std::size_t> NameKeepers(const std::vector<std::string>& names, const std::vector<bool>& isManifest) {
    const auto manifest = [&](std::size_t i) { return i < isManifest.size() && isManifest[i]; };
    std::map<std::string, std::size_t, FileNameLess> keepers;
    // Walked from the end, the first file met of a name is the one that keeps it.
    for (const bool manifestsFirst : {true, false})
        for (std::size_t i = names.size(); i-- > 0;)
            if (manifest(i) == manifestsFirst) keepers.emplace(names[i], i);
    std::vector<std::size_t> keeperOf;
    for (const std::string& name : names) keeperOf.push_back(keepers.at(name));
    return keeperOf;
}
