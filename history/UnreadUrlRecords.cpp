#include "history/UnreadUrlRecords.h"

#include <cstring>

namespace {

// The first part of the block: its length, this kind's 16-byte id, a word, the kind's name
// (a 4-byte length and the name) and 15 bytes.
constexpr unsigned char UrlKindId[16] = {0x37, 0x1C, 0x58, 0x72, 0xE9, 0x87, 0xD4, 0x11, 0xA4, 0xC1, 0x00, 0xD0, 0xB7, 0x59, 0xB1, 0xD9};
constexpr std::size_t KindNameAt = sizeof UrlKindId + 2;

}  // namespace

bool ReadUnreadUrlText(ByteCursor& cursor, std::string& stored, std::string& why) {
    const std::string kind = cursor.Bytes(cursor.U16());
    if (!cursor.Ok() || kind.size() < KindNameAt + 4) {
        why = "the unread URL's kind is cut short";
        return false;
    }
    if (std::memcmp(kind.data(), UrlKindId, sizeof UrlKindId) != 0) {
        why = "the unread message is of a kind other than a URL";
        return false;
    }
    cursor.U32();  // the length of what follows, which the messenger is known to get wrong
    const std::uint32_t count = cursor.U32();
    const std::size_t at = cursor.At();
    stored = ByteCursor::UpToNul(cursor.Bytes(count));
    if (!cursor.Ok()) {
        why = "the unread URL's text is cut short";
        return false;
    }
    if (cursor.Marks()) cursor.Marks()->texts.emplace_back(at, count);
    return true;
}
