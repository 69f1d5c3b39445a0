#pragma once

#include "history/DataRecords.h"

// Records that hold history but whose layout no description gives (an external program's
// event such as a phone call, a voice message): why they are not read. Null for every
// other record.
const char* UnpublishedHistoryWhy(const DataRecord& record);
