#pragma once

#include "history/ExportFiles.h"
#include "history/HistorySource.h"
#include "history/ShownHistory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CancelRequest;
class ProgressBar;
class TextDecoder;

struct ExportOptions {
    ExportFormats formats;
    const TextDecoder* decoder = nullptr;
    std::int64_t timeOffsetSeconds = 0;
    // Scan the data files for records, besides following their indexes.
    bool recover = false;
    // Only this account's database; empty: every one.
    std::string owner;
};

struct ExportSummary {
    std::size_t databases = 0;  // exported, in part or whole
    std::size_t contacts = 0;
    std::size_t events = 0;             // exported, damaged ones included
    std::size_t damaged = 0;            // records exported labelled damaged
    std::size_t recovered = 0;          // records found by scanning, not through the index
    std::size_t unreadableRecords = 0;  // records listed as unreadable, not exported
    // One line for each database that could not be read, or only in part, and why.
    std::vector<std::string> unreadable;
    // Every record of every database was read whole.
    bool Complete() const { return unreadable.empty() && damaged == 0 && recovered == 0 && unreadableRecords == 0; }
};

// The summary's counts in words, for the window's closing message: that every record was
// read whole, or how many were damaged, recovered and unreadable, and what became of them.
std::string RecordCountsText(const ExportSummary& summary);

// The file in each database's folder that lists every problem met.
extern const char* const ProblemsFileName;

// The rule the outputs state for their times.
std::string TimeRuleText(std::int64_t offsetSeconds);

// Writes what the source holds: for one account its pages at the top, for several one
// folder each with an index above them, for none an index of the files copied; the source's other files copied into folders of
// their messenger folder's name. One conversation is held in memory at a time. The bar
// counts the contacts of the database at hand. Stops at a cancel request by raising
// WorkCancelled.
ExportSummary ExportHistory(const HistorySource& source, const ExportOptions& options, ExportFiles& files,
                            ProgressBar* bar = nullptr, CancelRequest* cancel = nullptr);
