/*
 * Reads one whole record from a data file and finds its kind from the 16-byte signature that
 * follows filing and entry. NearestSignature counts how far a signature is from each known form.
 * Two or fewer differences make it known. A known signature whose first byte is not among its
 * form's kinds has its kind worked out from the form or the record body.
 */
#include "history/DataRecords.h"

#include "history/ByteCursor.h"
#include "history/DatabaseLayout.h"

#include <algorithm>
#include <iterator>

namespace {

// A random 16 bytes are this close to a signature about once in 10^32: closer is damage.
constexpr int MostBytesChanged = 2;

struct SignatureForm {
    const unsigned char* tail;
    std::uint8_t kinds[7];  // the first bytes this tail goes with; 0 ends the list
};

const SignatureForm Forms[] = {
    {layout::ClassicTail,
     {layout::KindMessage, layout::KindChatRequest, layout::KindFileRequest, layout::KindOwner, layout::KindContact,
      layout::KindUnreadUrl}},
    {layout::LongMessageTail, {layout::KindLongMessage}},
    {layout::LongUrlTail, {layout::KindLongUrl}},
};

struct SignatureMatch {
    // 17 is more than the 16 bytes that can differ, so any compared form beats it, and a signature
    // returned early is never known.
    int changed = 17;  // bytes that differ from the nearest known signature
    const SignatureForm* form = nullptr;
    bool firstByteKnown = false;
};

SignatureMatch NearestSignature(const unsigned char* signature) {
    SignatureMatch best;
    // These first bytes belong to records this reader does not parse, so they are never taken for
    // damage, even with an exact tail.
    if (std::find(std::begin(layout::OtherClassicKinds), std::end(layout::OtherClassicKinds), signature[0]) !=
        std::end(layout::OtherClassicKinds))
        return best;
    for (const SignatureForm& form : Forms) {
        int changed = 0;
        for (int k = 0; k < 15; ++k) changed += signature[1 + k] != form.tail[k];
        bool firstByteKnown = false;
        for (std::uint8_t kind : form.kinds) firstByteKnown = firstByteKnown || (kind != 0 && kind == signature[0]);
        if (!firstByteKnown) ++changed;
        // On a tie the earlier form stays. Example: the classic tail matched exactly with first
        // byte 0x00 gives changed 1 and firstByteKnown false.
        if (changed < best.changed) best = {changed, &form, firstByteKnown};
    }
    return best;
}

// The kind of a record whose signature's first byte is damaged, from what the record
// holds: the owner has his own entry, users carry the 'USER' label, the rest are messages.
std::uint8_t KindOfDamagedClassic(const DataRecord& record) {
    if (record.entry == layout::OwnerEntry) return layout::KindOwner;
    ByteCursor cursor(record.bytes, layout::RecordBodyAt, record.bytes.size());
    // A body too short for four bytes fails the cursor, yields 0 and so reads as a message.
    return cursor.U32() == layout::UserLabel ? layout::KindContact : layout::KindMessage;
}

}  // namespace

bool KnownSignature(const unsigned char* signature) { return NearestSignature(signature).changed <= MostBytesChanged; }

bool ReadDataRecord(const DatabaseBytes& data, std::uint64_t offset, DataRecord& record, std::string& why) {
    unsigned char lengthBytes[4];
    if (!data.ReadAt(offset, lengthBytes, sizeof lengthBytes)) {
        why = "it lies past the end of the data file";
        return false;
    }
    // The cast keeps byte 3, shifted into the top bit, from overflowing a signed int.
    const std::uint32_t length = lengthBytes[0] | lengthBytes[1] << 8 | lengthBytes[2] << 16 | static_cast<std::uint32_t>(lengthBytes[3]) << 24;
    // The sum is 64-bit, and a record must reach its body at 0x1E, so a length under 26 is
    // refused.
    if (length + 4ull < layout::RecordBodyAt) {
        why = "its length (" + std::to_string(length) + ") is too small for a record";
        return false;
    }
    // Both checks come before the resize below, so a damaged length cannot make it allocate past
    // the file or the limit.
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
    // A length of at least 26 means bytes hold 30 or more, so filing, entry, signature and stamp
    // all fit.
    ByteCursor cursor(record.bytes, layout::RecordFilingAt, record.bytes.size());
    record.filing = cursor.U32();
    record.entry = cursor.U32();
    const auto* signature = reinterpret_cast<const unsigned char*>(record.bytes.data() + layout::RecordSignatureAt);
    const SignatureMatch match = NearestSignature(signature);
    record.knownSignature = match.changed <= MostBytesChanged;
    record.signatureDamaged = record.knownSignature && match.changed > 0;
    record.kind = signature[0];
    // A long form has one kind and takes it; a classic tail has several, so the kind is judged
    // from the record.
    if (record.knownSignature && !match.firstByteKnown)
        record.kind = match.form->kinds[1] == 0 ? match.form->kinds[0] : KindOfDamagedClassic(record);
    cursor.Skip(16);
    record.stamp = cursor.U16();
    return true;
}
