#pragma once

#include "history/ByteCursor.h"
#include "history/DataRecords.h"
#include "history/HistoryRecords.h"

#include <string>

// True for the records that hold history events (messages and requests of every kind).
bool IsEventRecord(const DataRecord& record);

// The event a record holds, its stored texts split at their 0xFE separators into the
// fields of its kind. False with why set when the record does not parse. A record that
// parses but breaks what the layout lets us check (a damaged signature, a type, filing
// or direction outside its set, a text that does not end where its length says, a time
// of 0, before the messenger or after latestTime, bytes past its fields) is read as far
// as it goes, each fault noted in event.damage. latestTime 0: no upper bound.
// marks, when given, learns where its texts (the stored text first) and number lie.
bool ParseEventRecord(const DataRecord& record, HistoryEvent& event, std::string& why, CursorMarks* marks = nullptr,
                      std::uint32_t latestTime = 0);
