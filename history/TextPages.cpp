/*
 * Builds one contact's conversation as a text file: a header from the export facts and the
 * contact, then one block per event in the order given. The text is built with '\n' throughout and
 * is converted to Windows line ends and prefixed with a byte order mark only at the end.
 */
#include "history/TextPages.h"

#include "history/EventLabels.h"
#include "history/ShownTime.h"

namespace {

const char* const ByteOrderMark = "\xEF\xBB\xBF";

// Every line end as Windows writes it.
std::string WindowsLines(const std::string& text) {
    std::string lines;
    for (char c : text) {
        if (c == '\n') lines += "\r\n";
        else lines += c;
    }
    return lines;
}

}  // namespace

std::string RenderContactText(const ExportFacts& facts, const ContactSummary& contact,
                              const std::vector<ShownEvent>& events) {
    std::string text = "History with " + NameAndNumber(contact.contact.name, contact.contact.number) + "\n";
    text += "Owner: " + NameAndNumber(facts.ownerName, facts.ownerNumber) + "\n";
    text += "Code page: " + facts.codePageRule + "\n";
    text += "Times: " + facts.timeRule + "\n";
    text += "Events: " + std::to_string(events.size()) + "\n";
    for (const ShownEvent& event : events) {
        // Each block opens with a blank line, then the time, author, kind label and state labels
        // on one line; damage notes, body and address follow only when they are present.
        text += "\n" + TimeText(event.time) + "  " + Author(event, facts, contact.contact);
        const std::string kind = KindLabel(event.kind);
        if (!kind.empty()) text += "  [" + kind + "]";
        for (const std::string& state : StateLabels(event)) text += "  [" + state + "]";
        text += "\n";
        if (!event.damage.empty()) text += DamageText(event) + "\n";
        if (!event.body.empty()) text += event.body + "\n";
        if (!event.address.empty()) text += event.address + "\n";
    }
    return ByteOrderMark + WindowsLines(text);
}
