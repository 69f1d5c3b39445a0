/*
 * Recognises history records of the two unpublished kinds by their 16-byte signature and gives an
 * English reason for each; any other signature yields null.
 */
#include "history/UnpublishedRecords.h"

#include "history/DatabaseLayout.h"

#include <cstring>

namespace {

const char* WhyOfSignature(const unsigned char* signature) {
    // Byte 0 names the kind, and it counts only when the bytes after it match the classic tail.
    if (std::memcmp(signature + 1, layout::ClassicTail, sizeof layout::ClassicTail) != 0) return nullptr;
    switch (signature[0]) {
    case layout::KindExternal: return "it is an external program's event (a phone call or the like), whose layout is not published: not read";
    case layout::KindVoiceMessage: return "it is a voice message, whose layout is not published: not read";
    default: return nullptr;
    }
}

}  // namespace

bool UnpublishedHistorySignature(const unsigned char* signature) { return WhyOfSignature(signature) != nullptr; }

const char* UnpublishedHistoryWhy(const DataRecord& record) {
    // A record too short to hold the whole signature is never named.
    if (record.bytes.size() < layout::RecordSignatureAt + 16) return nullptr;
    return WhyOfSignature(reinterpret_cast<const unsigned char*>(record.bytes.data() + layout::RecordSignatureAt));
}
