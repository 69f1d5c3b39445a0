/*
 * Turns contact summaries into CSV text: a header row built from Columns, then one row per
 * contact, with each field passed through CsvField and joined by Row.
 */
#include "history/ContactsCsv.h"

#include "history/ShownTime.h"

namespace {

// This order must match the order of the fields in each row built below.
const char* const Columns[] = {"number", "name", "nickname", "first name", "last name", "e-mails", "group", "on list",
                               "awaiting authorization", "removed", "recovered", "events", "damaged events", "first", "last"};

const char* YesNo(bool value) { return value ? "yes" : "no"; }

std::string Row(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + CsvField(fields[i]);
    return row + "\r\n";
}

std::string Joined(const std::vector<std::string>& texts, const char* separator) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) joined += (i ? separator : "") + texts[i];
    return joined;
}

}  // namespace

std::string CsvField(const std::string& text) {
    // A spreadsheet takes a cell that starts with one of these for a formula, which can
    // run programs: the apostrophe makes it text.
    const bool formulaLike = !text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos;
    // For example "=1+2" becomes "'=1+2", and that cell is then quoted only if it also holds a
    // comma, quote, CR or LF.
    const std::string cell = formulaLike ? "'" + text : text;
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        // A quote inside is doubled: a"b comes out as "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string RenderContactsCsv(const std::vector<ContactSummary>& contacts) {
    std::string csv = "\xEF\xBB\xBF" + Row(std::vector<std::string>(std::begin(Columns), std::end(Columns)));
    for (const ContactSummary& summary : contacts) {
        const ShownContact& contact = summary.contact;
        const bool any = summary.events > 0;
        // A zero number leaves its cell empty, and first and last times are written only when the
        // contact has at least one event.
        csv += Row({contact.number != 0 ? std::to_string(contact.number) : "", contact.name, contact.nick, contact.first,
                    contact.last, Joined(contact.emails, "; "), contact.group, YesNo(contact.onList),
                    YesNo(contact.awaitingAuthorization), YesNo(contact.removed), YesNo(contact.recovered),
                    std::to_string(summary.events), std::to_string(summary.damaged), any ? TimeText(summary.first) : "",
                    any ? TimeText(summary.last) : ""});
    }
    return csv;
}
