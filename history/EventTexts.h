#pragma once

#include "history/HistoryRecords.h"

#include <string>
#include <vector>

// Splits text at its first (count - 1) 0xFE bytes: at most count fields, the last one
// keeping any 0xFE after them. Bytes are split as stored, before any conversion.
std::vector<std::string> SplitFields(const std::string& text, std::size_t count);

// Puts a stored event text into the fields of event.kind. A text without the separators
// its kind needs stays whole in event.text: 0xFE is then a letter of its code page.
void PutStoredText(const std::string& stored, HistoryEvent& event);
