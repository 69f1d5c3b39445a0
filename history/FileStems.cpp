#include "history/FileStems.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// Names Windows gives to devices in every folder, with or without an extension.
const char* const DeviceNames[] = {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5",
                                   "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                   "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};

// A name part stays short, so that folder, stem and extension fit the 260 characters of
// a Windows path.
constexpr std::size_t MaxNameBytes = 64;

bool IsForbidden(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
           c == '<' || c == '>' || c == '|';
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsDeviceName(const std::string& name) {
    std::string base = Upper(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    return std::find(std::begin(DeviceNames), std::end(DeviceNames), base) != std::end(DeviceNames);
}

// The bytes of the text up to maxBytes, never ending inside a UTF-8 character.
std::string CutUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string TrimmedEnds(std::string name) {
    name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name;
}

}  // namespace

std::string SafeFileName(const std::string& text, std::size_t maxBytes) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // C1 controls, U+0080 to U+009F, are written C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            name += '_';
            ++i;
        } else {
            name += IsForbidden(c) ? '_' : static_cast<char>(c);
        }
    }
    name = TrimmedEnds(CutUtf8(TrimmedEnds(name), maxBytes));
    if (name.empty()) return "_";
    // "CON_.txt": the part before the first dot is what Windows takes for a device.
    if (IsDeviceName(name)) name.insert(std::min(name.find('.'), name.size()), "_");
    return name;
}

void AssignFileStems(std::vector<ContactSummary>& contacts, bool (*canName)(const std::string&)) {
    std::set<std::string> taken;
    std::size_t withoutNumber = 0;
    for (ContactSummary& summary : contacts) {
        const ShownContact& contact = summary.contact;
        std::string stem;
        if (contact.number == 0) {
            stem = "no number " + std::to_string(++withoutNumber);
        } else {
            const std::string number = std::to_string(contact.number);
            // Whole, so that only the stem is checked for a device name ("1 CON" is none).
            stem = contact.name == number || contact.name.empty()
                       ? number
                       : SafeFileName(number + " " + contact.name, number.size() + 1 + MaxNameBytes);
            // A name the system's code page cannot spell: the number alone names the files.
            if (!canName(stem)) stem = number;
        }
        std::string unique = stem;
        for (int copy = 2; !taken.insert(Upper(unique)).second; ++copy) unique = stem + " (" + std::to_string(copy) + ")";
        summary.fileStem = unique;
    }
}
