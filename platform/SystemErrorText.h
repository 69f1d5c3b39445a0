#pragma once

#include <string>

// The operating system's own text for an error code, without its trailing line end,
// followed by the code; just the code when the system has no text for it.
std::string SystemErrorText(unsigned long code);
