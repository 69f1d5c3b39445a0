#pragma once

#include "history/ByteCursor.h"
#include "history/DataRecords.h"
#include "history/HistoryRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// What one record of the data file holds, read by its kind: the one place that tells the
// owner's record, a contact's and an event apart, for the reader and the scrubber alike.
struct RecordContents {
    enum class Kind { Unread, Owner, Contact, Event };
    // Unread: a kind this reader does not read (a reminder, a note, a setting).
    Kind kind = Kind::Unread;
    // False, with why set, when a record of a kind that is read does not parse.
    bool parsed = false;
    std::string why;
    HistoryOwner owner;
    std::vector<HistoryGroup> groups;  // the owner's
    HistoryContact contact;
    // Filled as far as the record went even when it did not parse.
    HistoryEvent event;
};

// latestTime as for ParseEventRecord; marks, when given, learns where the record's texts
// and numbers lie.
RecordContents ReadRecordContents(const DataRecord& record, std::uint32_t latestTime = 0, CursorMarks* marks = nullptr);
