#include "history/HistoryDatabase.h"

#include "history/DataRecords.h"
#include "history/DatabaseLayout.h"
#include "history/EventRecords.h"
#include "history/IndexWalk.h"
#include "history/RecoveryScan.h"
#include "history/ReleaseLayouts.h"
#include "history/UnpublishedRecords.h"
#include "history/UserRecords.h"

namespace {

// A record by its entry number and a hash of its bytes, to find copies of it.
std::pair<std::uint32_t, std::size_t> RecordKey(const DataRecord& record) {
    return {record.entry, std::hash<std::string>()(record.bytes)};
}

std::string RecordPlace(std::uint32_t entry, std::uint64_t offset) {
    return "entry " + std::to_string(entry) + " at offset " + std::to_string(offset) + " of the data file";
}

}  // namespace

HistoryDatabase::HistoryDatabase(const DatabaseBytes* index, const DatabaseBytes& data, const HistoryReadOptions& options) : data_(data) {
    if (index) {
        version_ = IndexVersion(*index);
        ReadThroughIndex(*index);
    }
    const bool foundNothing = owner_.number == 0 && contacts_.empty() && events_.empty();
    if (index && !foundNothing && options.recover) {
        ScanBesidesIndex();
    } else if (!index || foundNothing) {
        if (!index) problems_.push_back("there is no index file: the data file was scanned for records");
        owner_ = {};
        groups_.clear();
        contacts_.clear();
        events_.clear();
        ScanData();
        recovered_ = true;
    }
    if (owner_.number == 0 && contacts_.empty() && events_.empty()) {
        std::string message = "The database holds nothing readable";
        if (!problems_.empty()) message += ": " + problems_.front();
        throw HistoryError(message);
    }
}

void HistoryDatabase::ReadThroughIndex(const DatabaseBytes& index) {
    IndexWalk walk = WalkIndex(index);
    if (!walk.readable) {
        problems_.push_back(walk.unreadableWhy + ": the data file was scanned for records");
        return;
    }
    problems_.insert(problems_.end(), walk.problems.begin(), walk.problems.end());
    for (const IndexedEntry& entry : walk.entries) {
        DataRecord record;
        std::string why;
        if (!ReadDataRecord(data_, entry.dataOffset, record, why)) {
            problems_.push_back(RecordPlace(entry.entry, entry.dataOffset) + ": " + why);
            continue;
        }
        if (record.entry != entry.entry) {
            problems_.push_back(RecordPlace(entry.entry, entry.dataOffset) + ": the record there is entry " + std::to_string(record.entry));
            continue;
        }
        if (TakeRecord(record, false)) indexed_.emplace(RecordKey(record), record.offset);
    }
    if (owner_.number == 0 && contacts_.empty() && events_.empty()) problems_.push_back("the index led to no readable record: the data file was scanned for records");
}

// What the index reached is taken already: a record is recovered only where it is not
// one of those, nor an identical copy of one (a stale copy in a freed slot).
void HistoryDatabase::ScanBesidesIndex() {
    ScanDataFile(data_, [this](const DataRecord& record) {
        if (IsIndexedRecord(record)) return true;
        if (!TakeRecord(record, true)) return false;
        scannedBesidesIndex_ = true;
        return true;
    });
    indexed_.clear();
}

bool HistoryDatabase::IsIndexedRecord(const DataRecord& record) const {
    for (auto [it, end] = indexed_.equal_range(RecordKey(record)); it != end; ++it) {
        DataRecord taken;
        std::string why;
        if (it->second == record.offset || (ReadDataRecord(data_, it->second, taken, why) && taken.bytes == record.bytes))
            return true;
    }
    return false;
}

void HistoryDatabase::ScanData() {
    ScanDataFile(data_, [this](const DataRecord& record) { return TakeRecord(record, true); });
}

bool HistoryDatabase::TakeRecord(const DataRecord& record, bool recovered) {
    if (const char* why = UnpublishedHistoryWhy(record)) {
        problems_.push_back(RecordPlace(record.entry, record.offset) + ": " + why);
        return false;
    }
    if (!record.knownSignature) return false;
    std::string why;
    if (record.kind == layout::KindOwner) {
        HistoryOwner owner;
        std::vector<HistoryGroup> groups;
        if (ParseOwnerRecord(record, owner, groups, why)) {
            if (owner_.number == 0) {
                owner_ = owner;
                groups_ = groups;
                if (version_ == 0) version_ = VersionOfStamp(record.stamp);
            }
            return true;
        }
    } else if (record.kind == layout::KindContact) {
        HistoryContact contact;
        if (ParseContactRecord(record, contact, why)) {
            contact.recovered = recovered;
            contacts_.push_back(contact);
            return true;
        }
    } else if (IsEventRecord(record)) {
        HistoryEvent event;
        if (ParseEventRecord(record, event, why)) {
            events_.push_back({event.contact, event.time, record.offset, recovered});
            return true;
        }
    } else {
        return false;
    }
    problems_.push_back(RecordPlace(record.entry, record.offset) + ": " + why);
    return false;
}

HistoryEvent HistoryDatabase::ReadEvent(const EventPlace& place) const {
    DataRecord record;
    std::string why;
    HistoryEvent event;
    if (!ReadDataRecord(data_, place.offset, record, why) || !IsEventRecord(record) || !ParseEventRecord(record, event, why)) {
        if (why.empty()) why = "it no longer holds an event";
        throw HistoryError("The event at offset " + std::to_string(place.offset) + " of the data file cannot be read: " + why);
    }
    event.recovered = place.recovered;
    return event;
}
