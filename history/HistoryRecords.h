#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the messenger's databases hold, as they hold it. Every text here is the stored
// bytes, in the Windows code page of the machine that wrote them; nothing is converted
// until it is shown.

enum class EventKind {
    Message,
    Url,
    Added,  // "you were added"
    AuthorizationRequest,
    AuthorizationGranted,
    AuthorizationDenied,
    ContactList,  // contacts sent
    ChatRequest,
    FileRequest,
    System,
    WebPager,
    EmailExpress,
    Other,  // "event of type N", with its text
};

// One event of the history. The reader splits stored texts at their 0xFE separators and
// puts each field where it belongs; fields a kind does not have stay empty.
struct HistoryEvent {
    std::uint32_t entry = 0;  // the database entry number
    std::uint16_t type = 0;   // the stored event type
    EventKind kind = EventKind::Other;
    std::uint32_t contact = 0;  // the other party's number
    std::uint32_t time = 0;     // seconds since 1970, as stored (the writer's clock)
    bool sent = false;
    bool unread = false;
    bool deleted = false;    // in Deleted Items
    bool recovered = false;  // found by scanning the data file, not through the index
    bool timeKnown = true;       // false: no time stored, or one no message can have
    bool directionKnown = true;  // false: the sent field is damaged
    // What is damaged in the record and could not be read, one note each; empty when it
    // was read whole. The fields above are what could still be read.
    std::vector<std::string> damage;

    // The message, request or reason; for Other, the whole stored text.
    std::string text;
    // The long form's copies of a message: RTF as stored, and UTF-8 (already UTF-8).
    std::string rtf;
    std::string utf8;
    // Url: the description is text, the address here.
    std::string address;
    // Added, AuthorizationRequest, System, WebPager, EmailExpress: who it is from.
    std::string nick, first, last, email;
    // ContactList: each contact sent, number and nickname.
    std::vector<std::pair<std::uint32_t, std::string>> contacts;
    // FileRequest: the file offered.
    std::string fileName;
    std::uint32_t fileSize = 0;
};

struct HistoryGroup {
    std::uint32_t id = 0;
    std::string name;
};

// A contact of the owner's list (or one that was on it).
struct HistoryContact {
    std::uint32_t number = 0;
    std::string displayName;  // the name the owner gave them
    std::string nick, first, last;
    std::vector<std::string> emails;
    std::uint32_t group = 0;  // HistoryGroup::id; 0 for none
    bool onList = false;
    bool awaitingAuthorization = false;
    bool removed = false;
    bool recovered = false;
    // What is damaged in the record; the fields above are what could still be read.
    std::vector<std::string> damage;
};

// The account whose database it is. Its password is never read into memory.
struct HistoryOwner {
    std::uint32_t number = 0;
    std::string nick, first, last;
    std::vector<std::string> emails;
};

// Where one event lies in the data file, and enough of it to sort and group events
// without holding their texts.
struct EventPlace {
    std::uint32_t contact = 0;
    std::uint32_t time = 0;
    std::uint64_t offset = 0;
    bool recovered = false;
    bool timeKnown = true;
    // The entry number the index named for a record that carries another; 0 when they agree.
    std::uint32_t indexedEntry = 0;
};
