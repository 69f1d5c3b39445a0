// libFuzzer target, all in memory: any bytes as a database pair. The first four bytes
// (little-endian) say how many of the rest are the index file; the remainder is the data
// file. The pair is opened through its index, with recovery, and without an index; every
// event that opening listed is read. Opening either succeeds or throws HistoryError, and
// so does reading an event; a database that opened has something in it, and every event
// place it lists lies inside the data file. The scrubbed copy of the pair keeps both
// files' sizes and the index, and is opened the same way.
//
// The same bytes are also taken as changes to a database of every kind of record (three
// bytes each: where, 16-bit, over the used parts of the data file and then the index, and
// the new value), and the rule of the single-byte test is checked on them: the changed
// database reads as the original, or reports a problem, or what changed lies in fields
// that hold a changed byte (tests/history/EveryByteRule.h).
#include "history/DatabaseScrub.h"
#include "history/HistoryDatabase.h"

#include "EveryByteRule.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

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

struct Pristine {
    WrittenFiles files = WriteHistoryDatabase(every_byte::EveryKind(17));
    every_byte::Reading reading = every_byte::Read(files.index, files.data);
    every_byte::FieldPlaces places{files};
};

constexpr std::size_t MostChanges = 8;

void CheckTheSingleByteRule(const std::uint8_t* bytes, std::size_t size) {
    static const Pristine pristine;
    const WrittenFiles& files = pristine.files;
    const std::size_t span = files.dataUsed + files.indexUsed;
    std::string data = files.data, index = files.index;
    std::vector<std::size_t> dataPositions;
    for (std::size_t k = 0; k + 3 <= size && k / 3 < MostChanges; k += 3) {
        const std::size_t at = (bytes[k] | bytes[k + 1] << 8) % span;
        const char value = static_cast<char>(bytes[k + 2]);
        if (at < files.dataUsed) {
            if (data[at] == value) continue;
            data[at] = value;
            dataPositions.push_back(at);
        } else {
            if (index[at - files.dataUsed] == value) continue;
            index[at - files.dataUsed] = value;
        }
    }
    const every_byte::Reading changed = every_byte::Read(index, data);
    const std::set<std::string> differences = every_byte::Differences(pristine.reading, changed);
    if (differences.empty() || changed.reported) return;
    Require(pristine.places.Explains(differences, dataPositions, false));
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
    CheckTheSingleByteRule(bytes, size);
    return 0;
}
