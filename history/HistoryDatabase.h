#pragma once

#include "history/DatabaseBytes.h"
#include "history/HistoryRecords.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct DataRecord;

// A database that cannot be read at all: the message says why, in the user's terms.
class HistoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HistoryReadOptions {
    // Besides following the index, scan the data file for the records it no longer
    // reaches. Without an index that can be used, the data file is scanned anyway.
    bool recover = false;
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
    const HistoryOwner& Owner() const { return owner_; }
    const std::vector<HistoryGroup>& Groups() const { return groups_; }
    const std::vector<HistoryContact>& Contacts() const { return contacts_; }
    // Every event, in the order the database holds them.
    const std::vector<EventPlace>& Events() const { return events_; }
    // What could not be read, and why: one line each.
    const std::vector<std::string>& Problems() const { return problems_; }

    // The event at a place that Events() gave. Throws HistoryError when it no longer parses.
    HistoryEvent ReadEvent(const EventPlace& place) const;

private:
    // Keeps what one record holds; false (with a problem line) when it does not parse.
    bool TakeRecord(const DataRecord& record, bool recovered);
    void ReadThroughIndex(const DatabaseBytes& index);
    // Scans the whole data file, for a database whose index cannot be used.
    void ScanData();
    // Scans the data file for the records the index no longer reaches.
    void ScanBesidesIndex();
    // True for a record the index reached, or an identical copy of one.
    bool IsIndexedRecord(const DataRecord& record) const;

    const DatabaseBytes& data_;
    int version_ = 0;
    bool recovered_ = false;
    bool scannedBesidesIndex_ = false;
    // The records read through the index, by RecordKey, while the scan besides it runs.
    std::multimap<std::pair<std::uint32_t, std::size_t>, std::uint64_t> indexed_;
    HistoryOwner owner_;
    std::vector<HistoryGroup> groups_;
    std::vector<HistoryContact> contacts_;
    std::vector<EventPlace> events_;
    std::vector<std::string> problems_;
};
