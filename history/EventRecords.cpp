#include "history/EventRecords.h"

#include "history/ByteCursor.h"
#include "history/DatabaseLayout.h"
#include "history/EventTexts.h"
#include "history/UnreadUrlRecords.h"

namespace {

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

EventKind KindOf(const DataRecord& record, std::uint16_t type) {
    switch (record.kind) {
    case layout::KindChatRequest: return EventKind::ChatRequest;
    case layout::KindFileRequest: return EventKind::FileRequest;
    case layout::KindUnreadUrl: return EventKind::Url;
    default: return KindOfType(type);
    }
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

bool ParseEventRecord(const DataRecord& record, HistoryEvent& event, std::string& why, CursorMarks* marks) {
    ByteCursor cursor(record.bytes, layout::RecordBodyAt, record.bytes.size());
    cursor.MarkInto(marks);
    HistoryEvent found;
    found.entry = record.entry;
    found.unread = record.filing == layout::FilingUnread;
    const std::uint32_t filed = cursor.U32();
    found.deleted = (filed & layout::FiledDeleted) != 0;
    found.type = cursor.U16();
    found.contact = cursor.Number();
    std::string stored = ByteCursor::UpToNul(cursor.TextBytes16());
    cursor.Skip(4);  // the other party's status
    found.sent = cursor.U32() == 1;
    cursor.Skip(2);
    found.time = cursor.U32();
    if (!cursor.Ok()) {
        why = "the event is cut short";
        return false;
    }
    found.kind = KindOf(record, found.type);
    if (record.kind == layout::KindLongMessage) {
        cursor.Skip(19);
        found.rtf = cursor.Text16();
        found.utf8 = cursor.Text16();
        if (!cursor.Ok()) {
            why = "the message's rich text or UTF-8 copy is cut short";
            return false;
        }
    } else if (record.kind == layout::KindUnreadUrl) {
        cursor.Skip(27);
        if (!ReadUnreadUrlText(cursor, stored, why)) return false;
    } else if (record.kind == layout::KindFileRequest) {
        cursor.Skip(27);
        found.fileName = cursor.Text16();
        found.fileSize = cursor.U32();
        if (!cursor.Ok()) {
            why = "the file request's file name or size is cut short";
            return false;
        }
    }
    PutStoredText(stored, found);
    event = found;
    return true;
}
