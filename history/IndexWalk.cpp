#include "history/IndexWalk.h"

#include "history/DatabaseLayout.h"

#include <algorithm>
#include <unordered_set>

namespace {

std::uint32_t U32At(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool OnSlot(std::uint64_t offset, std::uint64_t size) {
    if (offset < layout::IndexHeaderSize || offset + layout::IndexSlotSize > size) return false;
    const std::uint64_t inPage = (offset - layout::IndexHeaderSize) % layout::IndexPageSize;
    return inPage >= layout::PageHeaderSize && (inPage - layout::PageHeaderSize) % layout::IndexSlotSize == 0;
}

}  // namespace

int IndexVersion(const DatabaseBytes& index) {
    unsigned char header[layout::IndexHeaderSize];
    if (!index.ReadAt(0, header, sizeof header)) return 0;
    const std::uint32_t version = U32At(header + layout::IndexVersionAt);
    switch (version) {
    case 10:
    case 14:
    case 17:
    case 18:
    case 19:
        return static_cast<int>(version);
    default:
        return 0;
    }
}

IndexWalk WalkIndex(const DatabaseBytes& index) {
    IndexWalk walk;
    unsigned char header[layout::IndexHeaderSize];
    if (!index.ReadAt(0, header, sizeof header)) {
        walk.unreadableWhy = "the index file is too short for its header";
        return walk;
    }
    walk.version = IndexVersion(index);
    if (walk.version == 0) {
        walk.unreadableWhy = "the index file names an unknown database version (" + std::to_string(U32At(header + layout::IndexVersionAt)) + ")";
        return walk;
    }
    const std::uint32_t root = U32At(header + layout::IndexRootAt);
    if (!OnSlot(root, index.Size())) {
        walk.unreadableWhy = "the index file's root pointer (" + std::to_string(root) + ") does not lead to a slot";
        return walk;
    }
    std::vector<std::uint32_t> pending = {root};
    std::unordered_set<std::uint32_t> visited, dataOffsets;
    std::vector<std::uint32_t> previousOfLeaf;
    while (!pending.empty()) {
        const std::uint32_t at = pending.back();
        pending.pop_back();
        if (!visited.insert(at).second) continue;
        unsigned char slot[layout::IndexSlotSize];
        if (!index.ReadAt(at, slot, sizeof slot)) continue;
        const auto follow = [&](std::uint32_t pointer, const char* what) {
            if (pointer >= layout::NoPointer) {
                if (pointer != layout::NoneValue) walk.suspect = true;
                return false;
            }
            if (!OnSlot(pointer, index.Size())) {
                walk.problems.push_back({ReadProblem::Outcome::Index,
                                         "index slot at offset " + std::to_string(at) + " (" + what + " pointer " + std::to_string(pointer) + ")",
                                         std::string("its ") + what + " pointer does not lead to a slot"});
                return false;
            }
            pending.push_back(pointer);
            return true;
        };
        if (U32At(slot) == layout::LeafStatus) {
            const std::uint32_t entry = U32At(slot + 4), dataOffset = U32At(slot + 16), next = U32At(slot + 8);
            // A leaf without a record: an entry the messenger emptied.
            if (dataOffset != layout::NoneValue) {
                if (dataOffsets.insert(dataOffset).second) walk.entries.push_back({entry, dataOffset, at});
                else walk.suspect = true;
            }
            // The next entry of a sound chain is a leaf not met before that names this one
            // as its previous.
            if (follow(next, "next")) {
                unsigned char following[layout::IndexSlotSize];
                if (visited.count(next) || !index.ReadAt(next, following, sizeof following) || U32At(following) != layout::LeafStatus ||
                    U32At(following + 12) != at)
                    walk.suspect = true;
            }
            const std::uint32_t previous = U32At(slot + 12);
            if (previous != layout::NoneValue) previousOfLeaf.push_back(previous);
        } else {
            // A tree node: entries below, within and above its range.
            follow(U32At(slot + 16), "higher");
            follow(U32At(slot + 12), "middle");
            follow(U32At(slot + 8), "lower");
        }
    }
    // A chain entered in its middle: the entries before were never reached.
    for (std::uint32_t previous : previousOfLeaf)
        if (!visited.count(previous)) walk.suspect = true;
    std::stable_sort(walk.entries.begin(), walk.entries.end(), [](const IndexedEntry& a, const IndexedEntry& b) { return a.entry < b.entry; });
    walk.readable = true;
    return walk;
}
