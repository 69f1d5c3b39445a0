/*
 * Scrubs each database pair of the source with ScrubDatabase and writes the result through files,
 * named after the owner's replacement number when the scrub maps it. The returned list starts with
 * the problems the source already reported, then adds one line for each pair that could not be
 * read.
 */
#include "history/ScrubExport.h"

#include "history/DatabaseScrub.h"

#include <cstdlib>

std::vector<std::string> ScrubHistory(const HistorySource& source, ExportFiles& files) {
    std::vector<std::string> unreadable = source.problems;
    std::size_t unnamed = 0;
    for (const DatabasePair& pair : source.databases) {
        std::string index;
        std::string data;
        // The index file may be absent and is then skipped; a failed read of either file drops the
        // whole pair.
        if ((pair.index && !pair.index->ReadWhole(index)) || !pair.data->ReadWhole(data)) {
            unreadable.push_back(pair.where + ": it could not be read to its end");
            continue;
        }
        const ScrubbedDatabase scrubbed = ScrubDatabase(index, data);
        // The files' own number is the owner's: it goes too, replaced as inside them.
        const auto owner = scrubbed.numbers.find(static_cast<std::uint32_t>(std::strtoul(pair.number.c_str(), nullptr, 10)));
        const std::string name =
            owner != scrubbed.numbers.end() ? std::to_string(owner->second) : "scrubbed " + std::to_string(++unnamed);
        if (pair.index) files.Write(name + ".idx", scrubbed.index);
        files.Write(name + ".dat", scrubbed.data);
    }
    return unreadable;
}
