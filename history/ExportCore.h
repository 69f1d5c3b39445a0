#pragma once

#include "archive/MemberCompression.h"
#include "history/HistoryExport.h"

#include <cstdint>
#include <string>

class CancelRequest;
class MemberNameCodec;
class ProgressBar;

// One export to make: what to read, where to write it, and how.
struct ExportJob {
    // A backup file, or a folder (an installation, or one of old database files).
    std::string source;
    bool sourceIsFolder = false;
    // A folder that does not exist yet or is empty: the export is made whole there or not
    // at all.
    std::string destination;
    ExportOptions options;
    // For a backup: how its member names become file names (byte for byte without one),
    // and the largest member expanded.
    const MemberNameCodec* names = nullptr;
    std::uint64_t largestMember = MaxMemberSize;
};

// What an export works with besides its job, given by the window or by kiv.
struct ExportTools {
    ProgressBar* bar = nullptr;
    // Asked as the contacts are written: a request stops the export with nothing written.
    CancelRequest* cancel = nullptr;
};

// How an export ended.
enum class ExportEnd {
    NotStarted,        // nothing was chosen to export
    Written,           // the folder holds the export
    Stopped,           // the user stopped it: nothing was written
    Refused,           // the destination may not be written (a file, a folder that holds anything)
    SourceUnreadable,  // the backup or folder holds no history that can be read
    Failed,            // writing failed: nothing was left there
    Unexpected,        // a failure nobody expected
};

struct ExportOutcome {
    ExportEnd end = ExportEnd::NotStarted;
    // The source and the destination as full paths, for the telling.
    std::string source;
    std::string destination;
    ExportSummary summary;
    // Why the export was not written, in words for the user; empty when it was.
    std::string failure;

    bool Exported() const { return end == ExportEnd::Written; }
};

// Reads the job's source and writes what it holds into the destination, with the tools'
// bar and cancel. Nothing of the destination's name that looks finished exists until the
// whole export is written; every failure, of any kind, ends in the outcome, for
// TellExportOutcome to tell once. Shows nothing, reads no global.
ExportOutcome RunExport(const ExportJob& job, ExportTools& tools);
