#include "history/HistoryDatabase.h"

#include "history/DataRecords.h"
#include "history/DatabaseLayout.h"
#include "history/EventRecords.h"
#include "history/IndexWalk.h"
#include "history/RecoveryScan.h"
#include "history/UserRecords.h"

namespace {

std::string RecordPlace(std::uint32_t entry, std::uint64_t offset) {
    return "entry " + std::to_string(entry) + " at offset " + std::to_string(offset) + " of the data file";
}

// The database version a scan without the index can tell, from the owner's record.
int VersionOfStamp(std::uint16_t stamp) {
    if (stamp < layout::Stamp99b) return 10;
    if (stamp < layout::Stamp2000) return 14;
    return 17;
}

}  // namespace

HistoryDatabase::HistoryDatabase(const DatabaseBytes* index, const DatabaseBytes& data, const HistoryReadOptions& options) : data_(data) {
    if (index) version_ = IndexVersion(*index);
    if (index && !options.recover) ReadThroughIndex(*index);
    const bool foundNothing = owner_.number == 0 && contacts_.empty() && events_.empty();
    if (options.recover || !index || foundNothing) {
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
        TakeRecord(record, false);
    }
    if (owner_.number == 0 && contacts_.empty() && events_.empty()) problems_.push_back("the index led to no readable record: the data file was scanned for records");
}

void HistoryDatabase::ScanData() {
    ScanDataFile(data_, [this](const DataRecord& record) { return TakeRecord(record, true); });
}

bool HistoryDatabase::TakeRecord(const DataRecord& record, bool recovered) {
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
