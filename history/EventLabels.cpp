/*
 * Maps each event kind to the label and class word that every output shares, through one table. It
 * also builds the other shared wordings of an event: its state words, its author, its damage note
 * and a name with its number.
 */
#include "history/EventLabels.h"

namespace {

struct KindWords {
    EventKind kind;
    const char* label;
    const char* className;
};

const KindWords Kinds[] = {
    {EventKind::Message, "", "message"},
    {EventKind::Url, "URL", "url"},
    {EventKind::Added, "Added", "added"},
    {EventKind::AuthorizationRequest, "Authorization request", "authorization-request"},
    {EventKind::AuthorizationGranted, "Authorization granted", "authorization-granted"},
    {EventKind::AuthorizationDenied, "Authorization denied", "authorization-denied"},
    {EventKind::ContactList, "Contacts", "contacts"},
    {EventKind::ChatRequest, "Chat request", "chat-request"},
    {EventKind::FileRequest, "File request", "file-request"},
    {EventKind::System, "System message", "system"},
    {EventKind::WebPager, "Web pager", "web-pager"},
    {EventKind::EmailExpress, "E-mail express", "email-express"},
    {EventKind::Other, "Other event", "other"},
};

// Searches the table in order; a kind missing from it gets the last row, the words of Other.
const KindWords& WordsOf(EventKind kind) {
    for (const KindWords& words : Kinds)
        if (words.kind == kind) return words;
    return Kinds[sizeof Kinds / sizeof Kinds[0] - 1];
}

}  // namespace

std::string KindLabel(EventKind kind) { return WordsOf(kind).label; }

std::string KindClass(EventKind kind) { return WordsOf(kind).className; }

// An event that is deleted and unread yields {"deleted", "unread"}; a damaged one always leads
// with "damaged".
std::vector<std::string> StateLabels(const ShownEvent& event) {
    std::vector<std::string> labels;
    if (!event.damage.empty()) labels.push_back("damaged");
    if (event.deleted) labels.push_back("deleted");
    if (event.recovered) labels.push_back("recovered");
    if (event.unread) labels.push_back("unread");
    return labels;
}

// The checks run in order: a lost direction wins over everything, a received event names the
// contact, and a sent one names the owner, else the owner's number, else "Owner".
std::string Author(const ShownEvent& event, const ExportFacts& facts, const ShownContact& contact) {
    if (!event.directionKnown) return "Sender unknown";
    if (!event.sent) return contact.name;
    if (!facts.ownerName.empty()) return facts.ownerName;
    return facts.ownerNumber != 0 ? std::to_string(facts.ownerNumber) : "Owner";
}

std::string DamageText(const ShownEvent& event) {
    std::string text;
    // Notes "a" and "b" give "Damaged: a; b"; no notes give an empty text.
    for (const std::string& note : event.damage) text += (text.empty() ? "Damaged: " : "; ") + note;
    return text;
}

std::string NameAndNumber(const std::string& name, std::uint32_t number) {
    if (number == 0) return name;
    const std::string digits = std::to_string(number);
    // Ann with 12345 gives "Ann (12345)"; an empty name, or the name "12345", gives "12345".
    return name.empty() || name == digits ? digits : name + " (" + digits + ")";
}
