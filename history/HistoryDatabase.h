#pragma once

#include "history/DatabaseBytes.h"
#include "history/HistoryRecords.h"
#include "history/ReadProblems.h"
#include "platform/Exception.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct DataRecord;

// A database that cannot be read at all: the message says why, in the user's terms.
class HistoryError : public Exception {
public:
    using Exception::Exception;
};

struct HistoryReadOptions {
    // Besides following a sound index, scan the data file for the records it no longer
    // reaches. An index with any fault, or none, has the data file scanned anyway.
    bool recover = false;
    // No event is later than this (seconds since 1970), a day's slack added: the data
    // file's own date where the caller knows it, or 0 for the time now.
    std::uint32_t latestTime = 0;
};

// One database pair (<number>.idx and <number>.dat), read without trusting a byte of it.
// Opening reads the owner, the groups, the contacts and where every event lies; the
// events' texts are read one at a time, so a caller holds one conversation at a time.
class HistoryDatabase {
public:
    // index may be null (missing): the data file is then scanned. Throws HistoryError when
    // nothing can be read.
    HistoryDatabase(const DatabaseBytes* index, const DatabaseBytes& data, const HistoryReadOptions& options);

    int Version() const { return version_; }
    // True when the records were found by scanning the data file, its index being
    // missing or of no use.
    bool Recovered() const { return recovered_; }
    // True when, besides what the index reached, scanning found records it no longer does.
    bool ScannedBesidesIndex() const { return scannedBesidesIndex_; }
    // Records found by scanning, not through the index.
    std::size_t RecoveredRecords() const { return recoveredRecords_; }
    const HistoryOwner& Owner() const { return owner_; }
    const std::vector<HistoryGroup>& Groups() const { return groups_; }
    const std::vector<HistoryContact>& Contacts() const { return contacts_; }
    // Every event, in the order the database holds them.
    const std::vector<EventPlace>& Events() const { return events_; }
    // What could not be read, or only in part, and why: one each.
    const std::vector<ReadProblem>& Problems() const { return problems_; }

    // The event at a place that Events() gave, with what is damaged in it noted. Throws
    // HistoryError when it no longer parses.
    HistoryEvent ReadEvent(const EventPlace& place) const;

private:
    // Keeps what one record holds; false (with a problem) when it does not parse.
    // indexedEntry: the entry number the index named, when the record carries another.
    bool TakeRecord(const DataRecord& record, bool recovered, std::uint32_t indexedEntry = 0);
    // True when the index is sound as far as the walk can tell.
    bool ReadThroughIndex(const DatabaseBytes& index);
    // Scans the whole data file, for a database whose index cannot be used.
    void ScanData();
    // Scans the data file for the records the index no longer reaches.
    void ScanBesidesIndex(bool asked);
    // True for a record the index reached, or an identical copy of one.
    bool IsIndexedRecord(const DataRecord& record) const;
    // A record with a history signature that cannot be read: it is listed, not exported.
    void Unreadable(std::uint32_t entry, std::uint64_t offset, const std::string& why);

    const DatabaseBytes& data_;
    std::uint32_t latestTime_ = 0;
    int version_ = 0;
    bool recovered_ = false;
    bool scannedBesidesIndex_ = false;
    std::size_t recoveredRecords_ = 0;
    // The records read through the index, by RecordKey, while the scan besides it runs.
    std::multimap<std::pair<std::uint32_t, std::size_t>, std::uint64_t> indexed_;
    // Every place the index led to, read or not, in order: a scan does not take them again.
    std::vector<std::uint64_t> tried_;
    bool Tried(std::uint64_t offset) const;
    // Entries whose record the index led to could not be read, and their problem's place.
    std::multimap<std::uint32_t, std::size_t> lostThroughIndex_;
    std::set<std::uint32_t> recoveredEntries_;
    HistoryOwner owner_;
    std::vector<HistoryGroup> groups_;
    std::vector<HistoryContact> contacts_;
    std::vector<EventPlace> events_;
    std::vector<ReadProblem> problems_;
};
