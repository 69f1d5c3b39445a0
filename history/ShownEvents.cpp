/*
 * Turns what a database holds into what the outputs show: each text decoded to UTF-8, each event
 * that is not a message told in an English sentence, and each time moved by a fixed offset. For
 * each event, EventTexts fixes one code page, the one its RTF copy names. Body uses that code page
 * for the message and the sender, and ShowEvent then copies the flags and sets the time. Contacts
 * are decoded in the decoder's default code page, named through ContactName and given their
 * group's name.
 */
#include "history/ShownEvents.h"

#include "history/RtfText.h"
#include "history/Utf8Text.h"

namespace {

// Either part may be missing; the space is added only when both are present, so "Ann" and "" give
// "Ann".
std::string FullName(const std::string& first, const std::string& last) {
    if (first.empty()) return last;
    if (last.empty()) return first;
    return first + " " + last;
}

// Decodes every text of one event in the code page that event's RTF names, if any.
class EventTexts {
public:
    // RtfCodePage gives 0 when the RTF is empty or names no code page, so the decoder's default
    // then applies to every text of the event.
    EventTexts(const HistoryEvent& event, const TextDecoder& decoder)
        : event_(event), decoder_(decoder), codePage_(RtfCodePage(event.rtf)) {}

    std::string Decode(const std::string& bytes) const { return ShownText(decoder_.ToUtf8(bytes, codePage_)); }

    // The message: the stored text, else its UTF-8 copy, else the text of its RTF copy.
    std::string Message() const {
        if (!event_.text.empty()) return Decode(event_.text);
        // A UTF-8 copy that is not valid UTF-8 is decoded in the event's code page, like the
        // stored text.
        if (!event_.utf8.empty()) return IsValidUtf8(event_.utf8) ? ShownText(event_.utf8) : Decode(event_.utf8);
        if (!event_.rtf.empty()) return ShownText(RtfToText(event_.rtf, decoder_, codePage_));
        return std::string();
    }

    // Who an event is from: "NICK (FIRST LAST, EMAIL)", with what is known of it.
    std::string Sender() const {
        // First and last names are joined before decoding. With nick "Bo", first "Ann", last "Lee"
        // and no e-mail, the result is "Bo (Ann Lee)"; without the nick it is "Ann Lee".
        const std::string nick = Decode(event_.nick);
        const std::string name = Decode(FullName(event_.first, event_.last));
        const std::string email = Decode(event_.email);
        std::string details = name;
        if (!email.empty()) details += (details.empty() ? "" : ", ") + email;
        if (nick.empty()) return details.empty() ? "someone who gave no name" : details;
        return details.empty() ? nick : nick + " (" + details + ")";
    }

private:
    const HistoryEvent& event_;
    const TextDecoder& decoder_;
    const int codePage_;
};

// "Label: text", or the label alone when there is no text.
std::string Labelled(const std::string& label, const std::string& text) {
    return text.empty() ? label : label + ": " + text;
}

// Any kind the switch does not return for, Other included, falls through to a line that names the
// raw type number.
std::string Body(const HistoryEvent& event, const EventTexts& texts) {
    switch (event.kind) {
    case EventKind::Message:
    case EventKind::Url:  // the description; the address is shown apart
        return texts.Message();
    case EventKind::Added:
        return "You were added by " + texts.Sender();
    case EventKind::AuthorizationRequest:
        return Labelled("Authorization request from " + texts.Sender(), texts.Message());
    case EventKind::AuthorizationGranted:
        return Labelled("Authorization granted", texts.Message());
    case EventKind::AuthorizationDenied:
        return Labelled("Authorization denied", texts.Message());
    case EventKind::ContactList: {
        std::string body = "Contacts sent:";
        for (const auto& contact : event.contacts) body += "\n" + std::to_string(contact.first) + " " + texts.Decode(contact.second);
        return body;
    }
    case EventKind::ChatRequest:
        return Labelled("Chat request", texts.Message());
    case EventKind::FileRequest: {
        // A size of 1 reads "1 byte" and any other size "N bytes"; a message, if there is one,
        // follows on its own line.
        std::string body = "File request: " + texts.Decode(event.fileName) + " (" + std::to_string(event.fileSize) +
                           (event.fileSize == 1 ? " byte)" : " bytes)");
        const std::string message = texts.Message();
        return message.empty() ? body : body + "\n" + message;
    }
    case EventKind::System:
        return Labelled("System message from " + texts.Sender(), texts.Message());
    case EventKind::WebPager:
        return Labelled("Web pager message from " + texts.Sender(), texts.Message());
    case EventKind::EmailExpress:
        return Labelled("E-mail express message from " + texts.Sender(), texts.Message());
    case EventKind::Other:
        break;
    }
    return Labelled("Event of type " + std::to_string(event.type), texts.Message());
}

}  // namespace

ShownEvent ShowEvent(const HistoryEvent& event, const TextDecoder& decoder, std::int64_t timeOffsetSeconds) {
    const EventTexts texts(event, decoder);
    ShownEvent shown;
    // A time that is not known, or is stored as 0, stays 0 and gets no offset. placeTime starts
    // equal to it and is left for the caller to place.
    shown.time = event.timeKnown && event.time != 0 ? static_cast<std::int64_t>(event.time) + timeOffsetSeconds : 0;
    shown.placeTime = shown.time;
    shown.directionKnown = event.directionKnown;
    shown.damage = event.damage;
    shown.kind = event.kind;
    shown.type = event.type;
    shown.sent = event.sent;
    shown.unread = event.unread;
    shown.deleted = event.deleted;
    shown.recovered = event.recovered;
    shown.body = Body(event, texts);
    // Only Url events get an address; it is decoded apart from the body, which holds the
    // description.
    if (event.kind == EventKind::Url) shown.address = texts.Decode(event.address);
    return shown;
}

std::string ContactName(std::uint32_t number, const std::string& displayName, const std::string& nick,
                        const std::string& first, const std::string& last) {
    if (!displayName.empty()) return displayName;
    if (!nick.empty()) return nick;
    const std::string full = FullName(first, last);
    if (!full.empty()) return full;
    return number != 0 ? std::to_string(number) : "Contact without a number";
}

ShownContact ShowContact(const HistoryContact& contact, const std::vector<HistoryGroup>& groups,
                         const TextDecoder& decoder) {
    const auto decode = [&](const std::string& bytes) { return ShownText(decoder.ToUtf8(bytes)); };
    ShownContact shown;
    shown.number = contact.number;
    shown.nick = decode(contact.nick);
    shown.first = decode(contact.first);
    shown.last = decode(contact.last);
    for (const std::string& email : contact.emails) shown.emails.push_back(decode(email));
    shown.name = ContactName(contact.number, decode(contact.displayName), shown.nick, shown.first, shown.last);
    // Group 0 stands for no group. If several groups share the id, the name of the last one in the
    // list is kept.
    if (contact.group != 0) {
        for (const HistoryGroup& group : groups)
            if (group.id == contact.group) shown.group = decode(group.name);
    }
    shown.onList = contact.onList;
    shown.awaitingAuthorization = contact.awaitingAuthorization;
    shown.removed = contact.removed;
    shown.recovered = contact.recovered;
    return shown;
}

ShownContact ShowUnlistedNumber(std::uint32_t number) {
    ShownContact shown;
    shown.number = number;
    shown.name = std::to_string(number);
    shown.isContact = false;
    return shown;
}
