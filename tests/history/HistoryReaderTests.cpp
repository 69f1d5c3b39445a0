/*
 * Tests a history database reader against files built in memory by WriteHistoryDatabase from a
 * WrittenDatabase description, with an owner, groups, contacts and events. Each case writes a
 * database, opens it through OpenedDatabase (exactly through its index, or by recovery scanning),
 * and compares what is read with what was written. The parameterised suite repeats every case for
 * each database version and layout stamp in both modes. The HistoryIndex cases patch bytes of the
 * written index or data file to show how the reader falls back to scanning, how it stops on loops,
 * and which problems it reports.
 */
#include "OpenedDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Bob and Carol are on Sample's contact list; Stranger is never added, so an event from it tests a
// number with no contact record.
constexpr std::uint32_t Owner = 111111, Bob = 222222, Carol = 333333, Stranger = 999999;

// Builds the shared baseline: an owner with three emails and two password fields, two groups,
// three contacts and one message from Bob. version and stamp pick the layout the writer uses;
// stamp 0 means the version's own layout.
WrittenDatabase Sample(int version, std::uint16_t stamp = 0) {
    WrittenDatabase db;
    db.version = version;
    db.stamp = stamp;
    // Both password fields end in the same substring that NeverCarriesThePasswords searches every
    // read string and error message for.
    db.owner = {Owner, "annie", "Ann", "Lee", {"ann@example.com", "ann@work.example", "ann@old.example"}, "Pa55-secret-word", "Mail-secret-word"};
    db.groups = {{1000, "Friends"}, {1001, "Work"}};
    // The last two numbers are a group id (1001 is "Work") and a status;
    // ReadsTheOwnerGroupsAndContacts expects status 2 to read as on the list and not awaiting
    // authorization.
    db.contacts.push_back({Bob, "Bob at work", "bobby", "Bob", "Hill", {"bob@example.com", "bob2@example.com"}, 1001, 2});
    // Status 3 is expected to read as on the list but awaiting authorization.
    db.contacts.push_back({Carol, "Carol", "caz", "Carol", "King", {}, 1000, 3});
    // Group 0 names no group; status 5 is expected to read as removed and not on the list.
    db.contacts.push_back({444444, "Gone", "gone", "", "", {}, 0, 5});
    db.events.push_back({Bob, 1000000000, "hello Bob", 1});
    return db;
}

// Every field of an event that a case can expect, compared at once.
void ExpectSameEvent(const HistoryEvent& expected, const HistoryEvent& read) {
    // Compared field by field so that a failure names the field. The recovered flag, entry number
    // and offset are left out; the tests check those separately.
    EXPECT_EQ(expected.type, read.type);
    EXPECT_EQ(expected.kind, read.kind);
    EXPECT_EQ(expected.contact, read.contact);
    EXPECT_EQ(expected.time, read.time);
    EXPECT_EQ(expected.sent, read.sent);
    EXPECT_EQ(expected.unread, read.unread);
    EXPECT_EQ(expected.deleted, read.deleted);
    EXPECT_EQ(expected.text, read.text);
    EXPECT_EQ(expected.rtf, read.rtf);
    EXPECT_EQ(expected.utf8, read.utf8);
    EXPECT_EQ(expected.address, read.address);
    EXPECT_EQ(expected.nick, read.nick);
    EXPECT_EQ(expected.first, read.first);
    EXPECT_EQ(expected.last, read.last);
    EXPECT_EQ(expected.email, read.email);
    EXPECT_EQ(expected.contacts, read.contacts);
    EXPECT_EQ(expected.fileName, read.fileName);
    EXPECT_EQ(expected.fileSize, read.fileSize);
}

// Pairs a record to write with a function that completes the expected event. The checked event
// starts from Base, so each lambda only sets the kind and the fields that are parsed from the
// text.
struct EventCase {
    const char* name;
    WrittenEvent written;
    std::function<void(HistoryEvent&)> expect;  // fills what the reader should find
};

// Copies only the header fields the writer stores as given; kind and the parsed text fields stay
// default until a case's expect fills them.
HistoryEvent Base(const WrittenEvent& written) {
    HistoryEvent event;
    event.type = written.type;
    event.contact = written.contact;
    event.time = written.time;
    event.sent = written.sent;
    event.unread = written.unread;
    event.deleted = written.deleted;
    return event;
}

// Every case event comes from Bob at one fixed time, so the cases differ only in type, text and
// form. Short is the default record form.
WrittenEvent Event(std::uint16_t type, const std::string& text, WrittenForm form = WrittenForm::Short) {
    WrittenEvent event{Bob, 1000000500, text, type, form};
    return event;
}

// Cyrillic in code page 1251, where 0xFE is the letter "yu".
const std::string Yu = "\xFE";
// Holds one 0xFE of its own, so it exercises the separator rules in the URL, message and
// authorization cases.
const std::string CyrillicWithYu = "\xEF\xF0\xE8\xE2\xE5\xF2 \xFE\xEB\xFF";

std::vector<EventCase> EventCases() {
    std::vector<EventCase> cases;
    // Type 1 in short form is a message whose whole text is the body.
    cases.push_back({"Message", Event(1, "hi there"), [](HistoryEvent& e) { e.kind = EventKind::Message, e.text = "hi there"; }});
    WrittenEvent sent = Event(1, "sent one");
    sent.sent = true;
    // The sent, unread and deleted flags reach the expected event through Base, so these three
    // cases check that each flag is carried over on its own.
    cases.push_back({"SentMessage", sent, [](HistoryEvent& e) { e.kind = EventKind::Message, e.text = "sent one"; }});
    WrittenEvent unread = Event(1, "not read yet");
    unread.unread = true;
    cases.push_back({"Unread", unread, [](HistoryEvent& e) { e.kind = EventKind::Message, e.text = "not read yet"; }});
    WrittenEvent deleted = Event(1, "binned");
    deleted.deleted = true;
    cases.push_back({"DeletedItems", deleted, [](HistoryEvent& e) { e.kind = EventKind::Message, e.text = "binned"; }});
    // The long form carries an RTF and a UTF-8 copy beside the plain text; all three are expected
    // back unchanged.
    WrittenEvent rich = Event(1, "plain", WrittenForm::Long);
    rich.rtf = "{\\rtf1\\ansi plain}";
    rich.utf8 = "pl\xC3\xA4in";
    cases.push_back({"LongForm", rich, [](HistoryEvent& e) {
                         e.kind = EventKind::Message, e.text = "plain", e.rtf = "{\\rtf1\\ansi plain}", e.utf8 = "pl\xC3\xA4in";
                     }});
    // An empty plain text must leave text empty rather than fall back to either copy.
    WrittenEvent onlyUtf8 = Event(1, "", WrittenForm::Long);
    onlyUtf8.utf8 = "\xD0\xBF\xD1\x80\xD0\xB8";
    cases.push_back({"LongFormWithoutAnsiText", onlyUtf8, [](HistoryEvent& e) { e.kind = EventKind::Message, e.utf8 = "\xD0\xBF\xD1\x80\xD0\xB8"; }});
    // Same record without the RTF copy: the expectation is identical, so the reader must not need
    // the RTF field to find the UTF-8 one.
    WrittenEvent noRichText = onlyUtf8;
    noRichText.withoutRtf = true;
    cases.push_back({"LongFormWithoutRichTextCopy", noRichText, [](HistoryEvent& e) { e.kind = EventKind::Message, e.utf8 = "\xD0\xBF\xD1\x80\xD0\xB8"; }});
    // Type 4 splits at 0xFE into a description ("a page") and an address.
    cases.push_back({"Url", Event(4, "a page\xFEhttp://example.com/"), [](HistoryEvent& e) {
                         e.kind = EventKind::Url, e.text = "a page", e.address = "http://example.com/";
                     }});
    // The same URL split must work when the record carries the later URL signature.
    cases.push_back({"UrlUnderTheLaterSignature", Event(4, "later\xFEhttp://example.org/", WrittenForm::LaterUrl), [](HistoryEvent& e) {
                         e.kind = EventKind::Url, e.text = "later", e.address = "http://example.org/";
                     }});
    // 0xFE inside a 1251 description is its letter: only the last 0xFE separates.
    cases.push_back({"UrlWith1251Yu", Event(4, CyrillicWithYu + "\xFEhttp://example.ru/"), [](HistoryEvent& e) {
                         e.kind = EventKind::Url, e.text = CyrillicWithYu, e.address = "http://example.ru/";
                     }});
    // A message is never split, even when its text holds 0xFE.
    cases.push_back({"MessageWith1251Yu", Event(1, CyrillicWithYu), [](HistoryEvent& e) { e.kind = EventKind::Message, e.text = CyrillicWithYu; }});
    // Type 6 fields, split at 0xFE: nick, first, last, email, a field the expectation does not use
    // ("1"), and then the request text.
    cases.push_back({"AuthorizationRequest", Event(6, "bobby\xFE" "Bob\xFEHill\xFE" "bob@example.com\xFE" "1\xFE" "please add me"), [](HistoryEvent& e) {
                         e.kind = EventKind::AuthorizationRequest, e.nick = "bobby", e.first = "Bob", e.last = "Hill", e.email = "bob@example.com",
                         e.text = "please add me";
                     }});
    // With too few separators for the field layout, the whole text (including its one 0xFE) is
    // kept as the request text and the name fields stay empty.
    cases.push_back({"AuthorizationRequestWithoutFields", Event(6, CyrillicWithYu), [](HistoryEvent& e) {
                         e.kind = EventKind::AuthorizationRequest, e.text = CyrillicWithYu;
                     }});
    cases.push_back({"AuthorizationDenied", Event(7, "no thanks"), [](HistoryEvent& e) { e.kind = EventKind::AuthorizationDenied, e.text = "no thanks"; }});
    // An empty body leaves text empty.
    cases.push_back({"AuthorizationGranted", Event(8, ""), [](HistoryEvent& e) { e.kind = EventKind::AuthorizationGranted; }});
    // Same field layout as type 6, with empty first and last names; the empty fields stay empty
    // rather than shifting later fields.
    cases.push_back({"System", Event(9, "ICQ\xFE\xFE\xFEsystem@example.com\xFE" "3\xFEServer notice"), [](HistoryEvent& e) {
                         e.kind = EventKind::System, e.nick = "ICQ", e.email = "system@example.com", e.text = "Server notice";
                     }});
    cases.push_back({"Added", Event(12, "bobby\xFE" "Bob\xFEHill\xFE" "bob@example.com\xFE" "1"), [](HistoryEvent& e) {
                         e.kind = EventKind::Added, e.nick = "bobby", e.first = "Bob", e.last = "Hill", e.email = "bob@example.com";
                     }});
    // The body may hold CR LF; it is kept as is after the fifth separator.
    cases.push_back({"WebPager", Event(13, "web\xFEW\xFEP\xFEweb@example.com\xFE" "3\xFESender IP: 1.2.3.4\r\nhello"), [](HistoryEvent& e) {
                         e.kind = EventKind::WebPager, e.nick = "web", e.first = "W", e.last = "P", e.email = "web@example.com",
                         e.text = "Sender IP: 1.2.3.4\r\nhello";
                     }});
    // An 0xFE inside the body, after all fields are taken, belongs to the text.
    cases.push_back({"EmailExpress", Event(14, "mail\xFE\xFE\xFEm@example.com\xFE" "3\xFEhi " + Yu + " there"), [](HistoryEvent& e) {
                         e.kind = EventKind::EmailExpress, e.nick = "mail", e.email = "m@example.com", e.text = "hi " + Yu + " there";
                     }});
    // A count, then number and nick pairs, with a trailing separator. Here "2" is followed by two
    // pairs, read as {555555, "eve"} and {666666, "dan"}.
    cases.push_back({"ContactList", Event(19, "2\xFE" "555555\xFE" "eve\xFE" "666666\xFE" "dan\xFE"), [](HistoryEvent& e) {
                         e.kind = EventKind::ContactList, e.contacts = {{555555, "eve"}, {666666, "dan"}};
                     }});
    // Chat and file requests use their own record forms; the file form also carries a file name
    // and size.
    cases.push_back({"ChatRequest", Event(2, "let's chat", WrittenForm::ChatRequest), [](HistoryEvent& e) {
                         e.kind = EventKind::ChatRequest, e.text = "let's chat";
                     }});
    WrittenEvent file = Event(3, "holiday photos", WrittenForm::FileRequest);
    file.fileName = "beach.jpg";
    file.fileSize = 123456;
    cases.push_back({"FileRequest", file, [](HistoryEvent& e) {
                         e.kind = EventKind::FileRequest, e.text = "holiday photos", e.fileName = "beach.jpg", e.fileSize = 123456;
                     }});
    // Type 26 in the unread URL form reads as a URL and splits at 0xFE.
    WrittenEvent unreadUrl = Event(26, "new page\xFEhttp://example.net/", WrittenForm::UnreadUrl);
    unreadUrl.unread = true;
    cases.push_back({"UnreadUrlOf2002a", unreadUrl, [](HistoryEvent& e) {
                         e.kind = EventKind::Url, e.text = "new page", e.address = "http://example.net/";
                     }});
    // The same type in short form is Other, and its text keeps the separator unsplit; the form,
    // not only the type, decides the kind.
    cases.push_back({"OtherType", Event(26, "sms\xFEtext"), [](HistoryEvent& e) { e.kind = EventKind::Other, e.text = "sms\xFEtext"; }});
    WrittenEvent stranger = Event(1, "who are you");
    stranger.contact = Stranger;
    // An event is read even when its number has no contact record.
    cases.push_back({"FromANumberNotOnTheList", stranger, [](HistoryEvent& e) { e.kind = EventKind::Message, e.text = "who are you"; }});
    return cases;
}

// A database version, the release whose layout its records have (0: the version's own),
// and whether it is read through its index or by scanning the data file.
struct VersionAndMode {
    // Database version the writer lays out.
    int version;
    // Layout stamp, 0 for the version's own.
    std::uint16_t stamp;
    // True to open by scanning the data file instead of trusting the index.
    bool recover;
};

// Suite parameterised over VersionAndMode. Each TEST_P below runs once per release and mode.
class EachVersion : public ::testing::TestWithParam<VersionAndMode> {};

// Gives readable test names. For example, {19, 533, true} becomes "Version19Stamp533Recovered" and
// {10, 0, false} becomes "Version10Exact".
std::string VersionName(const ::testing::TestParamInfo<VersionAndMode>& info) {
    const std::string stamp = info.param.stamp ? "Stamp" + std::to_string(info.param.stamp) : "";
    return "Version" + std::to_string(info.param.version) + stamp + (info.param.recover ? "Recovered" : "Exact");
}

// 99a, 99b, 2000a, 2000b, and version 19 as 2001b, 2002a and 2003a write it.
std::vector<VersionAndMode> EachRelease() {
    // Seven version and stamp pairs, each in both modes: 14 parameter sets.
    std::vector<VersionAndMode> releases;
    for (bool recover : {false, true}) {
        for (const auto& [version, stamp] : std::vector<std::pair<int, std::uint16_t>>{{10, 0}, {14, 0}, {17, 0}, {18, 0}, {19, 0}, {19, 533}, {19, 545}})
            releases.push_back({version, stamp, recover});
    }
    return releases;
}

INSTANTIATE_TEST_SUITE_P(History, EachVersion, ::testing::ValuesIn(EachRelease()), VersionName);

WrittenDatabase Sample(const VersionAndMode& release) { return Sample(release.version, release.stamp); }

// Writes every EventCase in order and expects them back in the same order, each matching its
// expectation. It also checks that the version and mode are reported as given.
TEST_P(EachVersion, ReadsEveryEventKindAsWritten) {
    WrittenDatabase db = Sample(GetParam());
    const std::vector<EventCase> cases = EventCases();
    // Sample's own event is dropped, so events[k] lines up with cases[k].
    db.events.clear();
    for (const EventCase& c : cases) db.events.push_back(c.written);
    const OpenedDatabase opened(WriteHistoryDatabase(db), GetParam().recover);
    EXPECT_EQ(GetParam().recover, opened.database.Recovered());
    EXPECT_EQ(GetParam().version, opened.database.Version());
    const std::vector<HistoryEvent> events = opened.Events();
    ASSERT_EQ(cases.size(), events.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        HistoryEvent expected = Base(cases[k].written);
        cases[k].expect(expected);
        ExpectSameEvent(expected, events[k]);
        EXPECT_EQ(GetParam().recover, events[k].recovered);
        // The event list the database keeps and the fully read events must agree on contact and
        // time at the same position.
        EXPECT_EQ(opened.database.Events()[k].contact, events[k].contact);
        EXPECT_EQ(opened.database.Events()[k].time, events[k].time);
    }
    // The streamed message is built only when the expectation fails, so front() is reached only
    // when a problem exists.
    EXPECT_TRUE(opened.Problems().empty()) << opened.Problems().front();
}

TEST_P(EachVersion, ReadsTheOwnerGroupsAndContacts) {
    const OpenedDatabase opened(WriteHistoryDatabase(Sample(GetParam())), GetParam().recover);
    // Checks the owner record in every layout; the password fields are covered by
    // NeverCarriesThePasswords.
    const HistoryOwner& owner = opened.database.Owner();
    EXPECT_EQ(Owner, owner.number);
    EXPECT_EQ("annie", owner.nick);
    EXPECT_EQ("Ann", owner.first);
    EXPECT_EQ("Lee", owner.last);
    EXPECT_EQ((std::vector<std::string>{"ann@example.com", "ann@work.example", "ann@old.example"}), owner.emails);
    ASSERT_EQ(2u, opened.database.Groups().size());
    EXPECT_EQ(1001u, opened.database.Groups()[1].id);
    EXPECT_EQ("Work", opened.database.Groups()[1].name);
    const std::vector<HistoryContact>& contacts = opened.database.Contacts();
    ASSERT_EQ(3u, contacts.size());
    EXPECT_EQ(Bob, contacts[0].number);
    EXPECT_EQ("Bob at work", contacts[0].displayName);
    EXPECT_EQ("bobby", contacts[0].nick);
    EXPECT_EQ("Bob", contacts[0].first);
    EXPECT_EQ("Hill", contacts[0].last);
    EXPECT_EQ((std::vector<std::string>{"bob@example.com", "bob2@example.com"}), contacts[0].emails);
    EXPECT_EQ(1001u, contacts[0].group);
    // The three contacts' status values 2, 3 and 5 must map to these three flag combinations.
    EXPECT_TRUE(contacts[0].onList && !contacts[0].awaitingAuthorization && !contacts[0].removed);
    EXPECT_TRUE(contacts[1].onList && contacts[1].awaitingAuthorization && !contacts[1].removed);
    EXPECT_TRUE(!contacts[2].onList && contacts[2].removed);
    // Contacts also carry the mode: recovered only when read by scanning.
    for (const HistoryContact& contact : contacts) EXPECT_EQ(GetParam().recover, contact.recovered);
}

// The account's password (and 99a's mail password) are in the owner's record; nothing
// read, and no problem line, may carry them, even when the record around them is damaged.
TEST_P(EachVersion, NeverCarriesThePasswords) {
    const WrittenFiles files = WriteHistoryDatabase(Sample(GetParam()));
    // Collects every string the reader exposes, including each problem line, and fails if any
    // contains the password substring.
    const auto check = [](const HistoryDatabase& database, const std::vector<HistoryEvent>& events) {
        std::vector<std::string> seen;
        for (const ReadProblem& problem : database.Problems()) seen.push_back(problem.Line());
        const HistoryOwner& owner = database.Owner();
        seen.insert(seen.end(), {owner.nick, owner.first, owner.last});
        seen.insert(seen.end(), owner.emails.begin(), owner.emails.end());
        for (const HistoryGroup& group : database.Groups()) seen.push_back(group.name);
        for (const HistoryContact& contact : database.Contacts()) {
            seen.insert(seen.end(), {contact.displayName, contact.nick, contact.first, contact.last});
            seen.insert(seen.end(), contact.emails.begin(), contact.emails.end());
        }
        for (const HistoryEvent& event : events) {
            seen.insert(seen.end(), {event.text, event.rtf, event.utf8, event.address, event.nick, event.first, event.last, event.email, event.fileName});
        }
        for (const std::string& text : seen) {
            EXPECT_EQ(std::string::npos, text.find("secret-word")) << text;
        }
    };
    {
        const OpenedDatabase opened(files, GetParam().recover);
        check(opened.database, opened.Events());
    }
    // The owner's record cut at every 16th byte: its length then runs past the file.
    const std::size_t ownerEnd = files.ownerOffset + 4 + (static_cast<unsigned char>(files.data[files.ownerOffset]) | static_cast<unsigned char>(files.data[files.ownerOffset + 1]) << 8);
    // Cuts start 8 bytes in and step by 16 until the record's end.
    for (std::size_t cut = files.ownerOffset + 8; cut < ownerEnd; cut += 16) {
        std::string data = files.data;
        // Shorten the record's own length instead, so that it ends inside its fields.
        const std::uint32_t length = static_cast<std::uint32_t>(cut - files.ownerOffset - 4);
        // Written little-endian over all four length bytes.
        for (int k = 0; k < 4; ++k) data[files.ownerOffset + k] = static_cast<char>(length >> (8 * k));
        try {
            // Only the data file changes; the index is the original one.
            const OpenedDatabase opened(files.index, data, GetParam().recover);
            check(opened.database, opened.Events());
        } catch (const HistoryError& error) {
            EXPECT_EQ(std::string::npos, std::string(error.what()).find("secret-word"));
        }
    }
}

TEST_P(EachVersion, ReadsMoreThanOneIndexPage) {
    WrittenDatabase db = Sample(GetParam());
    db.events.clear();
    // Even k come from Carol and odd k from Bob, with distinct times and texts, so order and
    // content can be checked per entry.
    for (std::uint32_t k = 0; k < 1500; ++k) db.events.push_back({k % 2 ? Bob : Carol, 1000000000 + k, "message " + std::to_string(k)});
    const WrittenFiles files = WriteHistoryDatabase(db);
    // Makes sure the 1500 events gave an index large enough to span more than one page, so the
    // test reads across pages.
    ASSERT_GT(files.index.size(), 2u * 20205);
    const OpenedDatabase opened(files, GetParam().recover);
    const std::vector<HistoryEvent> events = opened.Events();
    ASSERT_EQ(1500u, events.size());
    for (std::uint32_t k = 0; k < 1500; ++k) {
        EXPECT_EQ("message " + std::to_string(k), events[k].text);
        // Entries follow the three contacts: event k is entry 2004 + k, as in the first event of
        // ReportsAnEntryWhoseRecordIsNotThereAndRecoversIt.
        EXPECT_EQ(2001 + 3 + k, events[k].entry);
    }
}

// A database keeps records of every release it went through, each in its own layout. A
// user record stamped by a release later than the database's is read by its stamp all the
// same, and labelled damaged: the releases a database went through are its own and older.
TEST_P(EachVersion, ReadsContactsWrittenInOtherReleasesLayouts) {
    WrittenDatabase db = Sample(GetParam());
    // One contact and one event per layout stamp, in ascending order.
    const std::vector<std::uint16_t> stamps = {205, 318, 431, 455, 515, 533, 545};
    // The first stamp of a release after each version's: 99b, 2000a, 2000b, 2001a, none.
    const std::map<int, std::uint16_t> firstLater = {{10, 300}, {14, 400}, {17, 455}, {18, 500}, {19, 0xFFFF}};
    for (std::uint16_t stamp : stamps) {
        // Number 500000 + stamp makes each contact, and the event that names it, traceable to its
        // stamp.
        WrittenContact contact{500000u + stamp, "old " + std::to_string(stamp), "nick", "First", "Last", {"e@example.com"}, 1000, 2, stamp};
        db.contacts.push_back(contact);
        WrittenEvent event{500000u + stamp, 1000000000, "from layout " + std::to_string(stamp)};
        event.stamp = stamp;
        db.events.push_back(event);
    }
    const WrittenFiles files = WriteHistoryDatabase(db);
    const OpenedDatabase opened(files, GetParam().recover);
    std::vector<std::string> expectedProblems;
    for (std::size_t k = 0; k < stamps.size(); ++k) {
        // Only stamps at or after the version's first later release are reported. For version 17
        // that is 455, 515, 533 and 545: four problems. Version 19's 0xFFFF matches none.
        if (stamps[k] < firstLater.at(GetParam().version)) continue;
        // Contact 3 + k is entry 2004 + k, and its offset comes from the writer.
        expectedProblems.push_back("entry " + std::to_string(2001 + 3 + k) + " at offset " + std::to_string(files.contactOffsets[3 + k]) +
                                   " of the data file: exported labelled damaged: its version stamp (" + std::to_string(stamps[k]) +
                                   ") is of a later release than the database");
    }
    EXPECT_EQ(expectedProblems, opened.Problems());
    // Every contact is kept, including those labelled damaged.
    ASSERT_EQ(3 + stamps.size(), opened.database.Contacts().size());
    const std::vector<HistoryEvent> events = opened.Events();
    ASSERT_EQ(1 + stamps.size(), events.size());
    for (std::size_t k = 0; k < stamps.size(); ++k) {
        const std::uint16_t stamp = stamps[k];
        SCOPED_TRACE(stamp);
        // Each extra contact is read by its own stamp's layout, whatever the database's version.
        const HistoryContact& contact = opened.database.Contacts()[3 + k];
        EXPECT_EQ(500000u + stamp, contact.number);
        EXPECT_EQ("old " + std::to_string(stamp), contact.displayName);
        EXPECT_EQ("First", contact.first);
        EXPECT_EQ(std::vector<std::string>{"e@example.com"}, contact.emails);
        EXPECT_EQ("from layout " + std::to_string(stamp), events[1 + k].text);
    }
}

TEST_P(EachVersion, KeepsAContactWithoutANumber) {
    WrittenDatabase db = Sample(GetParam());
    // Number 0 with status 2 and no group; it must be kept as a separate contact, not dropped.
    db.contacts.push_back({0, "just a name", "", "", "", {}, 0, 2});
    const OpenedDatabase opened(WriteHistoryDatabase(db), GetParam().recover);
    ASSERT_EQ(4u, opened.database.Contacts().size());
    EXPECT_EQ(0u, opened.database.Contacts()[3].number);
    EXPECT_EQ("just a name", opened.database.Contacts()[3].displayName);
}

// An emptied index entry, a stale identical copy of a record in slots no entry names, and
// a root node that leads to parts of the chain twice: each event is read once.
TEST_P(EachVersion, ReadsEachEventOnceDespiteIndexOddities) {
    WrittenDatabase db = Sample(GetParam());
    db.events.push_back({Carol, 1000000001, "second"});
    // Writes an emptied index entry, an identical stale copy of a record in unindexed slots, and a
    // root that reaches parts of the chain twice.
    db.deadSlot = db.staleCopy = db.treeRoot = true;
    const WrittenFiles files = WriteHistoryDatabase(db);
    ASSERT_NE(0u, files.staleCopyOffset);
    const OpenedDatabase opened(files, GetParam().recover);
    const std::vector<HistoryEvent> events = opened.Events();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ("hello Bob", events[0].text);
    EXPECT_EQ("second", events[1].text);
    // The first event's offset must be the real record, not the stale copy.
    EXPECT_EQ(files.eventOffsets[0], opened.database.Events()[0].offset);
    EXPECT_TRUE(opened.Problems().empty()) << opened.Problems().front();
}

// Recovery beside a sound index: what the index reaches stays as read through it, a stale
// copy of it is no second event, and a record the index no longer leads to is recovered.
TEST(HistoryIndex, RecoveryBesideTheIndexAddsOnlyWhatItNoLongerReaches) {
    // The stale copy is written so that the scan beside the index must still not count that record
    // twice.
    WrittenDatabase db = Sample(17);
    db.staleCopy = true;
    const WrittenFiles before = WriteHistoryDatabase(db);
    db.events.push_back({Carol, 1000000001, "forgotten by the index"});
    const WrittenFiles after = WriteHistoryDatabase(db);
    ASSERT_EQ(before.eventOffsets[0], after.eventOffsets[0]) << "the writer lays the first records out alike";

    // The older index over the newer data file: the index does not reach the new event.
    const OpenedDatabase exact(before.index, after.data, false);
    ASSERT_EQ(1u, exact.database.Events().size());
    // Without recovery, nothing beyond the index is scanned.
    EXPECT_FALSE(exact.database.ScannedBesidesIndex());

    MemoryBytes index(before.index), data(after.data);
    // With the recover option and a readable index, the index is used and the scan only adds what
    // it misses.
    const HistoryDatabase recovered(&index, data, HistoryReadOptions{true});
    ASSERT_EQ(2u, recovered.Events().size());
    EXPECT_FALSE(recovered.Recovered()) << "the index was used";
    EXPECT_TRUE(recovered.ScannedBesidesIndex());
    // Events reached through the index stay unlabelled; only the scanned addition is marked
    // recovered.
    EXPECT_FALSE(recovered.Events()[0].recovered);
    EXPECT_TRUE(recovered.Events()[1].recovered);
    EXPECT_EQ("forgotten by the index", recovered.ReadEvent(recovered.Events()[1]).text);
    // Contacts the index reaches are not added again by the scan.
    EXPECT_EQ(exact.database.Contacts().size(), recovered.Contacts().size()) << "no contact twice";
}

TEST(HistoryIndex, ScansTheDataFileWhenThereIsNoIndex) {
    // The third argument opens without the index, so the only problem expected is the one naming
    // the missing index file.
    const OpenedDatabase opened(WriteHistoryDatabase(Sample(14)), false, false);
    EXPECT_TRUE(opened.database.Recovered());
    EXPECT_EQ(14, opened.database.Version());
    ASSERT_EQ(1u, opened.database.Events().size());
    EXPECT_TRUE(opened.Events()[0].recovered);
    ASSERT_EQ(1u, opened.AllProblems().size());
    EXPECT_NE(std::string::npos, opened.AllProblems()[0].find("no index file"));
}

TEST(HistoryIndex, ScansTheDataFileWhenTheIndexIsUnreadable) {
    const WrittenFiles files = WriteHistoryDatabase(Sample(17));
    // Three unreadable indexes: an empty one, one with bytes 16 to 19 replaced to give an unknown
    // version, and one with bytes 12 to 15 replaced to put the root off the slots.
    const std::vector<std::pair<const char*, std::string>> indexes = {
        {"empty", ""},
        {"unknown version", files.index.substr(0, 16) + std::string("\x63\0\0\0", 4) + files.index.substr(20)},
        {"root off the slots", files.index.substr(0, 12) + std::string("\x15\0\0\0", 4) + files.index.substr(16)},
    };
    for (const auto& [name, index] : indexes) {
        SCOPED_TRACE(name);
        const OpenedDatabase opened(index, files.data);
        EXPECT_TRUE(opened.database.Recovered());
        // The scan alone finds all three contacts and the one event.
        EXPECT_EQ(3u, opened.database.Contacts().size());
        EXPECT_EQ(1u, opened.database.Events().size());
        ASSERT_FALSE(opened.AllProblems().empty());
        // The first problem line must say the data file was scanned.
        EXPECT_NE(std::string::npos, opened.AllProblems()[0].find("scanned"));
    }
}

TEST(HistoryIndex, StopsAtAChainThatLoopsBack) {
    WrittenDatabase db = Sample(10);
    db.events.push_back({Carol, 1000000001, "second"});
    WrittenFiles files = WriteHistoryDatabase(db);
    // The last leaf's next pointer (at +8 of its slot) back to the first leaf.
    const std::size_t lastLeaf = files.indexUsed - 20, firstLeaf = 0x14 + 205 + 20;
    for (int k = 0; k < 4; ++k) files.index[lastLeaf + 8 + k] = static_cast<char>(firstLeaf >> (8 * k));
    const OpenedDatabase opened(files);
    // A loop is handled by stopping the walk, not by falling back to recovery, and every record is
    // still read once.
    EXPECT_FALSE(opened.database.Recovered());
    EXPECT_EQ(2u, opened.database.Events().size());
    EXPECT_EQ(3u, opened.database.Contacts().size());
}

// The leaf is damaged, the record is not: the scan the fault sets off finds it again.
TEST(HistoryIndex, ReportsAnEntryWhoseRecordIsNotThereAndRecoversIt) {
    WrittenDatabase db = Sample(17);
    db.events.push_back({Carol, 1000000001, "second"});
    WrittenFiles files = WriteHistoryDatabase(db);
    // The first event's leaf is the fifth (owner, three contacts before it): point it past the data.
    const std::size_t leaf = 0x14 + 205 + 20 * 5;
    // 64 bytes past the end of the data file.
    const std::uint32_t past = static_cast<std::uint32_t>(files.data.size() + 64);
    // The record offset sits at +16 of the leaf slot and is written little-endian.
    for (int k = 0; k < 4; ++k) files.index[leaf + 16 + k] = static_cast<char>(past >> (8 * k));
    const OpenedDatabase opened(files);
    const std::vector<HistoryEvent> events = opened.Events();
    ASSERT_EQ(2u, events.size());
    // Events read through the index come first; the record found again by the scan follows,
    // labelled recovered.
    EXPECT_EQ("second", events[0].text);
    EXPECT_FALSE(events[0].recovered);
    EXPECT_EQ("hello Bob", events[1].text);
    EXPECT_TRUE(events[1].recovered);
    EXPECT_EQ(1u, opened.database.RecoveredRecords());
    ASSERT_EQ(2u, opened.AllProblems().size());
    // One line for the damaged entry and one summary line for the scan that follows.
    EXPECT_EQ("entry 2004 at offset " + std::to_string(past) +
                  " of the data file: it lies past the end of the data file: the index entry is damaged, the record was found by scanning",
              opened.AllProblems()[0]);
    // The problem's outcome marks the fault as in the index, not the record.
    EXPECT_EQ(ReadProblem::Outcome::Index, opened.database.Problems()[0].outcome);
    EXPECT_EQ("the index is damaged and no longer leads to 1 records: found by scanning the data file, they are labelled recovered",
              opened.AllProblems()[1]);
}

// A record of a kind this reader does not read (here a reminder-like signature) that the
// index names is no fault: the index is sound, and no scan brings back what lies in freed
// slots (a message deleted for good).
TEST(HistoryIndex, ARecordOfAnotherKindIsNoFault) {
    WrittenDatabase db = Sample(17);
    db.events.push_back({Carol, 1000000001, "second"});
    db.staleCopy = true;
    WrittenFiles files = WriteHistoryDatabase(db);
    // Changing one byte makes the stale copy differ from every indexed record, so a scan would
    // treat it as a separate deleted message.
    files.data[files.staleCopyOffset + 0x2A + 1] = 'X';  // no longer a copy: a message deleted for good
    // Overwrites 16 bytes of the second event's record to give it a signature this reader does not
    // read.
    files.data.replace(files.eventOffsets[1] + 0x0C, 16, std::string(16, '\x11'));
    const OpenedDatabase opened(files);
    // The index is sound, so no scan runs: the freed-slot message stays unread and the unread
    // record is no problem.
    EXPECT_TRUE(opened.AllProblems().empty()) << opened.AllProblems().front();
    EXPECT_EQ(0u, opened.database.RecoveredRecords());
    ASSERT_EQ(1u, opened.Events().size());
    EXPECT_EQ("hello Bob", opened.Events()[0].text);

    // Zeroing the first four bytes of the first event's record puts a fault in a record the index
    // names; the scan it sets off also brings back the message in freed slots.
    const OpenedDatabase damaged(files.index, files.data.substr(0, files.eventOffsets[0]) + std::string(4, '\0') +
                                                   files.data.substr(files.eventOffsets[0] + 4));
    EXPECT_EQ(1u, damaged.database.RecoveredRecords()) << "a fault elsewhere has the deleted message found";
}

}  // namespace
