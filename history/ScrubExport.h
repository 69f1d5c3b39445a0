#pragma once

#include "history/ExportFiles.h"
#include "history/HistorySource.h"

#include <string>
#include <vector>

// Writes a scrubbed copy of every database pair of the source (nothing else of it: saved
// chats and bookmarks are private as they are), each named after its owner's replacement
// number. Returns one line per database that could not be read whole, and why.
std::vector<std::string> ScrubHistory(const HistorySource& source, ExportFiles& files);
