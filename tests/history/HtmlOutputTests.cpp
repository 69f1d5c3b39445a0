/*
 * Tests the HTML side of an export. HtmlWithLinks escapes message text and links only http, https,
 * ftp and www addresses. SafeLinkTarget and RelativeUrl build href values, and RenderContactPage
 * and RenderIndexPage assemble whole pages from ExportFacts, ContactSummary and ShownEvent values.
 * The helpers below fill those structures with a fixed owner, contact and message, so each test
 * changes only what it checks. One page is compared byte for byte. The rest search the output for
 * the fragments that carry a rule, such as the class names, labels and escaping of an event.
 */
#include "history/HtmlPages.h"
#include "history/HtmlText.h"

#include <gtest/gtest.h>

namespace {

// The owner, the code page rule and the time rule are printed as given in page headers.
// databaseVersion is printed on the index page.
ExportFacts Facts() {
    ExportFacts facts;
    facts.ownerName = "Bob";
    facts.ownerNumber = 1001;
    facts.codePageRule = "Windows code page 1252";
    facts.timeRule = "times as stored";
    facts.databaseVersion = 14;
    return facts;
}

ContactSummary Alice() {
    ContactSummary summary;
    summary.contact.number = 123456;
    summary.contact.name = "Alice & Co";
    summary.fileStem = "123456 Alice & Co";
    summary.events = 2;
    // 951782400 is shown as 2000-02-29 00:00:00 and 951782460 as 00:01:00. The index lists only
    // the date part of first and last.
    summary.first = 951782400;
    summary.last = 951782460;
    return summary;
}

// Only time, direction and body are set. kind and the flags keep their defaults, which render as a
// plain received or sent message.
ShownEvent Message(std::int64_t time, bool sent, const std::string& body) {
    ShownEvent event;
    event.time = time;
    event.sent = sent;
    event.body = body;
    return event;
}

TEST(HtmlText, EscapesEverythingAndLinksOnlyWebAddresses) {
    struct Case {
        std::string text, html;
    };
    const Case cases[] = {
        {"<script>alert('x')</script> & \"q\"", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;"},
        {"two\nlines", "two<br>lines"},
        {"see http://a.example/x?y=1&z=2.", "see <a href=\"http://a.example/x?y=1&amp;z=2\">http://a.example/x?y=1&amp;z=2</a>."},
        {"(www.example.org)", "(<a href=\"http://www.example.org\">www.example.org</a>)"},
        {"HTTPS://A.EXAMPLE/b", "<a href=\"HTTPS://A.EXAMPLE/b\">HTTPS://A.EXAMPLE/b</a>"},
        {"ftp://f.example/file\nnext", "<a href=\"ftp://f.example/file\">ftp://f.example/file</a><br>next"},
        {"javascript:alert(1)", "javascript:alert(1)"},
        {"mailto:a@b.example data:text/html,x file:///c:/", "mailto:a@b.example data:text/html,x file:///c:/"},
        {"xhttp://a.example", "xhttp://a.example"},
        {"http:// alone, www. alone", "http:// alone, www. alone"},
        {"http://a.example/\"onmouseover=\"x", "<a href=\"http://a.example/\">http://a.example/</a>&quot;onmouseover=&quot;x"},
    };
    // The input is streamed on failure to tell the cases apart.
    for (const Case& test : cases) EXPECT_EQ(HtmlWithLinks(test.text), test.html) << test.text;
}

TEST(HtmlText, LinksAnAddressOnlyWhenItIsWholeAndSafe) {
    // An empty result means the address is not linked. That happens for < or > in it, a space
    // anywhere including in front, or a scheme that is not linked.
    EXPECT_EQ(SafeLinkTarget("http://a.example/?q=<1>"), "");
    EXPECT_EQ(SafeLinkTarget("http://a.example/ x"), "");
    EXPECT_EQ(SafeLinkTarget("javascript:alert(1)"), "");
    EXPECT_EQ(SafeLinkTarget(" http://a.example/"), "");
    EXPECT_EQ(SafeLinkTarget("www.a.example/?a=1&b=2"), "http://www.a.example/?a=1&amp;b=2");
    // Space, & and # are percent-encoded as %20, %26 and %23, and backslashes become slashes, so
    // stored file names work as links.
    EXPECT_EQ(RelativeUrl("123 Alice & Co.html"), "123%20Alice%20%26%20Co.html");
    EXPECT_EQ(RelativeUrl("chats\\Ann #1.txt"), "chats/Ann%20%231.txt");
}

// The whole page of a two-message conversation, as written by hand.
TEST(HtmlPages, ContactPageOfTwoMessages) {
    // The first message is received and holds markup and a www address. The second, 60 seconds
    // later, is sent.
    const std::vector<ShownEvent> events = {Message(951782400, false, "Hi <b>Bob</b>\nsee www.example.com"),
                                            Message(951782460, true, "Thanks!")};
    // A received event is headed by the contact's name and a sent one by the owner's. The class
    // list is event, then the direction, then the kind.
    const std::string expected =
        "<!DOCTYPE html>\n"
        "<html lang=\"en\">\n"
        "<head>\n"
        "<meta charset=\"utf-8\">\n"
        "<title>History with Alice &amp; Co (123456)</title>\n"
        "<style>\n"
        "body{font-family:sans-serif;max-width:50em;margin:1em auto;padding:0 1em;color:#000;background:#fff}\n"
        "table{border-collapse:collapse}td,th{border:1px solid #999;padding:.2em .5em;text-align:left;vertical-align:top}\n"
        ".event{margin:.6em 0;padding:.3em .6em;border-left:4px solid #69c;page-break-inside:avoid}\n"
        ".event.sent{border-left-color:#9c6}.event.notice{background:#f3f3f3}\n"
        ".head{margin:0;color:#444;font-size:.9em}.who{font-weight:bold}\n"
        ".label{border:1px solid #888;border-radius:3px;padding:0 .3em;margin-left:.3em;font-size:.85em}\n"
        ".body{margin:.2em 0 0;white-space:pre-wrap;overflow-wrap:anywhere}\n"
        ".deleted .body{color:#666}.damage{margin:.2em 0 0;color:#a00;font-size:.9em}\n"
        "</style>\n"
        "</head>\n"
        "<body>\n"
        "<p><a href=\"index.html\">All contacts</a></p>\n"
        "<h1>Alice &amp; Co (123456)</h1>\n"
        "<ul class=\"facts\">\n"
        "<li>Owner: Bob (1001)</li>\n"
        "<li>Code page: Windows code page 1252</li>\n"
        "<li>Times: times as stored</li>\n"
        "</ul>\n"
        "<div class=\"event received message\">\n"
        "<p class=\"head\"><span class=\"time\">2000-02-29 00:00:00</span> <span class=\"who\">Alice &amp; Co</span></p>\n"
        "<p class=\"body\">Hi &lt;b&gt;Bob&lt;/b&gt;<br>see <a href=\"http://www.example.com\">www.example.com</a></p>\n"
        "</div>\n"
        "<div class=\"event sent message\">\n"
        "<p class=\"head\"><span class=\"time\">2000-02-29 00:01:00</span> <span class=\"who\">Bob</span></p>\n"
        "<p class=\"body\">Thanks!</p>\n"
        "</div>\n"
        "</body>\n"
        "</html>\n";
    // The whole page must match, so a change to the style sheet or the order of the markup must
    // update this text.
    EXPECT_EQ(RenderContactPage(Facts(), Alice(), events), expected);
}

TEST(HtmlPages, ContactPageMarksEventsAndNeverLinksUnsafeAddresses) {
    ShownEvent url = Message(951782400, false, "<script>x</script>");
    url.kind = EventKind::Url;
    url.address = "javascript:alert(1)";
    url.deleted = true;
    url.recovered = true;
    url.unread = true;
    // Time 0 is printed as time unknown.
    ShownEvent safe = Message(0, false, "Site");
    safe.kind = EventKind::Url;
    safe.address = "http://example.com/?a=1&b=2";
    // Both events are of kind Url, so each address is shown apart from its body.
    const std::string page = RenderContactPage(Facts(), Alice(), {url, safe});
    // The body's markup is escaped, so no <script occurs anywhere on the page.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("href=\"javascript"), std::string::npos);
    // An address that SafeLinkTarget refuses is shown as escaped text in an address paragraph, not
    // as a link.
    EXPECT_NE(page.find("<p class=\"address\">javascript:alert(1)</p>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"http://example.com/?a=1&amp;b=2\">http://example.com/?a=1&amp;b=2</a>"), std::string::npos);
    // A Url event also gets the notice class. Each set flag adds its class in the order deleted,
    // recovered, unread, and a matching label follows the URL label.
    EXPECT_NE(page.find("<div class=\"event received url notice deleted recovered unread\">"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"label\">URL</span> <span class=\"label\">deleted</span> "
                        "<span class=\"label\">recovered</span> <span class=\"label\">unread</span>"),
              std::string::npos);
    EXPECT_NE(page.find("<span class=\"time\">time unknown</span>"), std::string::npos);
}

// A damaged event says so, and what is damaged, above what could be read; one whose
// direction is lost names no sender.
TEST(HtmlPages, ContactPageLabelsDamagedEvents) {
    ShownEvent damaged = Message(951782400, true, "half");
    // sent is true, yet with directionKnown false the sender is printed as unknown while the class
    // still says sent.
    damaged.directionKnown = false;
    damaged.damage = {"its direction (7) is neither sent nor received", "its text does not end where its length says"};
    const std::string page = RenderContactPage(Facts(), Alice(), {damaged});
    EXPECT_NE(page.find("<div class=\"event sent message damaged\">"), std::string::npos) << page;
    EXPECT_NE(page.find("<span class=\"who\">Sender unknown</span> <span class=\"label\">damaged</span>"), std::string::npos) << page;
    // The damage lines are joined with "; " after "Damaged: " and stand above the body paragraph.
    EXPECT_NE(page.find("<p class=\"damage\">Damaged: its direction (7) is neither sent nor received; its text does not end where "
                        "its length says</p>\n<p class=\"body\">half</p>"),
              std::string::npos)
        << page;
}

TEST(HtmlPages, IndexListsContactsFilesOfTheFormatsChosenProblemsAndOtherFiles) {
    ExportFacts facts = Facts();
    // recovered adds the note that the history was read by scanning the data file.
    facts.recovered = true;
    facts.problems = {"Entry 7: <broken> record"};
    facts.otherFiles = {"chats/Ann & me.txt"};
    ContactSummary unlisted;
    unlisted.contact.number = 777;
    unlisted.contact.name = "777";
    // A number not on the list gets a label beside its name. With no events, its count is 0 and
    // its date cells stay empty.
    unlisted.contact.isContact = false;
    unlisted.fileStem = "777";
    ExportFormats formats;
    // With text turned off, .txt links are left out while the page and JSON links stay.
    formats.text = false;
    const std::string page = RenderIndexPage(facts, {Alice(), unlisted}, formats);
    EXPECT_NE(page.find("<h1>History of Bob (1001)</h1>"), std::string::npos);
    EXPECT_NE(page.find("<li>Code page: Windows code page 1252</li>"), std::string::npos);
    EXPECT_NE(page.find("<li>Database version: 14</li>"), std::string::npos);
    EXPECT_NE(page.find("recovered by scanning the data file"), std::string::npos);
    // Each row links the contact's files through RelativeUrl of the file stem plus extension.
    EXPECT_NE(page.find("<tr><td>123456</td><td>Alice &amp; Co</td><td>2</td><td>2000-02-29</td><td>2000-02-29</td>"
                        "<td><a href=\"123456%20Alice%20%26%20Co.html\">page</a> "
                        "<a href=\"123456%20Alice%20%26%20Co.json\">JSON</a></td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<td>777 <span class=\"label\">not on the contact list</span></td><td>0</td><td></td><td></td>"),
              std::string::npos);
    EXPECT_EQ(page.find("Co.txt"), std::string::npos) << "no text files were chosen";
    EXPECT_NE(page.find("<li>Entry 7: &lt;broken&gt; record</li>"), std::string::npos);
    // Problems and other file names are escaped like message text, and other files are linked by
    // their relative URL.
    EXPECT_NE(page.find("<li><a href=\"chats/Ann%20%26%20me.txt\">chats/Ann &amp; me.txt</a></li>"), std::string::npos);
}

}  // namespace
