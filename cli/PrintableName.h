#pragma once

#include <string>

// A name from an archive as it may be shown on a terminal: every character a terminal
// takes as a control (C0, DEL, and C1 whether as a single byte or UTF-8 encoded) is
// shown as "?", so that a hostile name cannot drive the terminal.
std::string PrintableName(const std::string& name);
