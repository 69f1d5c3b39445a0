#include "history/DatabaseScrub.h"

#include "history/ByteCursor.h"
#include "history/DataRecords.h"
#include "history/DatabaseLayout.h"
#include "history/EventTexts.h"
#include "history/IndexWalk.h"
#include "history/RecordContents.h"
#include "history/RecoveryScan.h"

#include <set>
#include <vector>

namespace {

// One record as found, and where a parse of it found texts and numbers.
struct FoundRecord {
    DataRecord record;
    bool parsed = false;
    CursorMarks marks;
    std::vector<std::pair<std::uint32_t, std::string>> listed;  // a contact list's contacts
};

FoundRecord Examine(const DataRecord& record) {
    FoundRecord found;
    found.record = record;
    const RecordContents contents = ReadRecordContents(record, 0, &found.marks);
    found.parsed = contents.parsed;
    if (contents.kind == RecordContents::Kind::Event && contents.event.kind == EventKind::ContactList)
        found.listed = contents.event.contacts;
    return found;
}

// The scan erases each offset it finds, so the loop below reads only offsets the index names that
// the scan missed; those that do not read as a record are dropped.
std::vector<FoundRecord> FindRecords(const std::string& index, const std::string& data) {
    const MemoryBytes indexBytes(index), dataBytes(data);
    std::set<std::uint64_t> offsets;
    const IndexWalk walk = WalkIndex(indexBytes);
    for (const IndexedEntry& entry : walk.entries) offsets.insert(entry.dataOffset);
    std::vector<FoundRecord> found;
    ScanDataFile(
        dataBytes,
        [&](const DataRecord& record) {
            offsets.erase(record.offset);
            found.push_back(Examine(record));
            return true;
        },
        false);
    for (std::uint64_t offset : offsets) {
        DataRecord record;
        std::string why;
        if (ReadDataRecord(dataBytes, offset, record, why)) found.push_back(Examine(record));
    }
    return found;
}

// Little-endian, like the records; PutU32 writes the same form back.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(value >> (8 * k));
}

int Digits(std::uint32_t number) {
    int digits = 1;
    for (; number >= 10; number /= 10) ++digits;
    return digits;
}

// Each number to one with as many digits that is none of the originals.
std::map<std::uint32_t, std::uint32_t> Replacements(const std::set<std::uint32_t>& originals) {
    std::map<std::uint32_t, std::uint32_t> replacements;
    std::map<int, std::uint64_t> nextOfDigits;
    for (std::uint32_t number : originals) {
        if (number == 0) continue;
        const int digits = Digits(number);
        std::uint64_t& next = nextOfDigits[digits];
        if (next == 0) {
            next = 1;
            for (int k = 1; k < digits; ++k) next *= 10;
        }
        while (originals.count(static_cast<std::uint32_t>(next))) ++next;
        replacements[number] = static_cast<std::uint32_t>(next++);
    }
    return replacements;
}

// NUL and 0xFE bytes survive, so terminators and list separators keep their places: "ab" then NUL
// becomes "xx" then NUL.
void Blank(std::string& bytes, std::size_t at, std::size_t count) {
    for (std::size_t k = at; k < at + count && k < bytes.size(); ++k) {
        if (bytes[k] != '\0' && bytes[k] != '\xFE') bytes[k] = 'x';
    }
}

// A contact list's text: the count stays, numbers are replaced, nicknames blanked.
void ScrubContactList(std::string& bytes, std::size_t at, std::size_t count, const std::map<std::uint32_t, std::uint32_t>& numbers) {
    std::string text = bytes.substr(at, count);
    std::size_t from = text.find('\xFE');
    for (int field = 1; from != std::string::npos; ++field) {
        const std::size_t end = std::min(text.find('\xFE', from + 1), text.find('\0', from + 1));
        const std::size_t length = (end == std::string::npos ? text.size() : end) - from - 1;
        const std::string value = text.substr(from + 1, length);
        const bool isNumber = field % 2 == 1 && !value.empty() && value.size() <= 10 && value.find_first_not_of("0123456789") == std::string::npos;
        const auto found = isNumber ? numbers.find(static_cast<std::uint32_t>(std::stoull(value))) : numbers.end();
        if (found != numbers.end()) {
            text.replace(from + 1, length, std::to_string(found->second));
        } else {
            Blank(text, from + 1, length);
        }
        // A NUL or the end of the text stops the walk.
        from = end == std::string::npos || text[end] == '\0' ? std::string::npos : end;
    }
    bytes.replace(at, count, text);
}

}  // namespace

ScrubbedDatabase ScrubDatabase(const std::string& index, const std::string& data) {
    const std::vector<FoundRecord> records = FindRecords(index, data);
    std::set<std::uint32_t> originals;
    for (const FoundRecord& found : records) {
        for (std::size_t at : found.marks.numbers) originals.insert(U32At(found.record.bytes, at));
        for (const auto& [number, nick] : found.listed) originals.insert(number);
    }
    ScrubbedDatabase scrubbed;
    scrubbed.numbers = Replacements(originals);
    scrubbed.index = index;
    // Only the headers of the file and its pages are kept, then each record scrubbed.
    scrubbed.data.assign(data.size(), '\0');
    scrubbed.data.replace(0, std::min<std::size_t>(layout::DataHeaderSize, data.size()), data.substr(0, layout::DataHeaderSize));
    // Page headers lie at DataHeaderSize plus whole multiples of DataPageSize.
    for (std::size_t page = layout::DataHeaderSize; page < data.size(); page += layout::DataPageSize) {
        scrubbed.data.replace(page, std::min<std::size_t>(layout::PageHeaderSize, data.size() - page), data.substr(page, layout::PageHeaderSize));
    }
    for (const FoundRecord& found : records) {
        std::string bytes = found.record.bytes;
        // A record that would not parse keeps its fixed header but has its whole body overwritten.
        if (!found.parsed) {
            std::fill(bytes.begin() + layout::RecordBodyAt, bytes.end(), 'x');
        } else {
            for (std::size_t k = 0; k < found.marks.texts.size(); ++k) {
                const auto [at, count] = found.marks.texts[k];
                // In a contact list record the first marked text is the list itself.
                if (k == 0 && !found.listed.empty()) {
                    ScrubContactList(bytes, at, count, scrubbed.numbers);
                } else {
                    Blank(bytes, at, count);
                }
            }
            for (std::size_t at : found.marks.numbers) {
                // Only numbers in the map change, so a zero stays zero.
                const auto replaced = scrubbed.numbers.find(U32At(bytes, at));
                if (replaced != scrubbed.numbers.end()) PutU32(bytes, at, replaced->second);
            }
        }
        // Each record goes back at its own offset, the same size as it was read.
        scrubbed.data.replace(found.record.offset, bytes.size(), bytes);
    }
    return scrubbed;
}
