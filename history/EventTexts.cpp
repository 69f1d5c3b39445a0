/*
 * Splits an event's stored text at its 0xFE bytes into the fields its kind uses. SplitFields cuts
 * a bounded number of fields. PutStoredText picks the layout by event.kind and keeps the whole
 * text in event.text when the separators do not fit, while PutContacts parses a contact list into
 * pairs of number and nickname.
 */
#include "history/EventTexts.h"

#include <cstdlib>

namespace {

constexpr char Separator = '\xFE';

// Sender's nick, first and last name and e-mail lead the texts of requests and pages.
void PutSender(const std::vector<std::string>& fields, HistoryEvent& event) {
    event.nick = fields[0];
    event.first = fields[1];
    event.last = fields[2];
    event.email = fields[3];
}

bool AllDigits(const std::string& text) {
    // Accepts only 1 to 10 ASCII digits, so an empty field or a sign fails.
    if (text.empty() || text.size() > 10) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A count, then each contact's number and nickname; false when the text is not that.
bool PutContacts(const std::string& stored, HistoryEvent& event) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    // Unlike SplitFields, every separator splits here, and a text that ends in 0xFE gives no empty
    // last field.
    for (std::size_t at; (at = stored.find(Separator, from)) != std::string::npos; from = at + 1) fields.push_back(stored.substr(from, at - from));
    if (from < stored.size()) fields.push_back(stored.substr(from));
    if (fields.empty() || !AllDigits(fields[0])) return false;
    const unsigned long count = std::strtoul(fields[0].c_str(), nullptr, 10);
    // Example: "2", "111", "Ann", "222", "Bob" are five fields, and a count of 2 fits (5 - 1) / 2
    // = 2 pairs; a count of 3 fails.
    if (count > (fields.size() - 1) / 2) return false;
    std::vector<std::pair<std::uint32_t, std::string>> contacts;
    for (unsigned long k = 0; k < count; ++k) {
        const std::string& number = fields[1 + 2 * k];
        if (!AllDigits(number)) return false;
        contacts.emplace_back(static_cast<std::uint32_t>(std::strtoul(number.c_str(), nullptr, 10)), fields[2 + 2 * k]);
    }
    // Assigned only once every number has parsed, so a failure leaves event.contacts untouched and
    // the text goes whole to event.text.
    event.contacts = contacts;
    return true;
}

}  // namespace

std::vector<std::string> SplitFields(const std::string& text, std::size_t count) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    // Stops after count - 1 cuts: with count 2, "a", 0xFE, "b", 0xFE, "c" gives "a" and "b", 0xFE,
    // "c". A count of 0 or 1 gives the whole text as one field.
    while (fields.size() + 1 < count) {
        const std::size_t at = text.find(Separator, from);
        if (at == std::string::npos) break;
        fields.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    fields.push_back(text.substr(from));
    return fields;
}

void PutStoredText(const std::string& stored, HistoryEvent& event) {
    switch (event.kind) {
    case EventKind::Url: {
        // The address is the last field and never holds 0xFE; the description may.
        const std::size_t at = stored.rfind(Separator);
        if (at == std::string::npos) {
            event.text = stored;
        } else {
            event.text = stored.substr(0, at);
            event.address = stored.substr(at + 1);
        }
        return;
    }
    case EventKind::AuthorizationRequest:
    case EventKind::System:
    case EventKind::WebPager:
    case EventKind::EmailExpress: {
        // nick, first, last, e-mail, a flag, then the text.
        const std::vector<std::string> fields = SplitFields(stored, 6);
        // Fewer than six fields means the text is not this layout, so it stays whole.
        if (fields.size() == 6) {
            PutSender(fields, event);
            event.text = fields[5];
            return;
        }
        break;
    }
    case EventKind::Added: {
        const std::vector<std::string> fields = SplitFields(stored, 5);
        if (fields.size() >= 4) {
            PutSender(fields, event);
            return;
        }
        break;
    }
    case EventKind::ContactList:
        if (PutContacts(stored, event)) return;
        break;
    default:
        break;
    }
    // Reached by every break: texts that fit no layout, and kinds that have none.
    event.text = stored;
}
