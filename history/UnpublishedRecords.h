#pragma once

#include "history/DataRecords.h"

// Records that hold history but whose layout no description gives (an external program's
// event such as a phone call, a voice message): why they are not read. Null for every
// other record.
const char* UnpublishedHistoryWhy(const DataRecord& record);

// Whether a record's 16-byte signature is one of those: a scan hands such records on to be
// named, as the index walk does.
bool UnpublishedHistorySignature(const unsigned char* signature);
