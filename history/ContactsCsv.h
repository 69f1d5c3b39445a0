#pragma once

#include "history/ShownHistory.h"

#include <string>
#include <vector>

// contacts.csv: one row per contact under a header row, RFC 4180 (CRLF line ends, fields
// quoted when they hold a comma, a quote, CR or LF, quotes doubled), UTF-8 with a byte
// order mark, which spreadsheet programs need to read it as UTF-8.
std::string RenderContactsCsv(const std::vector<ContactSummary>& contacts);

// One field as RFC 4180 writes it; a text a spreadsheet would take for a formula (it
// starts with =, +, -, @, a tab or a CR) gets a leading apostrophe first.
std::string CsvField(const std::string& text);
