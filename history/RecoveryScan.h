#pragma once

#include "history/DatabaseBytes.h"
#include "history/DataRecords.h"

#include <cstdint>
#include <functional>
#include <string>

// Scans the data file's 64-byte slots for records with a known signature, or one of
// history whose layout is not published (to be named), without the index. Each record that reads is handed to take, which says whether it parsed; the
// slots a parsed record fills are not searched again. Unless dropIdentical is false, a
// record identical to one handed before (same entry number, same bytes), as a stale copy
// in a freed slot is, is dropped. A slot with a history signature whose record cannot be
// read goes to unreadable, when given, with its offset, entry number and why.
using UnreadableRecord = std::function<void(std::uint64_t offset, std::uint32_t entry, const std::string& why)>;
void ScanDataFile(const DatabaseBytes& data, const std::function<bool(const DataRecord&)>& take, bool dropIdentical = true,
                  const UnreadableRecord& unreadable = {});

// True when offset is where a slot of the data file begins.
bool OnDataSlot(std::uint64_t offset);
