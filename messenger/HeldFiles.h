#pragma once

#include "platform/Dialogs.h"

#include <cstddef>
#include <string>
#include <vector>

// A message box has room for this many file names; the rest are counted.
constexpr std::size_t NamesShownInAMessage = 20;

// The names, one a line, the first NamesShownInAMessage of them, and how many more.
std::string NamedFiles(const std::vector<std::string>& files);

// Files another program, normally the running messenger, holds open: asks once, with a
// warning naming them, whether to try just these again (Retry), go on without them
// (Ignore) or end the command (Abort). failedTo says what could not be done to them
// ("read", "replaced"). The answer is Abort, Retry or Ignore; anything else the dialogs
// answer stops, as Abort does.
DialogAnswer AskAboutHeldFiles(Dialogs& dialogs, const std::vector<std::string>& files, const std::string& failedTo);
