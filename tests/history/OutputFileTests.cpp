/*
 * Tests three writers of export files: RenderContactsCsv with its field quoting in CsvField,
 * RenderMirandaJson and RenderContactText. Helpers build a fixed ExportFacts, a ContactSummary and
 * ShownEvent values. ParseCsv reads the CSV back by the RFC 4180 rules, so the CSV test compares
 * fields rather than raw text. The JSON is parsed with nlohmann::json and checked member by
 * member. The text page is compared whole, byte order mark included.
 */
#include "history/ContactsCsv.h"
#include "history/MirandaJson.h"
#include "history/TextPages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The UTF-8 byte order mark that starts the CSV and text outputs.
const std::string ByteOrderMark = "\xEF\xBB\xBF";

ExportFacts Facts() {
    ExportFacts facts;
    facts.ownerName = "Bob";
    facts.ownerNumber = 1001;
    facts.codePageRule = "Windows code page 1251";
    facts.timeRule = "times moved by +1 hour";
    return facts;
}

ContactSummary Contact(std::uint32_t number, const std::string& name) {
    ContactSummary summary;
    summary.contact.number = number;
    summary.contact.name = name;
    summary.fileStem = std::to_string(number) + " " + name;
    return summary;
}

ShownEvent Event(std::int64_t time, bool sent, bool unread, const std::string& body) {
    ShownEvent event;
    event.time = time;
    // placeTime is where an event is placed in time. Here it equals time, and the JSON test sets
    // it apart for an event whose time is lost.
    event.placeTime = time;
    event.sent = sent;
    event.unread = unread;
    event.body = body;
    return event;
}

// The rows of an RFC 4180 text, its fields unquoted; fails the test on anything else.
std::vector<std::vector<std::string>> ParseCsv(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    // The row in progress always holds at least one field, so text with no comma still yields one
    // field.
    std::vector<std::string> row(1);
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        // A quote opens a quoted field only at a field's start. Inside it, two quotes stand for
        // one and a single quote ends the field, while commas and line ends are kept as text.
        if (c == '"' && row.back().empty()) {
            for (++i;; ++i) {
                if (i >= csv.size()) {
                    ADD_FAILURE() << "unterminated quoted field";
                    return rows;
                }
                if (csv[i] == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                    row.back() += '"';
                    ++i;
                } else if (csv[i] == '"') {
                    break;
                } else {
                    row.back() += csv[i];
                }
            }
        } else if (c == ',') {
            row.emplace_back();
        } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            rows.push_back(row);
            row.assign(1, std::string());
            ++i;
        } else {
            EXPECT_TRUE(c != '"' && c != '\r' && c != '\n') << "bare quote or line end at " << i;
            row.back() += c;
        }
    }
    // After the last CRLF the pending row is back to one empty field. Anything else means text
    // follows the last line end.
    EXPECT_EQ(row, std::vector<std::string>(1)) << "the last row ends with CRLF";
    return rows;
}

TEST(ContactsCsv, QuotesFieldsAsRfc4180) {
    EXPECT_EQ(CsvField("plain text"), "plain text");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(CsvField("cr\r"), "\"cr\r\"");
    // An empty field stays empty rather than becoming a pair of quotes.
    EXPECT_EQ(CsvField(""), "");
}

// A spreadsheet runs a cell that starts like a formula; with the apostrophe it is text.
TEST(ContactsCsv, CellsThatLookLikeFormulasBecomeText) {
    // Text starting with =, +, -, @, tab or CR gets an apostrophe in front. Quoting is then
    // applied to the result, so the CR and comma cases are also quoted. An = later in the text, or
    // a plain number, is left alone.
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+1 555", "'+1 555"},
        {"-x", "'-x"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tpad", "'\tpad"},
        {"\rback", "\"'\rback\""},
        {"=a,b", "\"'=a,b\""},
        {"a=b", "a=b"},
        {"123456", "123456"},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(ContactsCsv, ReadsBackAsOneRowPerContact) {
    ContactSummary ann = Contact(123456, "Ann, \"the\" best");
    ann.contact.nick = "an\nn";
    ann.contact.first = "Ann";
    ann.contact.last = "Lee";
    ann.contact.emails = {"a@example.org", "b@example.org"};
    ann.contact.group = "Friends";
    ann.contact.onList = true;
    ann.events = 3;
    ann.damaged = 1;
    ann.first = 951782400;
    ann.last = 951782460;
    // Number 0 is written as an empty cell.
    ContactSummary none = Contact(0, "Contact without a number");
    none.contact.removed = true;
    none.contact.recovered = true;
    const std::string csv = RenderContactsCsv({ann, none});
    // The byte order mark is checked, then cut off before parsing.
    ASSERT_EQ(csv.compare(0, 3, ByteOrderMark), 0);
    const auto rows = ParseCsv(csv.substr(3));
    // E-mails are joined with "; ", flags read yes or no, and times show date and time. A contact
    // without events leaves first and last empty.
    const std::vector<std::vector<std::string>> expected = {
        {"number", "name", "nickname", "first name", "last name", "e-mails", "group", "on list",
         "awaiting authorization", "removed", "recovered", "events", "damaged events", "first", "last"},
        {"123456", "Ann, \"the\" best", "an\nn", "Ann", "Lee", "a@example.org; b@example.org", "Friends", "yes", "no",
         "no", "no", "3", "1", "2000-02-29 00:00:00", "2000-02-29 00:01:00"},
        {"", "Contact without a number", "", "", "", "", "", "no", "no", "yes", "yes", "0", "0", "", ""},
    };
    EXPECT_EQ(rows, expected);
}

TEST(MirandaJson, ParsesBackWithTheMembersMirandaReads) {
    ShownEvent url = Event(951782460, false, true, "Our site");
    url.kind = EventKind::Url;
    url.address = "http://example.com/";
    // Its time unknown, placed after the first: the JSON carries that neighbour's time.
    ShownEvent lost = Event(0, false, false, "half a messa");
    // The lost event's time is 0, but it is placed at the first event's time, which the JSON must
    // carry.
    lost.placeTime = 951782400;
    lost.damage = {"the fields after its text are zeros: its direction and time are lost"};
    const std::vector<ShownEvent> events = {Event(951782400, true, false, "Hi \"Ann\"\n\xD1\x8E"), url, lost};
    const nlohmann::json root = nlohmann::json::parse(RenderMirandaJson(Facts(), Contact(123456, "Ann"), events));

    EXPECT_EQ(root.at("info").at("proto"), "ICQ");
    EXPECT_EQ(root.at("info").at("UIN").at("value"), 123456);
    EXPECT_EQ(root.at("info").at("UIN").at("type"), 4);
    EXPECT_EQ(root.at("info").at("Nick").at("value"), "Ann");
    EXPECT_EQ(root.at("export").at("times"), "times moved by +1 hour");
    const nlohmann::json& history = root.at("history");
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].at("type"), 0);
    EXPECT_EQ(history[0].at("timestamp"), 951782400);
    EXPECT_EQ(history[0].at("isotime"), "2000-02-29T00:00:00Z");
    // The sent, read first event gives "mr", and the received, unread URL event gives an empty
    // string.
    EXPECT_EQ(history[0].at("flags"), "mr");
    EXPECT_EQ(history[0].at("body"), "Hi \"Ann\"\n\xD1\x8E");
    EXPECT_FALSE(history[0].contains("time")) << "Miranda would read it first, as local time";
    EXPECT_EQ(history[1].at("type"), 0);
    EXPECT_EQ(history[1].at("isotime"), "2000-02-29T00:01:00Z");
    EXPECT_EQ(history[1].at("flags"), "");
    // A URL event is exported as type 0 with the text, a newline and the address as its body.
    EXPECT_EQ(history[1].at("body"), "Our site\nhttp://example.com/");
    // An event with a known time and no damage carries no export member.
    EXPECT_FALSE(history[1].contains("export"));
    EXPECT_EQ(history[2].at("isotime"), "2000-02-29T00:00:00Z");
    EXPECT_EQ(history[2].at("timestamp"), 951782400);
    EXPECT_EQ(history[2].at("export").at("timeUnknown"), true);
    EXPECT_EQ(history[2].at("export").at("damaged")[0], lost.damage[0]);
    // The root's export member counts damaged events and events without a time.
    EXPECT_EQ(root.at("export").at("damagedEvents"), 1);
    EXPECT_EQ(root.at("export").at("eventsWithoutTime"), 1);
}

TEST(TextPages, HeaderThenOneBlockPerEventInWindowsLines) {
    ShownEvent request = Event(0, false, false, "Authorization request from Ann: let me in");
    request.kind = EventKind::AuthorizationRequest;
    request.deleted = true;
    const std::string text =
        RenderContactText(Facts(), Contact(123456, "Ann"), {Event(951782400, true, false, "one\ntwo"), request});
    // Lines end in CRLF, and newlines inside a body become CRLF too. Events are parted by an empty
    // line. The head line joins time, sender and bracketed labels with two spaces each.
    EXPECT_EQ(text, ByteOrderMark +
                        "History with Ann (123456)\r\n"
                        "Owner: Bob (1001)\r\n"
                        "Code page: Windows code page 1251\r\n"
                        "Times: times moved by +1 hour\r\n"
                        "Events: 2\r\n"
                        "\r\n"
                        "2000-02-29 00:00:00  Bob\r\n"
                        "one\r\n"
                        "two\r\n"
                        "\r\n"
                        "time unknown  Ann  [Authorization request]  [deleted]\r\n"
                        "Authorization request from Ann: let me in\r\n");
}

TEST(TextPages, AnOwnerWithoutANameIsShownByNumber) {
    ExportFacts facts = Facts();
    facts.ownerName.clear();
    const std::string text = RenderContactText(facts, Contact(123456, "Ann"), {Event(951782400, true, false, "hi")});
    // Without an owner name the number stands in its place, both in the header and as the sender
    // of sent events.
    EXPECT_NE(text.find("Owner: 1001\r\n"), std::string::npos);
    EXPECT_NE(text.find("2000-02-29 00:00:00  1001\r\nhi\r\n"), std::string::npos);
}

}  // namespace
