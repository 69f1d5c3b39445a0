#include "history/DataRecords.h"

#include "history/ByteCursor.h"
#include "history/DatabaseLayout.h"

#include <cstring>

bool KnownSignature(const unsigned char* signature) {
    switch (signature[0]) {
    case layout::KindMessage:
    case layout::KindChatRequest:
    case layout::KindFileRequest:
    case layout::KindOwner:
    case layout::KindContact:
    case layout::KindUnreadUrl:
        return std::memcmp(signature + 1, layout::ClassicTail, 15) == 0;
    case layout::KindLongMessage:
        return std::memcmp(signature + 1, layout::LongMessageTail, 15) == 0;
    case layout::KindLongUrl:
        return std::memcmp(signature + 1, layout::LongUrlTail, 15) == 0;
    default:
        return false;
    }
}

bool ReadDataRecord(const DatabaseBytes& data, std::uint64_t offset, DataRecord& record, std::string& why) {
    unsigned char lengthBytes[4];
    if (!data.ReadAt(offset, lengthBytes, sizeof lengthBytes)) {
        why = "it lies past the end of the data file";
        return false;
    }
    const std::uint32_t length = lengthBytes[0] | lengthBytes[1] << 8 | lengthBytes[2] << 16 | static_cast<std::uint32_t>(lengthBytes[3]) << 24;
    if (length + 4ull < layout::RecordBodyAt) {
        why = "its length (" + std::to_string(length) + ") is too small for a record";
        return false;
    }
    if (length > layout::LargestRecord || offset + 4 + length > data.Size()) {
        why = "its length (" + std::to_string(length) + ") runs past the end of the data file";
        return false;
    }
    record.offset = offset;
    record.bytes.resize(4 + std::size_t{length});
    if (!data.ReadAt(offset, &record.bytes[0], record.bytes.size())) {
        why = "its bytes cannot be read";
        return false;
    }
    ByteCursor cursor(record.bytes, layout::RecordFilingAt, record.bytes.size());
    record.filing = cursor.U32();
    record.entry = cursor.U32();
    const auto* signature = reinterpret_cast<const unsigned char*>(record.bytes.data() + layout::RecordSignatureAt);
    record.kind = signature[0];
    record.knownSignature = KnownSignature(signature);
    cursor.Skip(16);
    record.stamp = cursor.U16();
    return true;
}
