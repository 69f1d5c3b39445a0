#pragma once

#include "history/HistoryRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// The history as the outputs show it: every text UTF-8, every time moved by the rule chosen.

struct ShownEvent {
    std::int64_t time = 0;  // seconds since 1970, after the time rule; 0: time unknown
    // Where the event stands in its conversation: its own time, or for one whose time is
    // unknown the time of the event before it (else after it). Readers that need a time
    // for every event take this one.
    std::int64_t placeTime = 0;
    bool directionKnown = true;
    // What is damaged in the record (plain English, one note each); empty when read whole.
    std::vector<std::string> damage;
    EventKind kind = EventKind::Message;
    std::uint16_t type = 0;
    bool sent = false;
    bool unread = false;
    bool deleted = false;
    bool recovered = false;
    // What the event says, lines separated by '\n'; for events that are not messages it
    // includes what they carry (who asked, the contacts sent, the file offered).
    std::string body;
    // A web address the event carries (Url), shown as a link.
    std::string address;
};

struct ShownContact {
    std::uint32_t number = 0;  // 0: a contact record without a number
    std::string name;          // the name to show: the owner's name for them, else nick, else the number
    std::string nick, first, last;
    std::vector<std::string> emails;
    std::string group;
    bool onList = false;
    bool awaitingAuthorization = false;
    bool removed = false;
    bool recovered = false;
    bool isContact = true;  // false: only events from this number, no contact record
};

// One contact's line in the index and contacts.csv.
struct ContactSummary {
    ShownContact contact;
    std::size_t events = 0;
    std::size_t damaged = 0;           // of the events, those labelled damaged
    std::int64_t first = 0, last = 0;  // times of the first and last event with a time; both 0 when none
    std::string fileStem;              // the contact's page, text and JSON are fileStem + .html/.txt/.json
};

// What the whole export says about itself, on every page.
struct ExportFacts {
    std::string ownerName;
    std::uint32_t ownerNumber = 0;
    std::string codePageRule;  // e.g. "Windows code page 1252"
    std::string timeRule;      // e.g. "as stored, by the clock of the computer that wrote them"
    int databaseVersion = 0;
    bool recovered = false;
    // Read through the index, and the data file scanned for records it no longer reaches.
    bool scannedBesidesIndex = false;
    // What could not be read, and why: the kinds of problem, grouped, a few lines.
    std::vector<std::string> problems;
    // The file of the export that lists every problem; empty when there is none.
    std::string problemsFile;
    std::vector<std::string> otherFiles;     // saved chats, bookmarks, DBase files: listed and copied
};

// Which files the export writes; the index links only these.
struct ExportFormats {
    bool html = true;
    bool text = true;
    bool json = true;
    bool csv = true;  // contacts.csv, linked from the index

    bool operator==(const ExportFormats& other) const {
        return html == other.html && text == other.text && json == other.json && csv == other.csv;
    }
};
