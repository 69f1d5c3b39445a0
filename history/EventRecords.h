#pragma once

#include "history/ByteCursor.h"
#include "history/DataRecords.h"
#include "history/HistoryRecords.h"

#include <string>

// True for the records that hold history events (messages and requests of every kind).
bool IsEventRecord(const DataRecord& record);

// The event a record holds, its stored texts split at their 0xFE separators into the
// fields of its kind. False with why set when the record does not parse.
// marks, when given, learns where its texts (the stored text first) and number lie.
bool ParseEventRecord(const DataRecord& record, HistoryEvent& event, std::string& why, CursorMarks* marks = nullptr);
