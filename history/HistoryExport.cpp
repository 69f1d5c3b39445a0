#include "history/HistoryExport.h"

#include "history/HistoryDatabase.h"
#include "history/ShownHistory.h"
#include "history/TextDecoder.h"
#include "platform/CancelRequest.h"
#include "platform/ProgressBar.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

std::string Joined(const std::string& first, const std::string& second) {
    if (first.empty()) return second;
    if (second.empty()) return first;
    return first + " " + second;
}

std::string OwnerName(const HistoryOwner& owner, const TextDecoder& decoder) {
    if (!owner.nick.empty()) return decoder.ToUtf8(owner.nick);
    const std::string name = Joined(decoder.ToUtf8(owner.first), decoder.ToUtf8(owner.last));
    return name.empty() ? std::to_string(owner.number) : name;
}

// One contact's line of the export, and where its events lie.
struct ContactToExport {
    ShownContact contact;
    std::vector<EventPlace> places;
};

std::vector<ContactToExport> ContactsToExport(const HistoryDatabase& database, const TextDecoder& decoder) {
    std::map<std::uint32_t, std::vector<EventPlace>> byNumber;
    for (const EventPlace& place : database.Events()) byNumber[place.contact].push_back(place);
    std::vector<ContactToExport> contacts;
    for (const HistoryContact& contact : database.Contacts()) {
        ContactToExport entry{ShowContact(contact, database.Groups(), decoder), {}};
        // A number listed twice keeps its events with its first record.
        const auto events = byNumber.find(contact.number);
        if (contact.number != 0 && events != byNumber.end()) {
            entry.places = std::move(events->second);
            byNumber.erase(events);
        }
        contacts.push_back(std::move(entry));
    }
    // Events from numbers that are no contact are kept, under their number.
    for (auto& [number, places] : byNumber) contacts.push_back({ShowNumberOnly(number), std::move(places)});
    return contacts;
}

class DatabaseExport {
public:
    DatabaseExport(const ExportOptions& options, ExportFiles& files, ExportSummary& summary)
        : options_(options), files_(files), summary_(summary) {}

    void Run(const DatabasePair& pair, const std::string& folder, const std::vector<std::string>& otherFiles,
             ProgressBar* bar, CancelRequest* cancel) {
        std::unique_ptr<HistoryDatabase> database;
        try {
            database = std::make_unique<HistoryDatabase>(pair.index.get(), *pair.data, HistoryReadOptions{options_.recover});
        } catch (const HistoryError& error) {
            summary_.unreadable.push_back(pair.where + ": " + error.what());
            return;
        }
        ++summary_.databases;
        const TextDecoder& decoder = *options_.decoder;
        ExportFacts facts;
        facts.ownerName = OwnerName(database->Owner(), decoder);
        facts.ownerNumber = database->Owner().number;
        facts.codePageRule = "Windows code page " + std::to_string(decoder.DefaultCodePage());
        facts.timeRule = TimeRuleText(options_.timeOffsetSeconds);
        facts.databaseVersion = database->Version();
        facts.recovered = database->Recovered();
        if (!pair.index) facts.problems.push_back("the index file (" + pair.number + ".idx) is missing: the records were found by scanning the data file");
        facts.problems.insert(facts.problems.end(), database->Problems().begin(), database->Problems().end());
        facts.otherFiles = otherFiles;
        if (!database->Problems().empty())
            summary_.unreadable.push_back(pair.where + ": " + std::to_string(database->Problems().size()) +
                                          " records could not be read (index.html lists them)");

        std::vector<ContactToExport> contacts = ContactsToExport(*database, decoder);
        std::vector<ShownContact> shown;
        for (const ContactToExport& contact : contacts) shown.push_back(contact.contact);
        const std::vector<std::string> stems = ContactFileStems(shown);
        if (bar) {
            bar->SetMax(static_cast<int>(std::min<std::size_t>(contacts.size(), 1u << 30)));
            bar->SetPosition(0);
        }
        std::vector<ContactSummary> summaries;
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            if (CancelRequested(cancel)) throw WorkCancelled();
            summaries.push_back(ExportConversation(*database, facts, contacts[i], stems[i], folder));
            contacts[i].places = {};
            if (bar) {
                bar->SetPosition(static_cast<int>(i + 1));
                bar->Update();
            }
        }
        summary_.contacts += summaries.size();
        if (options_.formats & ExportCsv) files_.Write(folder + "contacts.csv", ContactsCsv(summaries));
        if (options_.formats & ExportHtml) files_.Write(folder + "index.html", IndexHtml(facts, summaries, options_.formats));
    }

private:
    ContactSummary ExportConversation(const HistoryDatabase& database, ExportFacts& facts, ContactToExport& contact,
                                      const std::string& stem, const std::string& folder) {
        std::stable_sort(contact.places.begin(), contact.places.end(),
                         [](const EventPlace& a, const EventPlace& b) { return a.time < b.time; });
        std::vector<ShownEvent> events;
        for (const EventPlace& place : contact.places) {
            try {
                events.push_back(ShowEvent(database.ReadEvent(place), *options_.decoder, options_.timeOffsetSeconds));
                if (place.recovered) ++summary_.recovered;
            } catch (const HistoryError& error) {
                facts.problems.push_back(error.what());
            }
        }
        summary_.events += events.size();
        ContactSummary summary{contact.contact, events.size(), 0, 0, stem};
        if (!events.empty()) {
            summary.first = events.front().time;
            summary.last = events.back().time;
        }
        if (options_.formats & ExportHtml)
            files_.Write(folder + stem + ".html", ConversationHtml(facts, contact.contact, events));
        if (options_.formats & ExportText)
            files_.Write(folder + stem + ".txt", ConversationText(facts, contact.contact, events));
        if (options_.formats & ExportJson)
            files_.Write(folder + stem + ".json", ConversationJson(facts, contact.contact, events));
        return summary;
    }

    const ExportOptions& options_;
    ExportFiles& files_;
    ExportSummary& summary_;
};

// False when the file could not be read to its end.
bool ReadWhole(const DatabaseBytes& bytes, std::string& whole) {
    whole.assign(static_cast<std::size_t>(bytes.Size()), '\0');
    return whole.empty() || bytes.ReadAt(0, &whole[0], whole.size());
}

}  // namespace

std::string TimeRuleText(std::int64_t offsetSeconds) {
    if (offsetSeconds == 0) return "times as stored: the clock of the computer that wrote them";
    const std::int64_t minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    std::string offset = std::to_string(minutes / 60);
    if (minutes % 60) offset += ":" + std::string(minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
    return "times as stored, moved by " + std::string(offsetSeconds < 0 ? "-" : "+") + offset + " hours";
}

ExportSummary ExportHistory(const HistorySource& source, const ExportOptions& options, ExportFiles& files,
                            ProgressBar* bar, CancelRequest* cancel) {
    ExportSummary summary;
    summary.unreadable = source.problems;
    std::vector<std::string> otherFiles;
    for (const CopiedFile& file : source.files) {
        if (CancelRequested(cancel)) throw WorkCancelled();
        const std::string name = file.folder + "/" + file.name;
        std::string bytes;
        if (!ReadWhole(*file.bytes, bytes)) {
            summary.unreadable.push_back(name + " could not be read to its end: it was not copied");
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
    const bool oneFolderEach = chosen.size() > 1;
    DatabaseExport database(options, files, summary);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (bar) bar->ShowFileCount(i + 1, chosen.size());
        // The files the source holds beside the databases belong to the whole installation:
        // with one folder each, the list above them names them.
        database.Run(*chosen[i], oneFolderEach ? chosen[i]->number + "/" : std::string(),
                     oneFolderEach ? std::vector<std::string>() : otherFiles, bar, cancel);
    }
    if (oneFolderEach && (options.formats & ExportHtml)) {
        std::vector<std::string> accounts;
        for (const DatabasePair* pair : chosen) accounts.push_back(pair->number);
        files.Write("index.html", AccountsHtml(accounts, otherFiles));
    }
    return summary;
}
