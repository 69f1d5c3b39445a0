#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes a database pair of the messenger (<number>.idx and <number>.dat) from a
// description, in the layouts docs/history-format.md gives for database versions 10
// (ICQ 99a), 14 (99b), 17 (2000a), 18 (2000b) and 19 (2001a to 2003a). Everything is built
// in memory.
//
//   WrittenDatabase db;
//   db.version = 14;
//   db.owner = {123456, "me", "Ann", "Lee", {"ann@example.com"}, "secret"};
//   db.contacts.push_back({2222222, "Bob at work"});
//   db.events.push_back({2222222, 1000000000, "hello"});
//   const WrittenFiles files = WriteHistoryDatabase(db);  // files.index, files.data
//
// Entry numbers: the owner is 1005; contacts, then events, take 2001 onwards in order.

struct WrittenOwner {
    std::uint32_t number = 0;
    std::string nick, first, last;
    std::vector<std::string> emails;  // up to three: primary, secondary, old
    std::string password;             // written where the messenger keeps it
    std::string mailPassword;         // 99a only: the mail account's password
};

struct WrittenGroup {
    std::uint32_t id = 0;
    std::string name;
};

// Contact status values as stored: 2 on the list, 3 awaiting authorization, 5 removed.
struct WrittenContact {
    WrittenContact() = default;
    WrittenContact(std::uint32_t number, std::string displayName, std::string nick = "", std::string first = "", std::string last = "",
                   std::vector<std::string> emails = {}, std::uint32_t group = 0, std::uint32_t status = 2, std::uint16_t stamp = 0)
        : number(number), displayName(std::move(displayName)), nick(std::move(nick)), first(std::move(first)), last(std::move(last)),
          emails(std::move(emails)), group(group), status(status), stamp(stamp) {}

    std::uint32_t number = 0;  // 0: a contact record without a number
    std::string displayName, nick, first, last;
    std::vector<std::string> emails;  // up to three
    std::uint32_t group = 0;
    std::uint32_t status = 2;
    std::uint16_t stamp = 0;  // 0: the database's own version stamp; else this one's layout
};

enum class WrittenForm {
    Short,        // a message record of the first releases (every message type)
    Long,         // the later long form, with RTF and UTF-8 copies
    LaterUrl,     // a short message record under the later URL signature
    ChatRequest,
    FileRequest,
    UnreadUrl,    // 2002a's unread URL: an empty text, the URL (text) in a block after the zeros
};

struct WrittenEvent {
    WrittenEvent() = default;
    WrittenEvent(std::uint32_t contact, std::uint32_t time, std::string text, std::uint16_t type = 1, WrittenForm form = WrittenForm::Short,
                 bool sent = false)
        : contact(contact), time(time), text(std::move(text)), type(type), form(form), sent(sent) {}

    std::uint32_t contact = 0;
    std::uint32_t time = 0;
    // The stored text: fields already joined with 0xFE where the type has them.
    std::string text;
    std::uint16_t type = 1;  // 1 message, 4 URL, 6 request, 7 denied, 8 granted, 9 system, 12 added, 13 pager, 14 express, 19 contacts
    WrittenForm form = WrittenForm::Short;
    bool sent = false;
    bool unread = false;
    bool deleted = false;
    std::string rtf, utf8;  // Long
    bool withoutRtf = false;  // Long: no rich text copy at all, its length 0, as a plain message has it
    std::string fileName;   // FileRequest
    std::uint32_t fileSize = 0;
    std::uint16_t stamp = 0;  // 0: the database's own
};

struct WrittenDatabase {
    int version = 17;  // 10, 14, 17, 18 or 19
    // The version stamp of the release that wrote the records, which decides their layout;
    // 0: the version's own (StampOfVersion). Version 19 is written by 2001a to 2003a alike:
    // 515 writes 2001b's layout, 533 2002a's, 545 2003a's.
    std::uint16_t stamp = 0;
    WrittenOwner owner;
    std::vector<WrittenGroup> groups;
    std::vector<WrittenContact> contacts;
    std::vector<WrittenEvent> events;
    // An emptied entry in the index chain: a leaf whose record pointer leads nowhere.
    bool deadSlot = false;
    // An identical copy of the first event's record in slots no index entry names.
    bool staleCopy = false;
    // A root node that also points into the middle and the end of the chain, as the
    // tree form of the index does.
    bool treeRoot = false;
};

struct WrittenFiles {
    std::string index, data;
    std::uint64_t ownerOffset = 0;
    std::vector<std::uint64_t> contactOffsets, eventOffsets;  // where each record lies in data
    std::uint64_t staleCopyOffset = 0;
    // Where the last slot used ends: the rest of each file is the empty part of its page.
    std::uint64_t indexUsed = 0, dataUsed = 0;
};

WrittenFiles WriteHistoryDatabase(const WrittenDatabase& database);

// The version stamp the writer gives records of a database version.
std::uint16_t StampOfVersion(int version);
