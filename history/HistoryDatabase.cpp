/*
 * Reads one database pair. The constructor walks the index first. If that led to anything, a scan
 * of the data file is added when recovery is asked for or the index showed a fault, and the scan
 * skips offsets the index tried and byte-identical copies of records it took. With no index, or
 * one that led to nothing, every result but index faults and notes is dropped and the whole data
 * file is scanned. TakeRecord is the single place records are accepted: it sorts them into owner,
 * contacts and event places and logs their damage. ReadEvent parses one event again later from its
 * offset.
 */
#include "history/HistoryDatabase.h"

#include "history/DataRecords.h"
#include "history/DatabaseLayout.h"
#include "history/EventRecords.h"
#include "history/IndexWalk.h"
#include "history/RecordContents.h"
#include "history/RecoveryScan.h"
#include "history/ReleaseLayouts.h"
#include "history/UnpublishedRecords.h"

#include <algorithm>
#include <ctime>

namespace {

using Outcome = ReadProblem::Outcome;

// A record by its entry number and a hash of its bytes, to find copies of it.
std::pair<std::uint32_t, std::size_t> RecordKey(const DataRecord& record) {
    // Two records with the same key are told apart by IsIndexedRecord, which compares their bytes.
    return {record.entry, std::hash<std::string>()(record.bytes)};
}

std::string RecordPlace(std::uint32_t entry, std::uint64_t offset) {
    return "entry " + std::to_string(entry) + " at offset " + std::to_string(offset) + " of the data file";
}

// Stored times are the writing computer's clock, up to a day off the file's.
constexpr std::uint32_t ClockSlack = 86400;

std::uint32_t LatestTime(std::uint32_t given) {
    // Example: given 1000000000 yields 1000086400. The sum is made in 64 bits and clamped, so a
    // given near 0xFFFFFFFF stays 0xFFFFFFFF instead of wrapping.
    const std::uint64_t latest = (given != 0 ? given : static_cast<std::uint64_t>(std::time(nullptr))) + std::uint64_t{ClockSlack};
    return latest > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(latest);
}

std::string Joined(const std::vector<std::string>& notes) {
    std::string joined;
    // Notes are joined with "; ", with nothing before the first.
    for (const std::string& note : notes) joined += (joined.empty() ? "" : "; ") + note;
    return joined;
}

// A database holds records of its own release and older ones: a stamp of a later release
// than the index names is damage.
bool StampFitsVersion(std::uint16_t stamp, int version) {
    // An index version not listed here accepts any stamp.
    switch (version) {
    case 10: return stamp < layout::Stamp99b;
    case 14: return stamp < layout::Stamp2000;
    case 17: return stamp < layout::Stamp2000b;
    case 18: return stamp < layout::Stamp2001;
    default: return true;
    }
}

std::string IndexNamesAnother(std::uint32_t entry) { return "the index names it entry " + std::to_string(entry); }

}  // namespace

HistoryDatabase::HistoryDatabase(const DatabaseBytes* index, const DatabaseBytes& data, const HistoryReadOptions& options)
    : data_(data), latestTime_(LatestTime(options.latestTime)) {
    bool indexSound = false;
    if (index) {
        version_ = IndexVersion(*index);
        indexSound = ReadThroughIndex(*index);
    }
    // An index that gave even just the owner is kept and only added to; otherwise its results are
    // replaced by a scan.
    const bool foundNothing = owner_.number == 0 && contacts_.empty() && events_.empty();
    if (index && !foundNothing) {
        // A sound index with recovery off needs no scan at all.
        if (options.recover || !indexSound) ScanBesidesIndex(options.recover);
    } else {
        if (!index) problems_.push_back({Outcome::Index, "", "there is no index file: the data file was scanned for records"});
        // What the index reached is cleared so that the full scan does not take the same records
        // twice.
        owner_ = {};
        groups_.clear();
        contacts_.clear();
        events_.clear();
        tried_.clear();
        lostThroughIndex_.clear();
        // What the index led to is found again by the scan: only its faults are kept.
        std::vector<ReadProblem> kept;
        for (ReadProblem& problem : problems_)
            if (problem.outcome == Outcome::Index || problem.outcome == Outcome::Note) kept.push_back(std::move(problem));
        problems_ = std::move(kept);
        recoveredRecords_ = 0;
        ScanData();
        recovered_ = true;
    }
    // Checked after every path, so an empty database throws with its first problem in the message.
    if (owner_.number == 0 && contacts_.empty() && events_.empty()) {
        std::string message = "The database holds nothing readable";
        if (!problems_.empty()) message += ": " + problems_.front().Line();
        throw HistoryError(message);
    }
}

bool HistoryDatabase::ReadThroughIndex(const DatabaseBytes& index) {
    IndexWalk walk = WalkIndex(index);
    if (!walk.readable) {
        problems_.push_back({Outcome::Index, "", walk.unreadableWhy + ": the data file was scanned for records"});
        return false;
    }
    bool sound = walk.problems.empty() && !walk.suspect;
    problems_.insert(problems_.end(), walk.problems.begin(), walk.problems.end());
    for (const IndexedEntry& entry : walk.entries) {
        // Every place is recorded before it is checked, so the later scan skips even the places
        // that were rejected.
        tried_.push_back(entry.dataOffset);
        DataRecord record;
        std::string why;
        // An offset past the end of the file goes on to ReadDataRecord and becomes an unreadable
        // record; only an in-range offset that no record can start at counts as an index fault
        // here.
        if (entry.dataOffset < data_.Size() && !OnDataSlot(entry.dataOffset)) {
            problems_.push_back({Outcome::Index,
                                 "index slot at offset " + std::to_string(entry.slot) + " (entry " + std::to_string(entry.entry) +
                                     ", record offset " + std::to_string(entry.dataOffset) + ")",
                                 "its record pointer leads where no record can begin"});
            sound = false;
            continue;
        }
        if (!ReadDataRecord(data_, entry.dataOffset, record, why)) {
            // Stored as problems_.size() before Unreadable appends, which is the index of this
            // entry's problem, so ScanBesidesIndex can reword it if a scan finds the entry.
            lostThroughIndex_.emplace(entry.entry, problems_.size());
            Unreadable(entry.entry, entry.dataOffset, why);
            sound = false;
            continue;
        }
        // A record of a kind this reader does not read is no fault of the index: a reminder,
        // a note or a setting is no history, and history whose layout is not published is
        // named as not read. One that is not even the entry the leaf names is what a
        // damaged leaf leads to.
        if (record.entry != entry.entry) sound = false;
        if (const char* unpublished = UnpublishedHistoryWhy(record)) {
            Unreadable(record.entry, record.offset, unpublished);
            continue;
        }
        // A record without a known signature is skipped without counting as an index fault.
        if (!record.knownSignature) continue;
        // When the leaf names another entry, that number is passed so the record is labelled
        // damaged. Only records that were taken are keyed, for IsIndexedRecord to find their
        // copies.
        if (TakeRecord(record, false, record.entry != entry.entry ? entry.entry : 0)) indexed_.emplace(RecordKey(record), record.offset);
        else sound = false;
    }
    // Sorted for the binary search in Tried.
    std::sort(tried_.begin(), tried_.end());
    if (owner_.number == 0 && contacts_.empty() && events_.empty())
        problems_.push_back({Outcome::Index, "", "the index led to no readable record: the data file was scanned for records"});
    return sound;
}

// What the index reached is taken already: a record is recovered only where it is not
// one of those, nor an identical copy of one (a stale copy in a freed slot).
void HistoryDatabase::ScanBesidesIndex(bool asked) {
    const std::size_t before = recoveredRecords_;
    ScanDataFile(
        data_,
        [this](const DataRecord& record) {
            // Records the index reached, at the same offset or as byte-identical copies elsewhere,
            // are passed over.
            if (Tried(record.offset) || IsIndexedRecord(record)) return true;
            if (!TakeRecord(record, true)) return false;
            scannedBesidesIndex_ = true;
            return true;
        },
        true,
        [this](std::uint64_t offset, std::uint32_t entry, const std::string& why) {
            // Places the index already tried were reported by ReadThroughIndex, so they are not
            // reported twice.
            if (!Tried(offset)) Unreadable(entry, offset, why);
        });
    // The keys are needed only during this scan.
    indexed_.clear();
    // A record the index led nowhere that the scan found is not lost: its index entry was.
    for (const auto& [entry, problem] : lostThroughIndex_) {
        if (!recoveredEntries_.count(entry)) continue;
        // Example: the index pointer for entry 57 led to unreadable bytes, but the scan took a
        // record carrying entry 57, so the problem turns into an index fault.
        problems_[problem].outcome = Outcome::Index;
        problems_[problem].what += ": the index entry is damaged, the record was found by scanning";
    }
    // The difference from the count before the scan gives the records this scan added.
    const std::size_t found = recoveredRecords_ - before;
    if (found != 0)
        problems_.push_back({Outcome::Index, "",
                             std::string(asked ? "the index does not lead to " : "the index is damaged and no longer leads to ") +
                                 std::to_string(found) + " records: found by scanning the data file, they are labelled recovered"});
}

bool HistoryDatabase::Tried(std::uint64_t offset) const { return std::binary_search(tried_.begin(), tried_.end(), offset); }

bool HistoryDatabase::IsIndexedRecord(const DataRecord& record) const {
    // equal_range gives every indexed record with the same entry and hash; the same offset, or
    // identical bytes read from its offset, counts as a match.
    for (auto [it, end] = indexed_.equal_range(RecordKey(record)); it != end; ++it) {
        DataRecord taken;
        std::string why;
        if (it->second == record.offset || (ReadDataRecord(data_, it->second, taken, why) && taken.bytes == record.bytes))
            return true;
    }
    return false;
}

void HistoryDatabase::ScanData() {
    ScanDataFile(
        data_, [this](const DataRecord& record) { return TakeRecord(record, true); }, true,
        [this](std::uint64_t offset, std::uint32_t entry, const std::string& why) { Unreadable(entry, offset, why); });
}

void HistoryDatabase::Unreadable(std::uint32_t entry, std::uint64_t offset, const std::string& why) {
    problems_.push_back({Outcome::Unreadable, RecordPlace(entry, offset), why});
}

bool HistoryDatabase::TakeRecord(const DataRecord& record, bool recovered, std::uint32_t indexedEntry) {
    // A record of a layout that is not published is listed as unreadable instead of being skipped
    // without a word.
    if (const char* why = UnpublishedHistoryWhy(record)) {
        Unreadable(record.entry, record.offset, why);
        return false;
    }
    if (!record.knownSignature) return false;
    RecordContents contents = ReadRecordContents(record, latestTime_);
    // A record of a kind that is not read is dropped without any problem.
    if (contents.kind == RecordContents::Kind::Unread) return false;
    if (!contents.parsed) {
        Unreadable(record.entry, record.offset, contents.why);
        return false;
    }
    std::vector<std::string> damage;
    if (indexedEntry != 0) damage.push_back(IndexNamesAnother(indexedEntry));
    // The signature and stamp checks apply to owner and contact records, not to events.
    if (contents.kind != RecordContents::Kind::Event) {
        if (record.signatureDamaged) damage.push_back("its signature is damaged");
        if (!StampFitsVersion(record.stamp, version_))
            damage.push_back("its version stamp (" + std::to_string(record.stamp) + ") is of a later release than the database");
    }
    switch (contents.kind) {
    case RecordContents::Kind::Owner:
        if (record.entry != layout::OwnerEntry) damage.push_back("the owner's record carries entry number " + std::to_string(record.entry));
        // Only the first owner record found is kept; a later one still has its damage logged.
        if (owner_.number == 0) {
            owner_ = contents.owner;
            groups_ = contents.groups;
            // Without an index version, the version is taken from the owner record's stamp.
            if (version_ == 0) version_ = VersionOfStamp(record.stamp);
        }
        break;
    case RecordContents::Kind::Contact:
        if (record.entry < layout::FirstEventEntry) damage.push_back("a contact's record carries entry number " + std::to_string(record.entry));
        damage.insert(damage.end(), contents.contact.damage.begin(), contents.contact.damage.end());
        contents.contact.recovered = recovered;
        contacts_.push_back(std::move(contents.contact));
        break;
    case RecordContents::Kind::Event: {
        const HistoryEvent& event = contents.event;
        damage.insert(damage.end(), event.damage.begin(), event.damage.end());
        // Only the event's place is kept; its text is parsed again by ReadEvent when it is asked
        // for.
        events_.push_back({event.contact, event.time, record.offset, recovered, event.timeKnown, indexedEntry});
        break;
    }
    case RecordContents::Kind::Unread:
        break;
    }
    // The count and the entry numbers let ScanBesidesIndex report how many records it found and
    // which lost index entries they account for.
    if (recovered) {
        ++recoveredRecords_;
        recoveredEntries_.insert(record.entry);
    }
    // A damaged record is still taken, with one problem line that lists all of its faults.
    if (!damage.empty())
        problems_.push_back({Outcome::Damaged, RecordPlace(record.entry, record.offset), "exported labelled damaged: " + Joined(damage)});
    return true;
}

HistoryEvent HistoryDatabase::ReadEvent(const EventPlace& place) const {
    DataRecord record;
    std::string why;
    HistoryEvent event;
    // The place is read from the data file again; a record there that no longer reads or parses as
    // an event throws.
    if (!ReadDataRecord(data_, place.offset, record, why) || !IsEventRecord(record) || !ParseEventRecord(record, event, why, nullptr, latestTime_)) {
        if (why.empty()) why = "it no longer holds an event";
        throw HistoryError("The event at offset " + std::to_string(place.offset) + " of the data file cannot be read: " + why);
    }
    // Only indexedEntry is kept in EventPlace, so the note that the index names another entry is
    // rebuilt and put first in the damage list.
    if (place.indexedEntry != 0) event.damage.insert(event.damage.begin(), IndexNamesAnother(place.indexedEntry));
    event.recovered = place.recovered;
    return event;
}
