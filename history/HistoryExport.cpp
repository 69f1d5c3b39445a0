/*
 * Turns a history source into export files written through ExportFiles. ExportHistory first copies
 * the source's loose files under names the system can spell back, then chooses the databases to
 * export, all of them or one account's. It hands each chosen database in turn to one
 * DatabaseExport, into the top folder when only one is chosen and into a folder named by account
 * number when there are several. DatabaseExport opens the database, pairs each contact and
 * unlisted number with its event places, renders one conversation at a time, then writes the
 * problem list, the CSV and the index page. Every step adds its counts and problem lines to the
 * one ExportSummary the caller gets back.
 */
#include "history/HistoryExport.h"

#include "history/ContactsCsv.h"
#include "history/DatabaseLayout.h"
#include "history/FileStems.h"
#include "history/HistoryDatabase.h"
#include "history/HtmlPages.h"
#include "history/MirandaJson.h"
#include "history/ShownEvents.h"
#include "history/ShownHistory.h"
#include "history/TextPages.h"
#include "platform/CancelRequest.h"
#include "platform/ProgressBar.h"
#include "platform/TextDecoder.h"
#include "platform/Utf8FileNames.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

// An owner with number 0 and all three names empty is taken as a record that could not be read and
// gets a fixed text; otherwise the stored names are decoded to UTF-8 and ContactName composes
// them, with an empty second argument.
std::string OwnerName(const HistoryOwner& owner, const TextDecoder& decoder) {
    // A database whose owner's record could not be read.
    if (owner.number == 0 && owner.nick.empty() && owner.first.empty() && owner.last.empty()) return "Unknown owner";
    return ContactName(owner.number, std::string(), decoder.ToUtf8(owner.nick), decoder.ToUtf8(owner.first),
                       decoder.ToUtf8(owner.last));
}

// One contact of the export, and where its events lie.
struct ContactToExport {
    ContactSummary summary;
    std::vector<EventPlace> places;
};

// Events are grouped by contact number first, each group keeping the order database.Events()
// gives. The result lists contacts in the order Contacts() gives, then every number that has
// events but no contact record, in ascending number order since std::map is ordered. File stems
// are assigned in one call over copies of all the summaries and copied back by position, so that
// call must keep their count and order.
std::vector<ContactToExport> ContactsToExport(const HistoryDatabase& database, const TextDecoder& decoder) {
    std::map<std::uint32_t, std::vector<EventPlace>> byNumber;
    for (const EventPlace& place : database.Events()) byNumber[place.contact].push_back(place);
    std::vector<ContactToExport> contacts;
    for (const HistoryContact& contact : database.Contacts()) {
        ContactToExport entry;
        entry.summary.contact = ShowContact(contact, database.Groups(), decoder);
        // A number listed twice keeps its events with its first record.
        const auto events = byNumber.find(contact.number);
        // A contact numbered 0 never takes events here; events stored under number 0 stay in
        // byNumber and are exported below as an unlisted number.
        if (contact.number != 0 && events != byNumber.end()) {
            entry.places = std::move(events->second);
            // Erasing the group leaves byNumber with only the numbers no contact claimed, and
            // makes a later record of the same number find nothing.
            byNumber.erase(events);
        }
        contacts.push_back(std::move(entry));
    }
    // Events from numbers that are no contact are kept, under their number.
    for (auto& [number, places] : byNumber) {
        ContactToExport entry;
        // The shown contact is built from the number alone, as there is no record to read names
        // from.
        entry.summary.contact = ShowUnlistedNumber(number);
        entry.places = std::move(places);
        contacts.push_back(std::move(entry));
    }
    std::vector<ContactSummary> summaries;
    for (const ContactToExport& contact : contacts) summaries.push_back(contact.summary);
    AssignFileStems(summaries);
    for (std::size_t i = 0; i < contacts.size(); ++i) contacts[i].summary.fileStem = summaries[i].fileStem;
    return contacts;
}

// At most this many grouped lines go onto the index page; problems.txt still lists every problem.
constexpr std::size_t ProblemLinesShown = 20;

// The time each event of a conversation is placed by: its own, or for one whose time is
// unknown the time of the nearest event before it in the database (else after it), so
// that it keeps its place. A conversation without any time takes the earliest the
// messenger can have written.
std::vector<std::uint32_t> PlaceTimes(const std::vector<EventPlace>& places) {
    // Example: times [unknown, 100, unknown, unknown, 200] become [0, 100, 100, 100, 200] in the
    // forward pass, and the backward pass fills the leading 0 from the next known time, giving
    // [100, 100, 100, 100, 200]. A known time of 0 resets before to 0, so unknown events after it
    // are filled from the next known time instead.
    std::vector<std::uint32_t> times(places.size(), 0);
    std::uint32_t before = 0;
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (places[k].timeKnown) before = places[k].time;
        times[k] = places[k].timeKnown ? places[k].time : before;
    }
    std::uint32_t after = 0;
    // Counts down from size to 0 without the unsigned index wrapping; only unknown times the
    // forward pass left at 0 are filled here.
    for (std::size_t k = places.size(); k-- > 0;) {
        if (places[k].timeKnown) after = places[k].time;
        else if (times[k] == 0) times[k] = after != 0 ? after : layout::EarliestTime;
    }
    return times;
}

// Exports one database pair per Run, writing through the shared ExportFiles and adding to the
// shared ExportSummary. ExportHistory keeps one object for all chosen databases, and Run replaces
// problems_ each time so problems never carry over from the previous database.
class DatabaseExport {
public:
    DatabaseExport(const ExportOptions& options, ExportFiles& files, ExportSummary& summary)
        : options_(options), files_(files), summary_(summary) {}

    // False when the database could not be read at all; its folder then holds a page that says why.
    bool Run(const DatabasePair& pair, const std::string& folder, const std::vector<std::string>& otherFiles,
             ProgressBar* bar, CancelRequest* cancel) {
        std::unique_ptr<HistoryDatabase> database;
        try {
            // pair.index is null when the .idx is missing; the recover option is passed through. A
            // HistoryError here means nothing of the database can be exported.
            database = std::make_unique<HistoryDatabase>(pair.index.get(), *pair.data, HistoryReadOptions{options_.recover});
        } catch (const HistoryError& error) {
            // A line in summary.unreadable makes Complete() false for the whole export.
            summary_.unreadable.push_back(pair.where + ": " + error.what());
            // The page above the accounts links every account's index, and the window opens
            // the top one: each leads to the reason.
            if (options_.formats.html)
                files_.Write(folder + "index.html", RenderUnreadablePage(Utf8FileName(pair.where), error.what(), otherFiles));
            return false;
        }
        // Counted only once the database has opened, so an unreadable one is not among the
        // databases exported.
        ++summary_.databases;
        const TextDecoder& decoder = *options_.decoder;
        ExportFacts facts;
        facts.ownerName = OwnerName(database->Owner(), decoder);
        facts.ownerNumber = database->Owner().number;
        facts.codePageRule = "Windows code page " + std::to_string(decoder.DefaultCodePage()) +
                             " (a message that names its own code page is read in that one)";
        facts.timeRule = TimeRuleText(options_.timeOffsetSeconds);
        facts.databaseVersion = database->Version();
        facts.recovered = database->Recovered();
        facts.scannedBesidesIndex = database->ScannedBesidesIndex();
        // problems_ starts from what reading the database met; ExportConversation appends events
        // that fail to read, and TellProblems reports the whole list.
        problems_ = database->Problems();
        facts.otherFiles = otherFiles;

        std::vector<ContactToExport> contacts = ContactsToExport(*database, decoder);
        if (bar) {
            bar->BeginPhase("Exporting contact", std::string());
            // The maximum is capped at 2^30 so the cast to int cannot overflow on a huge contact
            // count.
            bar->SetMax(static_cast<int>(std::min<std::size_t>(contacts.size(), 1u << 30)));
            bar->SetPosition(0);
        }
        std::vector<ContactSummary> summaries;
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            // Cancel is checked before each contact: files already written stay, and the exception
            // leaves this database's problems file, CSV and index page unwritten.
            if (CancelRequested(cancel)) throw WorkCancelled();
            summaries.push_back(ExportConversation(*database, facts, contacts[i], folder));
            // Releasing the places once the conversation is written keeps only the current
            // conversation's data in memory.
            contacts[i].places = {};
            if (bar) {
                bar->SetPosition(static_cast<int>(i + 1));
                bar->Update();
                bar->ShowFileCount(i + 1, contacts.size());
            }
        }
        summary_.contacts += summaries.size();
        // Must run after every conversation, as they append to problems_, and before the index
        // page, since it fills facts.problems, which RenderIndexPage shows.
        TellProblems(pair, *database, folder, facts);
        if (options_.formats.csv) files_.Write(folder + "contacts.csv", RenderContactsCsv(summaries));
        if (options_.formats.html)
            files_.Write(folder + "index.html", RenderIndexPage(facts, summaries, options_.formats));
        return true;
    }

private:
    // Every problem into problems.txt, the kinds of them onto the index page, and a line
    // naming the database into the summary when it was not read whole.
    void TellProblems(const DatabasePair& pair, const HistoryDatabase& database, const std::string& folder, ExportFacts& facts) {
        // Damaged and unreadable counts come from problems_, recovered from the database; all
        // three are added to the summary even when there are no problems.
        const std::size_t damaged = CountOutcome(problems_, ReadProblem::Outcome::Damaged);
        const std::size_t unreadable = CountOutcome(problems_, ReadProblem::Outcome::Unreadable);
        const std::size_t recovered = database.RecoveredRecords();
        summary_.damaged += damaged;
        summary_.unreadableRecords += unreadable;
        summary_.recovered += recovered;
        // No problems: no problems.txt and no problem section on the index page.
        if (problems_.empty()) return;
        std::string all;
        for (const ReadProblem& problem : problems_) all += problem.Line() + "\r\n";
        files_.Write(folder + ProblemsFileName, all);
        facts.problems = GroupedProblemLines(problems_, ProblemLinesShown);
        facts.problemsFile = ProblemsFileName;
        // When every problem has an outcome other than Damaged, Unreadable or Index and nothing
        // was recovered, the database still gets problems.txt but no line in summary.unreadable.
        const bool lostNothing = damaged == 0 && unreadable == 0 && recovered == 0 &&
                                 CountOutcome(problems_, ReadProblem::Outcome::Index) == 0;
        if (!lostNothing)
            summary_.unreadable.push_back(pair.where + ": " + std::to_string(damaged) + " record(s) damaged, " + std::to_string(recovered) +
                                          " recovered, " + std::to_string(unreadable) + " unreadable (" + ProblemsFileName +
                                          " in the export lists them)");
    }

    ContactSummary ExportConversation(const HistoryDatabase& database, ExportFacts& facts, ContactToExport& contact,
                                      const std::string& folder) {
        // Events are ordered by place time with a stable sort, so equal times keep database order.
        // Example: times [300, unknown, 100] place as [300, 300, 100], giving order [2, 0, 1].
        const std::vector<std::uint32_t> placeTimes = PlaceTimes(contact.places);
        std::vector<std::size_t> order(contact.places.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return placeTimes[a] < placeTimes[b]; });
        std::vector<ShownEvent> events;
        ContactSummary summary = contact.summary;
        for (std::size_t k : order) {
            try {
                // An event whose record cannot be read is left out of the conversation and
                // recorded as an Unreadable problem with an empty second field.
                ShownEvent event = ShowEvent(database.ReadEvent(contact.places[k]), *options_.decoder, options_.timeOffsetSeconds);
                // The placing time is moved by the same offset passed to ShowEvent.
                event.placeTime = static_cast<std::int64_t>(placeTimes[k]) + options_.timeOffsetSeconds;
                if (!event.damage.empty()) ++summary.damaged;
                // First and last come from events with a nonzero time, in placing order: first is
                // the first such event, last the final one.
                if (event.time != 0) {
                    if (summary.first == 0) summary.first = event.time;
                    summary.last = event.time;
                }
                events.push_back(std::move(event));
            } catch (const HistoryError& error) {
                problems_.push_back({ReadProblem::Outcome::Unreadable, "", error.what()});
            }
        }
        // Only events that were read are counted; unreadable ones are not.
        summary_.events += events.size();
        summary.events = events.size();
        // folder is empty for a single database or "number/" for one folder each, so the stem is a
        // path from the export's top.
        const std::string stem = folder + summary.fileStem;
        if (options_.formats.html) files_.Write(stem + ".html", RenderContactPage(facts, summary, events));
        if (options_.formats.text) files_.Write(stem + ".txt", RenderContactText(facts, summary, events));
        if (options_.formats.json) files_.Write(stem + ".json", RenderMirandaJson(facts, summary, events));
        return summary;
    }

    const ExportOptions& options_;
    ExportFiles& files_;
    ExportSummary& summary_;
    std::vector<ReadProblem> problems_;  // of the database at hand
};

// Folds only ASCII A to Z, so names differing just in ASCII letter case count as the same when
// checked against taken; other bytes stay as they are.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The names the copied files keep in the export, "folder/name" in UTF-8 as the pages link
// them: their own, or "file N" with the extension when the system cannot write the name
// back as it was (a backup's member name in bytes of another code page).
std::vector<std::string> CopiedFileNames(const std::vector<CopiedFile>& files) {
    // A file keeps its own name only when its UTF-8 form spells back through SystemFileName to
    // exactly the stored name; the others are left empty in this first pass. Every kept name goes
    // into taken first, so the fallback names made later never clash with them.
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const CopiedFile& file : files) {
        const std::string utf8 = Utf8FileName(file.name);
        std::string spelled;
        names.push_back(SystemFileName(utf8, spelled) && spelled == file.name ? file.folder + "/" + utf8 : std::string());
        taken.insert(LowerAscii(names.back()));
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!names[i].empty()) continue;
        const std::string& name = files[i].name;
        const std::size_t dot = name.rfind('.');
        // The extension runs from the last dot, is passed through SafeFileName with 16, and is
        // dropped when it no longer starts with a dot or CanNameFile rejects it; a name without a
        // dot gets none.
        std::string extension = dot == std::string::npos ? std::string() : SafeFileName(Utf8FileName(name.substr(dot)), 16);
        if (extension.empty() || extension[0] != '.' || !CanNameFile(extension)) extension.clear();
        // One counter runs across all folders and skips names already taken. Example: with
        // Chats/File 1.txt kept, an unspellable Chats/a.txt first gets chats/file 1.txt, finds it
        // taken, and becomes Chats/file 2.txt.
        do names[i] = files[i].folder + "/file " + std::to_string(++count) + extension;
        while (!taken.insert(LowerAscii(names[i])).second);
    }
    return names;
}

}  // namespace

const char* const ProblemsFileName = "problems.txt";

std::string RecordCountsText(const ExportSummary& summary) {
    // Complete() also looks at the unreadable lines, so an export whose counts are all 0 but that
    // has such a line still gets the longer text, with its zeros.
    if (summary.Complete()) return "Every record was read whole.";
    // Example: 1 gives "1 record"; 0 and 2 give "0 records" and "2 records".
    const auto records = [](std::size_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); };
    return "Not everything could be read whole: " + records(summary.damaged) + " damaged (exported, labelled damaged), " +
           records(summary.recovered) + " recovered (found without the index, labelled recovered), " +
           records(summary.unreadableRecords) + " unreadable (not exported; " + ProblemsFileName + " lists them).";
}

std::string TimeRuleText(std::int64_t offsetSeconds) {
    if (offsetSeconds == 0) return "as stored, by the clock of the computer that wrote them";
    // The offset is shown in hours, with minutes when not whole; seconds below a minute are
    // dropped. Example: -19800 seconds is 330 minutes, "5:30", giving "moved by -5:30 hours"; 30
    // seconds gives "+0 hours".
    const std::int64_t minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    std::string offset = std::to_string(minutes / 60);
    if (minutes % 60) offset += ":" + std::string(minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
    return "as stored, moved by " + std::string(offsetSeconds < 0 ? "-" : "+") + offset + " hours";
}

ExportSummary ExportHistory(const HistorySource& source, const ExportOptions& options, ExportFiles& files,
                            ProgressBar* bar, CancelRequest* cancel) {
    ExportSummary summary;
    // The summary starts with the problems met while opening the source.
    summary.unreadable = source.problems;
    std::vector<std::string> otherFiles;
    // Names are settled and files copied before any database is exported, so each database's pages
    // can list the copied files under the names they were written with.
    const std::vector<std::string> copiedNames = CopiedFileNames(source.files);
    for (std::size_t i = 0; i < source.files.size(); ++i) {
        if (CancelRequested(cancel)) throw WorkCancelled();
        const CopiedFile& file = source.files[i];
        const std::string& name = copiedNames[i];
        std::string bytes;
        // A file that cannot be read to its end is neither written nor listed on any page.
        if (!file.bytes->ReadWhole(bytes)) {
            summary.unreadable.push_back(file.folder + "/" + file.name + " could not be read to its end: it was not copied");
            continue;
        }
        files.Write(name, bytes);
        otherFiles.push_back(name);
    }
    std::vector<const DatabasePair*> chosen;
    for (const DatabasePair& pair : source.databases)
        if (options.owner.empty() || pair.number == options.owner) chosen.push_back(&pair);
    if (!options.owner.empty() && chosen.empty())
        summary.unreadable.push_back("there is no database of account " + options.owner + " to export");
    // Only with more than one database does each get its own folder; a single one writes its pages
    // at the top.
    const bool oneFolderEach = chosen.size() > 1;
    DatabaseExport database(options, files, summary);
    std::vector<AccountLink> accounts;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // The files the source holds beside the databases belong to the whole installation:
        // with one folder each, the list above them names them.
        const bool read = database.Run(*chosen[i], oneFolderEach ? chosen[i]->number + "/" : std::string(),
                                       oneFolderEach ? std::vector<std::string>() : otherFiles, bar, cancel);
        // A false read marks the account on the accounts page as one that could not be read.
        accounts.push_back({chosen[i]->number, read});
    }
    // Without any database there is still a first page, for the window to open: it lists the files copied.
    if ((oneFolderEach || chosen.empty()) && options.formats.html)
        files.Write("index.html", RenderAccountsPage(accounts, otherFiles));
    return summary;
}
