/*
 * Finds links in an exported folder that lead to no file, and supplies the named-contact fixtures.
 * BrokenLinks takes the file set from ExportedFiles and reads each .html page. It pulls the page's
 * href values with PageLinks and drops links that have a scheme. It cuts the fragment from each
 * remaining link, percent-decodes it, resolves it against the page's folder and looks the result
 * up in the same set. Both sides are UTF-8 with "/" between folders.
 */
#include "ExportLinks.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One pass: at each position the first matching entity is replaced and skipped, so "&amp;lt;"
// yields "&lt;" rather than "<". An "&" that starts no listed entity is copied unchanged.
std::string Unescaped(const std::string& text) {
    static const std::pair<const char*, char> entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'},
                                                            {"&quot;", '"'}, {"&#39;", '\''}, {"&#x27;", '\''}};
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        bool matched = false;
        for (const auto& [entity, c] : entities) {
            const std::string name = entity;
            if (text.compare(i, name.size(), name) == 0) {
                plain += c;
                i += name.size();
                matched = true;
                break;
            }
        }
        if (!matched) plain += text[i++];
    }
    return plain;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A "%" with two hex digits after it becomes one byte, so "a%20b" gives "a b"; any other "%" is
// kept as it is.
std::string PercentDecoded(const std::string& url) {
    std::string bytes;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0) {
            bytes += static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
            i += 2;
        } else {
            bytes += url[i];
        }
    }
    return bytes;
}

bool HasScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    // A scheme is a letter, then only letters, digits, "+", "-" or "." up to the first colon.
    // "mailto:x" has a scheme; "./a:b" and ":x" do not.
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// The target of a relative link from a page, as a path relative to the export's folder;
// empty when it climbs out of it.
std::string Resolved(const std::string& page, const std::string& target) {
    // Empty and "." parts are dropped, and ".." drops the last kept part. Page "a/b.html" with
    // target "../c/d.html" keeps a, drops it, then keeps c and d, giving "c/d.html".
    std::vector<std::string> parts;
    const std::size_t slash = page.rfind('/');
    const std::string joined = (slash == std::string::npos ? std::string() : page.substr(0, slash + 1)) + target;
    std::string part;
    for (std::size_t i = 0; i <= joined.size(); ++i) {
        if (i < joined.size() && joined[i] != '/') {
            part += joined[i];
            continue;
        }
        if (part == "..") {
            if (parts.empty()) return std::string();
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    std::string path;
    for (const std::string& each : parts) path += (path.empty() ? "" : "/") + each;
    return path;
}

}  // namespace

std::set<std::string> ExportedFiles(const std::string& folder) {
    std::set<std::string> files;
    // u8path and generic_u8string give UTF-8 names with "/" on every platform, the form the
    // decoded links are compared in.
    for (const auto& entry : fs::recursive_directory_iterator(fs::u8path(folder)))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), fs::u8path(folder)).generic_u8string());
    return files;
}

std::vector<std::string> PageLinks(const std::string& html) {
    std::vector<std::string> links;
    const std::string opening = "href=\"";
    // Each search resumes at the last value's closing quote; a value with no closing quote ends
    // the scan.
    for (std::size_t at = html.find(opening); at != std::string::npos; at = html.find(opening, at)) {
        at += opening.size();
        const std::size_t end = html.find('"', at);
        if (end == std::string::npos) break;
        links.push_back(Unescaped(html.substr(at, end - at)));
        at = end;
    }
    return links;
}

std::vector<std::string> BrokenLinks(const std::string& folder) {
    const std::set<std::string> files = ExportedFiles(folder);
    std::vector<std::string> broken;
    for (const std::string& page : files) {
        if (page.size() < 5 || page.compare(page.size() - 5, 5, ".html") != 0) continue;
        for (const std::string& link : PageLinks(ReadWhole(fs::u8path(folder) / fs::u8path(page)))) {
            if (HasScheme(link)) continue;
            // The fragment is cut before decoding, so an escaped "%23" stays part of the file
            // name.
            const std::string target = Resolved(page, PercentDecoded(link.substr(0, link.find('#'))));
            if (!files.count(target)) broken.push_back(page + " -> " + link);
        }
    }
    return broken;
}

const std::vector<NamedContactsCase>& NamedContactsCases() {
    // Built once and returned by reference. Each contact pairs its name's bytes in the case's code
    // page with the UTF-8 file-name form and the code pages that hold every character of it.
    static const std::vector<NamedContactsCase> cases = {
        {"accented names, code page 1252",
         1252,
         {{33334444, "Zo\xEB Caf\xE9 \x80uro", "Zo\xC3\xAB Caf\xC3\xA9 \xE2\x82\xACuro", {1252}},
          {22222222, "Bob & <Ann>", "Bob & _Ann_", {1251, 1252}},
          {66667777, "50% #1?", "50% #1_", {1251, 1252}}}},
        {"Cyrillic names, code page 1251",
         1251,
         {{44445555, "\xC6\xE0\xED\xED\xE0 \x88", "\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0 \xE2\x82\xAC", {1251}},
          {55556666, "\xCF\xB8\xF2\xF0", "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80", {1251}}}},
    };
    return cases;
}

std::string ExpectedStem(const NamedContact& contact) {
    // On Windows the name is kept only when the process's ANSI code page, from GetACP, is among
    // heldBy. Elsewhere the stem is always the number, a space and the UTF-8 name.
    const std::string number = std::to_string(contact.number);
#ifdef _WIN32
    const std::vector<unsigned>& held = contact.heldBy;
    bool inCodePage = false;
    for (unsigned codePage : held) inCodePage = inCodePage || codePage == GetACP();
    if (!inCodePage) return number;
#endif
    return number + " " + contact.utf8;
}

WrittenFiles WriteNamedContactsDatabase(const std::vector<NamedContact>& contacts) {
    WrittenDatabase database;
    // Unset fields keep WrittenDatabase's defaults, so this is a version 17 database. Each contact
    // is stored by number with its name as display name and gets one received message.
    database.owner = {123456, "Me", "", "", {}, "secret", ""};
    for (const NamedContact& contact : contacts) {
        database.contacts.push_back({contact.number, contact.stored});
        database.events.push_back({contact.number, 1000000000, "hello"});
    }
    return WriteHistoryDatabase(database);
}
