/*
 * Turns a data record that holds a history event into a HistoryEvent. ParseEventRecord reads the
 * fields every event record shares through a ByteCursor, then the extra fields of long messages,
 * unread URLs and file requests, and fails only when the record is cut short. Every other fault it
 * can check becomes a note in the event's damage list. The stored text is then split into fields
 * by kind.
 */
#include "history/EventRecords.h"

#include "history/ByteCursor.h"
#include "history/DatabaseLayout.h"
#include "history/EventTexts.h"
#include "history/ShownTime.h"
#include "history/UnreadUrlRecords.h"

#include <algorithm>
#include <vector>

namespace {

// Used when the record kind does not settle the event kind; a type outside the list becomes Other.
EventKind KindOfType(std::uint16_t type) {
    switch (type) {
    case layout::TypeMessage: return EventKind::Message;
    case layout::TypeUrl: return EventKind::Url;
    case layout::TypeAuthorizationRequest: return EventKind::AuthorizationRequest;
    case layout::TypeAuthorizationDenied: return EventKind::AuthorizationDenied;
    case layout::TypeAuthorizationGranted: return EventKind::AuthorizationGranted;
    case layout::TypeSystem: return EventKind::System;
    case layout::TypeAdded: return EventKind::Added;
    case layout::TypeWebPager: return EventKind::WebPager;
    case layout::TypeEmailExpress: return EventKind::EmailExpress;
    case layout::TypeContacts: return EventKind::ContactList;
    default: return EventKind::Other;
    }
}

// Chat requests, file requests and unread URLs are known by their record kind, whatever the type
// field says.
EventKind KindOf(const DataRecord& record, std::uint16_t type) {
    switch (record.kind) {
    case layout::KindChatRequest: return EventKind::ChatRequest;
    case layout::KindFileRequest: return EventKind::FileRequest;
    case layout::KindUnreadUrl: return EventKind::Url;
    default: return KindOfType(type);
    }
}

template <typename Value, std::size_t Count>
bool IsOneOf(Value value, const Value (&set)[Count]) {
    for (Value known : set)
        if (value == known) return true;
    return false;
}

// A stored text: its length counts a closing NUL, and no other NUL belongs to it. Text
// that does not end there, or that holds zeros, is damaged: what remains is kept.
std::string CheckedText(const std::string& bytes, const char* what, std::vector<std::string>& damage) {
    // An empty text cannot even hold its NUL, so it is noted and stays empty.
    if (bytes.empty()) {
        damage.push_back(std::string("its ") + what + " has no length");
        return bytes;
    }
    // Example: "ab\0c\0" (5 bytes) keeps the body "ab\0c", counts one zero and returns "abc" with
    // a note that one byte is lost; "abc" with no NUL returns "abc" with a note that it does not
    // end where its length says.
    const std::size_t body = bytes.size() - 1;  // all but the last byte, which should be the NUL
    const std::size_t zeros = static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(body), '\0'));
    std::string text = bytes.substr(0, body);
    if (zeros != 0) text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    if (bytes.back() != '\0') {
        damage.push_back(std::string("its ") + what + " does not end where its length says");
        text += bytes.back();
    }
    if (zeros != 0)
        damage.push_back(std::to_string(zeros) + (zeros == 1 ? " byte of its " : " bytes of its ") + what + (zeros == 1 ? " is" : " are") +
                         " zero: that part is lost");
    return text;
}

// The long form's rich text and UTF-8 copies may be missing altogether, their length 0: a
// plain message has no rich text.
std::string CheckedCopy(const std::string& bytes, const char* what, std::vector<std::string>& damage) {
    // An empty copy passes without a note, unlike an empty text in CheckedText.
    return bytes.empty() ? bytes : CheckedText(bytes, what, damage);
}

// Gives at most one note: a zero time is checked first, then a time before EarliestTime, then one
// after latestTime; false marks the time unknown.
bool TimeIsPossible(std::uint32_t time, std::uint32_t latestTime, std::vector<std::string>& damage) {
    if (time == 0) {
        damage.push_back("it has no time");
        return false;
    }
    if (time < layout::EarliestTime) {
        damage.push_back("its time (" + DateText(time) + ") is before the messenger existed");
        return false;
    }
    if (latestTime != 0 && time > latestTime) {
        damage.push_back("its time (" + DateText(time) + ") lies in the future");
        return false;
    }
    return true;
}

// A record's length may leave zeros after its fields, never other bytes: those belong to
// something else, and the length is damaged.
bool OnlyZerosAfter(const std::string& bytes, std::size_t end) {
    // A record that ends before end passes.
    for (std::size_t k = end; k < bytes.size(); ++k)
        if (bytes[k] != '\0') return false;
    return true;
}

}  // namespace

bool IsEventRecord(const DataRecord& record) {
    if (!record.knownSignature) return false;
    switch (record.kind) {
    case layout::KindMessage:
    case layout::KindChatRequest:
    case layout::KindFileRequest:
    case layout::KindLongMessage:
    case layout::KindLongUrl:
    case layout::KindUnreadUrl:
        return true;
    default:
        return false;
    }
}

bool ParseEventRecord(const DataRecord& record, HistoryEvent& event, std::string& why, CursorMarks* marks,
                      std::uint32_t latestTime) {
    ByteCursor cursor(record.bytes, layout::RecordBodyAt, record.bytes.size());
    cursor.MarkInto(marks);
    // The fields go into a local event that is copied to event only at the end, so a record that
    // fails to parse leaves event as it was.
    HistoryEvent found;
    std::vector<std::string>& damage = found.damage;
    found.entry = record.entry;
    found.unread = record.filing == layout::FilingUnread;
    const std::uint32_t filed = cursor.U32();
    found.deleted = (filed & layout::FiledDeleted) != 0;
    found.type = cursor.U16();
    found.contact = cursor.Number();
    std::string stored = CheckedText(cursor.TextBytes16(), "text", damage);
    cursor.Skip(4);  // the other party's status
    const std::uint32_t sent = cursor.U32();
    const std::uint16_t stamp = cursor.U16();
    found.time = cursor.U32();
    if (!cursor.Ok()) {
        why = "the event is cut short";
        return false;
    }
    // Only 1 counts as sent; a value above 1 is noted below and leaves the direction unknown.
    found.sent = sent == 1;
    found.kind = KindOf(record, found.type);
    // The fields end ShortFormZeros bytes past the time unless a longer form below moves the end
    // past its own fields; the check for trailing bytes starts there.
    std::size_t fieldsEnd = cursor.At() + layout::ShortFormZeros;
    if (record.kind == layout::KindLongMessage) {
        cursor.Skip(layout::LongFormZeros);
        found.rtf = CheckedCopy(cursor.TextBytes16(), "rich text copy", damage);
        found.utf8 = CheckedCopy(cursor.TextBytes16(), "UTF-8 copy", damage);
        if (!cursor.Ok()) {
            why = "the message's rich text or UTF-8 copy is cut short";
            return false;
        }
        fieldsEnd = cursor.At() + layout::LongFormTail;
    } else if (record.kind == layout::KindUnreadUrl) {
        cursor.Skip(layout::ShortFormZeros);
        // The stored text is handed to ReadUnreadUrlText with the cursor past the zeros; if it
        // fails, the whole record fails.
        if (!ReadUnreadUrlText(cursor, stored, why)) return false;
        fieldsEnd = cursor.At();
    } else if (record.kind == layout::KindFileRequest) {
        cursor.Skip(layout::ShortFormZeros);
        found.fileName = CheckedText(cursor.TextBytes16(), "file name", damage);
        found.fileSize = cursor.U32();
        if (!cursor.Ok()) {
            why = "the file request's file name or size is cut short";
            return false;
        }
        fieldsEnd = cursor.At();
    }

    // From here on no fault fails the parse: each one only adds a note.
    if (record.signatureDamaged) damage.push_back("its signature is damaged");
    if (!IsOneOf(record.filing, layout::KnownFilings)) damage.push_back("its filing (" + std::to_string(record.filing) + ") is none the messenger uses");
    if ((filed & ~layout::KnownFiledFlags) != 0) damage.push_back("its filing flags (" + std::to_string(filed) + ") hold bits the messenger does not set");
    if (!IsOneOf(found.type, layout::KnownMessageTypes)) damage.push_back("its type (" + std::to_string(found.type) + ") is none the messenger uses");
    // A stamp and a time that are both zero mean the tail after the text is blank, so direction
    // and time are both marked unknown under one note; otherwise each is judged on its own.
    if (stamp == 0 && found.time == 0) {
        damage.push_back("the fields after its text are zeros: its direction and time are lost");
        found.directionKnown = false;
        found.timeKnown = false;
    } else {
        if (sent > 1) {
            damage.push_back("its direction (" + std::to_string(sent) + ") is neither sent nor received");
            found.directionKnown = false;
        }
        found.timeKnown = TimeIsPossible(found.time, latestTime, damage);
    }
    // Zeros past fieldsEnd are allowed as padding; any other byte there means the length took in
    // bytes that are not this event's.
    if (!OnlyZerosAfter(record.bytes, fieldsEnd))
        damage.push_back("its length (" + std::to_string(record.bytes.size() - 4) + ") runs past its fields into other bytes");
    PutStoredText(stored, found);
    event = found;
    return true;
}
