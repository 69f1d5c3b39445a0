/*
 * Parses the values of export's --format and --time-offset options into out parameters and returns
 * false for any text it does not accept. ParseDigits is their shared reader of one or two digits.
 */
#include "cli/ExportOptionsParsing.h"

#include "history/HistoryExport.h"

#include <cctype>

namespace {

bool ParseDigits(const std::string& text, int& value) {
    // Two digits at most keeps hours and minutes small enough that the total cannot overflow.
    if (text.empty() || text.size() > 2) return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

bool ParseExportFormats(const std::string& text, ExportFormats& formats) {
    // Every format starts off, so only the names listed are set; a repeated name just sets its
    // flag again.
    formats = {false, false, false, false};
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // An empty piece, from "", "html," or ",csv", matches no name and makes the whole list
        // fail.
        const std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name == "html")
            formats.html = true;
        else if (name == "txt")
            formats.text = true;
        else if (name == "csv")
            formats.csv = true;
        else if (name == "json")
            formats.json = true;
        else
            return false;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

bool ParseTimeOffset(const std::string& text, std::int64_t& seconds) {
    std::string rest = text;
    int sign = 1;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        sign = rest[0] == '-' ? -1 : 1;
        rest.erase(0, 1);
    }
    const std::size_t colon = rest.find(':');
    int hours = 0;
    int minutes = 0;
    if (!ParseDigits(rest.substr(0, colon), hours)) return false;
    // Minutes must be exactly two digits: "5:3" fails, while "+5:30" gives 5*3600+30*60 = 19800
    // seconds.
    if (colon != std::string::npos && (rest.size() - colon - 1 != 2 || !ParseDigits(rest.substr(colon + 1), minutes)))
        return false;
    // The limit is on the whole offset: "+14" passes, but "14:01" and "15" fail.
    if (minutes > 59 || hours * 60 + minutes > 14 * 60) return false;
    seconds = sign * (hours * 3600LL + minutes * 60LL);
    return true;
}
