#pragma once

#include "history/ByteCursor.h"
#include "history/DataRecords.h"
#include "history/HistoryRecords.h"

#include <string>
#include <vector>

// The owner's record (My Details): who they are and the groups of their list. The
// password and the mail account's password are passed over, never copied.
// marks, when given, learns where the record's texts and numbers lie.
bool ParseOwnerRecord(const DataRecord& record, HistoryOwner& owner, std::vector<HistoryGroup>& groups, std::string& why,
                      CursorMarks* marks = nullptr);

// A contact's record.
bool ParseContactRecord(const DataRecord& record, HistoryContact& contact, std::string& why, CursorMarks* marks = nullptr);
