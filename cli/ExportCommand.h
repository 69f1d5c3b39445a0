#pragma once

#include "cli/KivContext.h"

#include <string>
#include <vector>

// "kiv export": what the messenger's databases in a backup or a folder hold, written as
// pages, text, CSV and JSON into a new folder; with --scrub, copies of the databases
// with every text and number replaced, for a report of a database that fails.
int KivExport(const std::vector<std::string>& args, KivContext& context);
