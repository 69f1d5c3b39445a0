/*
 * Checks how ShowEvent turns a stored HistoryEvent into a ShownEvent with a UTF-8 body, and how
 * ShowContact and ShowUnlistedNumber name a contact. Event builds an event with a fixed time of
 * 1000 seconds, From adds the sender's names, and BodyCases pairs each event with the exact body
 * expected. Each test makes its decoder through SystemDecoder with a default code page. Stored
 * bytes are read through that code page unless the event carries a UTF-8 or RTF copy of its text.
 */
#include "history/ShownEvents.h"

#include "SystemDecoder.h"

#include <gtest/gtest.h>

namespace {

// Every event starts at time 1000, so a shifted time can be checked against a known nonzero value;
// a time of 0 is read as no time at all.
HistoryEvent Event(EventKind kind, const std::string& text) {
    HistoryEvent event;
    event.kind = kind;
    event.text = text;
    event.time = 1000;
    return event;
}

// Takes the event by value and returns the changed copy, so calls nest, as in From(Event(...),
// ...).
HistoryEvent From(HistoryEvent event, const std::string& nick, const std::string& first, const std::string& last,
                  const std::string& email) {
    event.nick = nick;
    event.first = first;
    event.last = last;
    event.email = email;
    return event;
}

// what labels a failing case in the test's output; body is the exact UTF-8 text ShowEvent must
// produce.
struct BodyCase {
    const char* what;
    HistoryEvent event;
    std::string body;
};

std::vector<BodyCase> BodyCases() {
    HistoryEvent fromUtf8 = Event(EventKind::Message, "");
    fromUtf8.utf8 = "\xD0\x9F\xD1\x80\xD0\xB8";  // При, already UTF-8
    HistoryEvent badUtf8 = Event(EventKind::Message, "");
    badUtf8.utf8 = "\xE9t\xE9";  // not UTF-8: read as the code page's bytes
    HistoryEvent fromRtf = Event(EventKind::Message, "");
    fromRtf.rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \\'cf\\'f0\\'e8\\par }";
    // The stored text byte and the RTF copy disagree. The expected body is the RTF's text, decoded
    // with the RTF's own ansicpg1251 rather than the decoder's default 1252.
    HistoryEvent rtfCodePageWins = Event(EventKind::Message, "\xFE");
    rtfCodePageWins.rtf = "{\\rtf1\\ansi\\ansicpg1251 \\'fe}";
    HistoryEvent url = Event(EventKind::Url, "Our site");
    url.address = "http://example.com/";
    HistoryEvent contacts = Event(EventKind::ContactList, "");
    // Contact names are code-page bytes too: the expected body puts each number and its decoded
    // name on a line of its own, after a heading.
    contacts.contacts = {{111, "Ann"}, {222, "B\xE9la"}};
    HistoryEvent file = Event(EventKind::FileRequest, "Look");
    file.fileName = "photo.jpg";
    file.fileSize = 2048;
    // A kind with no wording of its own is told by its numeric type, here 99, followed by the
    // decoded text.
    HistoryEvent other = Event(EventKind::Other, "raw\xFEtext");
    other.type = 99;

    // The first case shows that CR LF, a lone CR and a lone LF each become one LF. Cases whose
    // nick, first and last names are all empty fall back to "someone who gave no name".
    return {
        {"message, its line breaks kept", Event(EventKind::Message, "Hello\r\nworld\rand\nmore"), "Hello\nworld\nand\nmore"},
        {"message in the code page", Event(EventKind::Message, "caf\xE9"), "caf\xC3\xA9"},
        {"message only in UTF-8", fromUtf8, "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"UTF-8 copy that is not UTF-8", badUtf8, "\xC3\xA9t\xC3\xA9"},
        {"message only in RTF", fromRtf, "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"RTF code page decodes the text", rtfCodePageWins, "\xD1\x8E"},
        {"URL", url, "Our site"},
        {"added", From(Event(EventKind::Added, ""), "Ann", "Ann", "Lee", "ann@example.org"),
         "You were added by Ann (Ann Lee, ann@example.org)"},
        {"added by nobody named", Event(EventKind::Added, ""), "You were added by someone who gave no name"},
        {"authorization request", From(Event(EventKind::AuthorizationRequest, "Please add me"), "Bob", "", "", ""),
         "Authorization request from Bob: Please add me"},
        {"authorization granted", Event(EventKind::AuthorizationGranted, ""), "Authorization granted"},
        {"authorization denied", Event(EventKind::AuthorizationDenied, "No"), "Authorization denied: No"},
        {"contacts", contacts, "Contacts sent:\n111 Ann\n222 B\xC3\xA9la"},
        {"chat request", Event(EventKind::ChatRequest, "Let's chat"), "Chat request: Let's chat"},
        {"file request", file, "File request: photo.jpg (2048 bytes)\nLook"},
        {"system", From(Event(EventKind::System, "Welcome"), "ICQ", "", "", ""), "System message from ICQ: Welcome"},
        {"web pager", From(Event(EventKind::WebPager, "Hi"), "", "Carl", "", "c@example.org"),
         "Web pager message from Carl, c@example.org: Hi"},
        {"e-mail express", From(Event(EventKind::EmailExpress, "Hi"), "", "", "", ""),
         "E-mail express message from someone who gave no name: Hi"},
        {"other", other, "Event of type 99: raw\xC3\xBEtext"},
    };
}

// Offset 0 leaves the time alone; each case is also checked to keep its kind.
TEST(ShowEvent, TellsEveryKindInPlainEnglish) {
    const auto decoder = SystemDecoder(1252);
    for (const BodyCase& test : BodyCases()) {
        const ShownEvent shown = ShowEvent(test.event, *decoder, 0);
        EXPECT_EQ(shown.body, test.body) << test.what;
        EXPECT_EQ(shown.kind, test.event.kind) << test.what;
    }
}

// The address is decoded through the code page like the text, while type and the four flags are
// copied unchanged. An offset of -3600 moves the time from 1000 to -2600.
TEST(ShowEvent, KeepsTheAddressAndTheStateAndMovesTheTime) {
    const auto decoder = SystemDecoder(1252);
    HistoryEvent url = Event(EventKind::Url, "Site");
    url.address = "www.example.com/caf\xE9";
    url.type = 4;
    url.sent = true;
    url.unread = true;
    url.deleted = true;
    url.recovered = true;
    const ShownEvent shown = ShowEvent(url, *decoder, -3600);
    EXPECT_EQ(shown.address, "www.example.com/caf\xC3\xA9");
    EXPECT_EQ(shown.time, 1000 - 3600);
    EXPECT_EQ(shown.type, 4);
    EXPECT_TRUE(shown.sent && shown.unread && shown.deleted && shown.recovered);

    // A stored time of 0 means none was recorded, so the offset is not applied: the result stays 0
    // rather than becoming 7200.
    HistoryEvent timeless = Event(EventKind::Message, "x");
    timeless.time = 0;
    EXPECT_EQ(ShowEvent(timeless, *decoder, 7200).time, 0) << "no stored time stays unknown";
}

// As the steps below show, displayName beats nick, nick beats the first and last names joined by a
// space, and a contact with none of these is named by its number.
TEST(ShowContact, NamesTheContactByWhatIsKnown) {
    const auto decoder = SystemDecoder(1251);
    // Groups are looked up by id. Contact group 2 picks the second name, whose bytes are decoded
    // through code page 1251.
    const std::vector<HistoryGroup> groups = {{1, "Friends"}, {2, "\xD0\xE0\xE1\xEE\xF2\xE0"}};  // Работа
    HistoryContact contact;
    contact.number = 123456;
    contact.first = "\xC0\xED\xED\xE0";  // Анна
    contact.last = "Lee";
    contact.emails = {"a@example.org", "b@example.org"};
    contact.group = 2;
    contact.onList = true;
    ShownContact shown = ShowContact(contact, groups, *decoder);
    EXPECT_EQ(shown.name, "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 Lee");
    EXPECT_EQ(shown.group, "\xD0\xA0\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x82\xD0\xB0");
    EXPECT_EQ(shown.emails, contact.emails);
    EXPECT_TRUE(shown.isContact && shown.onList);

    contact.nick = "annie";
    EXPECT_EQ(ShowContact(contact, groups, *decoder).name, "annie");
    contact.displayName = "My Anna";
    EXPECT_EQ(ShowContact(contact, groups, *decoder).name, "My Anna");
    HistoryContact numberOnly;
    numberOnly.number = 42;
    EXPECT_EQ(ShowContact(numberOnly, groups, *decoder).name, "42");
    // No group has id 0, so the group name is empty.
    EXPECT_EQ(ShowContact(numberOnly, groups, *decoder).group, "") << "group 0 is none";

    // A number that is not on the contact list gets a ShownContact named by its number, with
    // isContact false.
    const ShownContact unlisted = ShowUnlistedNumber(777);
    EXPECT_EQ(unlisted.name, "777");
    EXPECT_EQ(unlisted.number, 777u);
    EXPECT_FALSE(unlisted.isContact);
}

}  // namespace
