#include "history/HtmlText.h"

#include <cctype>
#include <cstdio>

namespace {

const char* const LinkStarts[] = {"http://", "https://", "ftp://", "www."};

bool StartsWithNoCase(const std::string& text, std::size_t at, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (at + i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
    }
    return true;
}

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Characters that end an address written in a text.
bool EndsAddress(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F || c == '<' || c == '>' || c == '"' || c == '`';
}

// Punctuation that ends a sentence more often than an address.
bool IsTrailingPunctuation(char c) {
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')' || c == ']' || c == '}' ||
           c == '\'';
}

// The length of the address starting at "at", 0 when none starts there.
std::size_t AddressLength(const std::string& text, std::size_t at) {
    if (at > 0 && (IsAsciiAlnum(text[at - 1]) || text[at - 1] == '/' || text[at - 1] == '.')) return 0;
    const char* const* start = nullptr;
    for (const char* const& candidate : LinkStarts)
        if (StartsWithNoCase(text, at, candidate)) start = &candidate;
    if (!start) return 0;
    std::size_t end = at;
    while (end < text.size() && !EndsAddress(text[end])) ++end;
    while (end > at && IsTrailingPunctuation(text[end - 1])) --end;
    // Nothing after the scheme or "www." is no address.
    return end - at > std::char_traits<char>::length(*start) ? end - at : 0;
}

std::string EscapedLineBreaks(const std::string& text) {
    std::string html;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        html += EscapeHtml(text.substr(from, end - from)) + "<br>";
    return html + EscapeHtml(text.substr(from));
}

}  // namespace

std::string EscapeHtml(const std::string& text) {
    std::string html;
    html.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\'': html += "&#39;"; break;
        default: html += c;
        }
    }
    return html;
}

std::string SafeLinkTarget(const std::string& address) {
    if (AddressLength(address, 0) != address.size() || address.empty()) return std::string();
    const std::string target = StartsWithNoCase(address, 0, "www.") ? "http://" + address : address;
    return EscapeHtml(target);
}

std::string HtmlWithLinks(const std::string& text) {
    std::string html;
    std::size_t plainFrom = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = AddressLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        html += EscapedLineBreaks(text.substr(plainFrom, at - plainFrom));
        const std::string address = text.substr(at, length);
        html += "<a href=\"" + SafeLinkTarget(address) + "\">" + EscapeHtml(address) + "</a>";
        at += length;
        plainFrom = at;
    }
    html += EscapedLineBreaks(text.substr(plainFrom));
    return html;
}

std::string RelativeUrl(const std::string& path) {
    std::string url;
    for (char c : path) {
        if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += c;
        } else if (c == '\\') {
            // Windows separates folders so too; a URL only with "/".
            url += '/';
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            url += escaped;
        }
    }
    return url;
}
