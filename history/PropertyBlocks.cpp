#include "history/PropertyBlocks.h"

#include "history/DatabaseLayout.h"

#include <set>

namespace {

// Sublists nest blocks in blocks; real ones are a level or two deep.
constexpr int DeepestNesting = 8;

bool Wanted(const std::string& name) {
    static const std::set<std::string> wanted = {"UIN",          "MyDefinedHandle", "NickName",       "FirstName", "LastName",
                                                 "PrimaryEmail", "SecondaryEmail",  "OldEmail",       "GroupID",   "GroupName",
                                                 "UserCategory"};
    return wanted.count(name) != 0;
}

bool ReadSublist(ByteCursor& cursor, int depth) {
    const std::uint32_t count = cursor.U32();
    const std::uint8_t type = cursor.U8();
    // Each element takes at least two bytes: a count past that is damage.
    if (!cursor.Ok() || count > cursor.Left() / 2) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
        if (type == layout::ListOfTexts) {
            if (!cursor.SkipText16()) return false;
        } else if (type == layout::ListOfBlocks) {
            // Values inside sublists belong to something else than the user: not kept.
            PropertyValues ignored;
            if (!ReadPropertyBlock(cursor, ignored, depth + 1)) return false;
        } else {
            return false;
        }
    }
    return cursor.Ok();
}

}  // namespace

std::uint32_t PropertyValues::Number(const std::string& name) const {
    const auto found = numbers.find(name);
    return found == numbers.end() ? 0 : found->second;
}

std::string PropertyValues::Text(const std::string& name) const {
    const auto found = texts.find(name);
    return found == texts.end() ? std::string() : found->second;
}

bool ReadPropertyBlock(ByteCursor& cursor, PropertyValues& values, int depth) {
    if (depth > DeepestNesting) return false;
    cursor.Skip(2);
    const std::uint32_t count = cursor.U32();
    // A property takes at least four bytes (name length, a name byte, its type).
    if (!cursor.Ok() || count > cursor.Left() / 4) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::string name = ByteCursor::UpToNul(cursor.Bytes(cursor.U16()));
        const bool wanted = Wanted(name);
        switch (cursor.U8()) {
        case layout::PropChar:
        case layout::PropByte: {
            const std::uint8_t value = cursor.U8();
            if (wanted) values.numbers[name] = value;
            break;
        }
        case layout::PropWord:
        case layout::PropShort: {
            const std::uint16_t value = cursor.U16();
            if (wanted) values.numbers[name] = value;
            break;
        }
        case layout::PropDword:
        case layout::PropLong: {
            const std::uint32_t value = name == "UIN" ? cursor.Number() : cursor.U32();
            if (wanted) values.numbers[name] = value;
            break;
        }
        case layout::PropText:
            if (wanted) {
                values.texts[name] = cursor.Text16();
            } else {
                cursor.SkipText16();
            }
            break;
        case layout::PropList:
            if (!ReadSublist(cursor, depth)) return false;
            break;
        case layout::PropBlob: {
            // Pictures and the like: bytes of the user's, so the scrubber hears of them.
            const std::uint32_t count = cursor.U32();
            const std::size_t at = cursor.At();
            if (cursor.Skip(count) && cursor.Marks()) cursor.Marks()->texts.emplace_back(at, count);
            break;
        }
        default:
            return false;
        }
        if (!cursor.Ok()) return false;
    }
    return true;
}

bool ReadPropertyBlockList(ByteCursor& cursor, PropertyValues& values) {
    const std::uint32_t count = cursor.U32();
    if (!cursor.Ok() || count > cursor.Left() / 6) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
        if (!ReadPropertyBlock(cursor, values)) return false;
    }
    return true;
}
