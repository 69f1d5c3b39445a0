// libFuzzer target, all in memory: any bytes as a database pair. The first four bytes
// (little-endian) say how many of the rest are the index file; the remainder is the data
// file. The pair is opened through its index, with recovery, and without an index; every
// event that opening listed is read. Opening either succeeds or throws HistoryError, and
// so does reading an event; a database that opened has something in it, and every event
// place it lists lies inside the data file. The scrubbed copy of the pair keeps both
// files' sizes and the index, and is opened the same way.
#include "history/DatabaseScrub.h"
#include "history/HistoryDatabase.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void OpenAndReadAll(const DatabaseBytes* index, const DatabaseBytes& data, bool recover) {
    try {
        const HistoryDatabase database(index, data, HistoryReadOptions{recover});
        Require(database.Owner().number != 0 || !database.Contacts().empty() || !database.Events().empty());
        for (const EventPlace& place : database.Events()) {
            Require(place.offset < data.Size());
            try {
                const HistoryEvent event = database.ReadEvent(place);
                Require(event.contact == place.contact && event.time == place.time);
            } catch (const HistoryError&) {
            }
        }
    } catch (const HistoryError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 4) return 0;
    std::uint32_t indexSize = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    if (indexSize > size - 4) indexSize = static_cast<std::uint32_t>(size - 4);
    const char* rest = reinterpret_cast<const char*>(bytes + 4);
    const MemoryBytes index(std::string(rest, indexSize)), data(std::string(rest + indexSize, size - 4 - indexSize));
    OpenAndReadAll(&index, data, false);
    OpenAndReadAll(&index, data, true);
    OpenAndReadAll(nullptr, data, false);
    const ScrubbedDatabase scrubbed = ScrubDatabase(index.Bytes(), data.Bytes());
    Require(scrubbed.index == index.Bytes() && scrubbed.data.size() == data.Bytes().size());
    const MemoryBytes scrubbedIndex(scrubbed.index), scrubbedData(scrubbed.data);
    OpenAndReadAll(&scrubbedIndex, scrubbedData, false);
    return 0;
}
