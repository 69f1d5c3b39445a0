/*
 * Renders the export's HTML pages as whole strings: the index of one database, the page of one
 * conversation, the list of accounts above several databases, and the page for a database that
 * could not be read. Every page is PageStart, a body and PageEnd with one inline style sheet, so
 * each page opens without other files. Texts from the history go through EscapeHtml, file links
 * through Link, and event bodies through HtmlWithLinks. The class names EventBlock sets are the
 * ones the style sheet's event rules match.
 */
#include "history/HtmlPages.h"

#include "history/EventLabels.h"
#include "history/HtmlText.h"
#include "history/ShownTime.h"

namespace {

// Inlined in every page. .event.sent changes the border of sent events, .notice gives events with
// a kind label a grey background, and .deleted greys the body when a state named deleted is added
// as a class.
const char* const PageStyle =
    "body{font-family:sans-serif;max-width:50em;margin:1em auto;padding:0 1em;color:#000;background:#fff}\n"
    "table{border-collapse:collapse}td,th{border:1px solid #999;padding:.2em .5em;text-align:left;vertical-align:top}\n"
    ".event{margin:.6em 0;padding:.3em .6em;border-left:4px solid #69c;page-break-inside:avoid}\n"
    ".event.sent{border-left-color:#9c6}.event.notice{background:#f3f3f3}\n"
    ".head{margin:0;color:#444;font-size:.9em}.who{font-weight:bold}\n"
    ".label{border:1px solid #888;border-radius:3px;padding:0 .3em;margin-left:.3em;font-size:.85em}\n"
    ".body{margin:.2em 0 0;white-space:pre-wrap;overflow-wrap:anywhere}\n"
    ".deleted .body{color:#666}.damage{margin:.2em 0 0;color:#a00;font-size:.9em}\n";

// The page declares UTF-8, so every text put into it must already be UTF-8.
std::string PageStart(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + EscapeHtml(title) +
           "</title>\n<style>\n" + PageStyle + "</style>\n</head>\n<body>\n";
}

const char* const PageEnd = "</body>\n</html>\n";

std::string Item(const std::string& label, const std::string& text) {
    return "<li>" + EscapeHtml(label) + ": " + EscapeHtml(text) + "</li>\n";
}

std::string OwnerText(const ExportFacts& facts) { return NameAndNumber(facts.ownerName, facts.ownerNumber); }

std::string FactsList(const ExportFacts& facts) {
    return "<ul class=\"facts\">\n" + Item("Owner", OwnerText(facts)) + Item("Code page", facts.codePageRule) +
           Item("Times", facts.timeRule) + "</ul>\n";
}

// The path goes through RelativeUrl and is escaped for the attribute; the link text is escaped
// separately.
std::string Link(const std::string& path, const std::string& text) {
    return "<a href=\"" + EscapeHtml(RelativeUrl(path)) + "\">" + EscapeHtml(text) + "</a>";
}

// The saved chats, bookmarks and old databases copied beside the pages, each linked.
std::string OtherFilesList(const std::vector<std::string>& files) {
    // No files: no heading either.
    if (files.empty()) return std::string();
    std::string list = "<h2>Other files, copied as they are</h2>\n<ul class=\"files\">\n";
    // Each path is "folder/name" from the top of the export, as ExportHistory names them, and is
    // shown as its own link text.
    for (const std::string& file : files) list += "<li>" + Link(file, file) + "</li>\n";
    return list + "</ul>\n";
}

// Links only the formats written, in the order page, text, JSON, separated by spaces.
std::string ContactRow(const ContactSummary& summary, const ExportFormats& formats) {
    const ShownContact& contact = summary.contact;
    std::string files;
    const auto addFile = [&](bool written, const char* extension, const char* text) {
        if (!written) return;
        if (!files.empty()) files += " ";
        files += Link(summary.fileStem + extension, text);
    };
    addFile(formats.html, ".html", "page");
    addFile(formats.text, ".txt", "text");
    addFile(formats.json, ".json", "JSON");
    std::string notes;
    // "removed" shows only for a contact that is on record; notes join with commas. Example: a
    // number off the list, recovered, with 2 damaged events reads "not on the contact list,
    // recovered, 2 damaged".
    if (!contact.isContact) notes = "not on the contact list";
    else if (contact.removed) notes = "removed";
    if (contact.recovered) notes += std::string(notes.empty() ? "" : ", ") + "recovered";
    if (summary.damaged) notes += (notes.empty() ? "" : ", ") + std::to_string(summary.damaged) + " damaged";
    const bool any = summary.events > 0;
    // Number 0 leaves its cell empty, and First and Last stay empty when there are no events.
    return "<tr><td>" + (contact.number != 0 ? std::to_string(contact.number) : std::string()) + "</td><td>" +
           EscapeHtml(contact.name) + (notes.empty() ? "" : " <span class=\"label\">" + EscapeHtml(notes) + "</span>") +
           "</td><td>" + std::to_string(summary.events) + "</td><td>" + (any ? DateText(summary.first) : "") +
           "</td><td>" + (any ? DateText(summary.last) : "") + "</td><td>" + files + "</td></tr>\n";
}

std::string EventBlock(const ExportFacts& facts, const ShownContact& contact, const ShownEvent& event) {
    // An event with a kind label is a notice: it gets the notice class and the label beside its
    // time.
    const std::string kindLabel = KindLabel(event.kind);
    std::string classes = "event " + std::string(event.sent ? "sent" : "received") + " " + KindClass(event.kind);
    if (!kindLabel.empty()) classes += " notice";
    std::string labels;
    if (!kindLabel.empty()) labels += " <span class=\"label\">" + EscapeHtml(kindLabel) + "</span>";
    // Each state label is both a class, for the style sheet, and a visible label.
    for (const std::string& state : StateLabels(event)) {
        classes += " " + state;
        labels += " <span class=\"label\">" + state + "</span>";
    }
    std::string block = "<div class=\"" + classes + "\">\n<p class=\"head\"><span class=\"time\">" + TimeText(event.time) +
                        "</span> <span class=\"who\">" + EscapeHtml(Author(event, facts, contact)) + "</span>" + labels +
                        "</p>\n";
    // Damage notes come before the body, so a reader sees what is missing before the text.
    if (!event.damage.empty()) block += "<p class=\"damage\">" + EscapeHtml(DamageText(event)) + "</p>\n";
    block += "<p class=\"body\">" + HtmlWithLinks(event.body) + "</p>\n";
    if (!event.address.empty()) {
        // The address becomes a link only when SafeLinkTarget gives a target; otherwise it is
        // shown as plain escaped text.
        const std::string target = SafeLinkTarget(event.address);
        block += "<p class=\"address\">" +
                 (target.empty() ? EscapeHtml(event.address)
                                 : "<a href=\"" + target + "\">" + EscapeHtml(event.address) + "</a>") +
                 "</p>\n";
    }
    return block + "</div>\n";
}

}  // namespace

std::string RenderIndexPage(const ExportFacts& facts, const std::vector<ContactSummary>& contacts,
                            const ExportFormats& formats) {
    std::string page = PageStart("History of " + OwnerText(facts)) + "<h1>History of " + EscapeHtml(OwnerText(facts)) +
                       "</h1>\n" + FactsList(facts);
    // recovered takes precedence over scannedBesidesIndex; the plain index text shows only when
    // neither is set.
    page += "<ul class=\"database\">\n" + Item("Database version", std::to_string(facts.databaseVersion)) +
            Item("Records", facts.recovered ? "recovered by scanning the data file: some may be missing or old"
                            : facts.scannedBesidesIndex
                                ? "read through the index; the data file was scanned for records the index no longer "
                                  "leads to, which are labelled recovered"
                                : "read through the index") +
            "</ul>\n";
    page += "<h2>Contacts</h2>\n";
    // No contacts: a sentence instead of an empty table.
    if (contacts.empty()) {
        page += "<p>No contacts and no events were found.</p>\n";
    } else {
        page += "<table>\n<tr><th>Number</th><th>Name</th><th>Events</th><th>First</th><th>Last</th><th>Files</th></tr>\n";
        for (const ContactSummary& contact : contacts) page += ContactRow(contact, formats);
        page += "</table>\n";
    }
    // Linked only when the CSV format is on, the same condition under which DatabaseExport writes
    // contacts.csv.
    if (formats.csv) page += "<p>The contacts as a table for a spreadsheet: " + Link("contacts.csv", "contacts.csv") + "</p>\n";
    if (!facts.problems.empty()) {
        page += "<h2>What could not be read</h2>\n<ul class=\"problems\">\n";
        for (const std::string& problem : facts.problems) page += "<li>" + EscapeHtml(problem) + "</li>\n";
        page += "</ul>\n";
        // The lines above are grouped and may be capped by the caller; the file link shows only
        // when problemsFile is set.
        if (!facts.problemsFile.empty())
            page += "<p>Every problem, one a line: " + Link(facts.problemsFile, facts.problemsFile) + "</p>\n";
    }
    return page + OtherFilesList(facts.otherFiles) + PageEnd;
}

std::string RenderContactPage(const ExportFacts& facts, const ContactSummary& contact,
                              const std::vector<ShownEvent>& events) {
    const std::string title = NameAndNumber(contact.contact.name, contact.contact.number);
    // "index.html" is linked as it is, since each contact page sits in the same folder as its
    // index page.
    std::string page = PageStart("History with " + title) + "<p><a href=\"index.html\">All contacts</a></p>\n<h1>" +
                       EscapeHtml(title) + "</h1>\n" + FactsList(facts);
    if (events.empty()) page += "<p>No events.</p>\n";
    for (const ShownEvent& event : events) page += EventBlock(facts, contact.contact, event);
    return page + PageEnd;
}

std::string RenderAccountsPage(const std::vector<AccountLink>& accounts, const std::vector<std::string>& otherFiles) {
    std::string page = PageStart("ICQ history") + "<h1>ICQ history</h1>\n";
    // No accounts: a page that says so and lists only the copied files.
    if (accounts.empty()) return page + "<p>This source holds no history database.</p>\n" + OtherFilesList(otherFiles) + PageEnd;
    page += "<p>This source holds the databases of several accounts.</p>\n<ul>\n";
    for (const AccountLink& account : accounts)
        page += "<li>" + Link(account.number + "/index.html", account.number) +
                (account.read ? "" : " <span class=\"label\">could not be read</span>") + "</li>\n";
    return page + "</ul>\n" + OtherFilesList(otherFiles) + PageEnd;
}

std::string RenderUnreadablePage(const std::string& where, const std::string& why,
                                 const std::vector<std::string>& otherFiles) {
    // Both where and why are escaped, since the file name and the error text come from outside the
    // page.
    return PageStart("History that could not be read") + "<h1>History that could not be read</h1>\n<p>The database " +
           EscapeHtml(where) + " could not be read: " + EscapeHtml(why) +
           "</p>\n<p>Nothing of it was exported. Keep the file: a later Brimvel may read it, and "
           "<code>kiv export --scrub</code> makes a copy without your messages to send with a report.</p>\n" +
           OtherFilesList(otherFiles) + PageEnd;
}
