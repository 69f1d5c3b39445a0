#include "history/ContactsCsv.h"

#include "history/ShownTime.h"

namespace {

const char* const Columns[] = {"number", "name", "nickname", "first name", "last name", "e-mails", "group", "on list",
                               "awaiting authorization", "removed", "recovered", "events", "first", "last"};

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
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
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
        csv += Row({contact.number != 0 ? std::to_string(contact.number) : "", contact.name, contact.nick, contact.first,
                    contact.last, Joined(contact.emails, "; "), contact.group, YesNo(contact.onList),
                    YesNo(contact.awaitingAuthorization), YesNo(contact.removed), YesNo(contact.recovered),
                    std::to_string(summary.events), any ? TimeText(summary.first) : "",
                    any ? TimeText(summary.last) : ""});
    }
    return csv;
}
