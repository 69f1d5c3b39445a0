#include "history/RecordContents.h"

#include "history/DatabaseLayout.h"
#include "history/EventRecords.h"
#include "history/UserRecords.h"

RecordContents ReadRecordContents(const DataRecord& record, std::uint32_t latestTime, CursorMarks* marks) {
    RecordContents contents;
    if (record.kind == layout::KindOwner) {
        contents.kind = RecordContents::Kind::Owner;
        contents.parsed = ParseOwnerRecord(record, contents.owner, contents.groups, contents.why, marks);
    } else if (record.kind == layout::KindContact) {
        contents.kind = RecordContents::Kind::Contact;
        contents.parsed = ParseContactRecord(record, contents.contact, contents.why, marks);
    } else if (IsEventRecord(record)) {
        contents.kind = RecordContents::Kind::Event;
        contents.parsed = ParseEventRecord(record, contents.event, contents.why, marks, latestTime);
    }
    return contents;
}
