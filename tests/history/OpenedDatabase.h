#pragma once

#include "history/HistoryDatabase.h"

#include "HistoryDatabaseWriter.h"

#include <string>
#include <vector>

// A database pair held in memory and opened, for as long as the test needs it.
struct OpenedDatabase {
    MemoryBytes index, data;
    HistoryDatabase database;

    OpenedDatabase(const std::string& indexBytes, const std::string& dataBytes, bool recover = false, bool withIndex = true)
        : index(indexBytes), data(dataBytes), database(withIndex ? &index : nullptr, data, HistoryReadOptions{recover}) {}
    explicit OpenedDatabase(const WrittenFiles& files, bool recover = false, bool withIndex = true)
        : OpenedDatabase(files.index, files.data, recover, withIndex) {}

    std::vector<HistoryEvent> Events() const {
        std::vector<HistoryEvent> events;
        for (const EventPlace& place : database.Events()) events.push_back(database.ReadEvent(place));
        return events;
    }
};
