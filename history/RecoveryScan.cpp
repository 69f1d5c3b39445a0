#include "history/RecoveryScan.h"

#include "history/DatabaseLayout.h"
#include "history/UnpublishedRecords.h"

#include <map>
#include <string>
#include <utility>

bool OnDataSlot(std::uint64_t offset) {
    if (offset < layout::DataHeaderSize) return false;
    const std::uint64_t inPage = (offset - layout::DataHeaderSize) % layout::DataPageSize;
    return inPage >= layout::PageHeaderSize && (inPage - layout::PageHeaderSize) % layout::DataSlotSize == 0;
}

void ScanDataFile(const DatabaseBytes& data, const std::function<bool(const DataRecord&)>& take, bool dropIdentical,
                  const UnreadableRecord& unreadable) {
    // Records handed on, by entry number and a hash of their bytes: where the first lies.
    std::multimap<std::pair<std::uint32_t, std::size_t>, std::uint64_t> seen;
    const std::uint64_t size = data.Size();
    std::uint64_t skipTo = 0;
    for (std::uint64_t page = layout::DataHeaderSize; page + layout::PageHeaderSize < size; page += layout::DataPageSize) {
        for (std::uint32_t slot = 0; slot < layout::SlotsPerPage; ++slot) {
            const std::uint64_t at = page + layout::PageHeaderSize + std::uint64_t{slot} * layout::DataSlotSize;
            if (at + layout::RecordBodyAt > size) break;
            if (at < skipTo) continue;
            unsigned char signature[16];
            if (!data.ReadAt(at + layout::RecordSignatureAt, signature, sizeof signature) ||
                (!KnownSignature(signature) && !UnpublishedHistorySignature(signature)))
                continue;
            DataRecord record;
            std::string why;
            if (!ReadDataRecord(data, at, record, why)) {
                unsigned char entry[4] = {};
                data.ReadAt(at + layout::RecordEntryAt, entry, sizeof entry);
                if (unreadable) unreadable(at, entry[0] | entry[1] << 8 | entry[2] << 16 | static_cast<std::uint32_t>(entry[3]) << 24, why);
                continue;
            }
            const auto key = std::make_pair(record.entry, std::hash<std::string>()(record.bytes));
            bool duplicate = false;
            for (auto [it, end] = seen.equal_range(key); dropIdentical && it != end && !duplicate; ++it) {
                DataRecord earlier;
                duplicate = ReadDataRecord(data, it->second, earlier, why) && earlier.bytes == record.bytes;
            }
            if (duplicate) {
                skipTo = at + record.bytes.size();
                continue;
            }
            if (take(record)) {
                seen.emplace(key, at);
                skipTo = at + record.bytes.size();
            }
        }
    }
}
