#pragma once

#include "history/DatabaseBytes.h"
#include "history/DataRecords.h"

#include <functional>

// Scans the data file's 64-byte slots for records with a known signature, without the
// index. Each record that reads is handed to take, which says whether it parsed; the
// slots a parsed record fills are not searched again. Unless dropIdentical is false, a
// record identical to one handed before (same entry number, same bytes), as a stale copy
// in a freed slot is, is dropped.
void ScanDataFile(const DatabaseBytes& data, const std::function<bool(const DataRecord&)>& take, bool dropIdentical = true);
