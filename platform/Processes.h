#pragma once

#include <string>

// Starts the program as a new process with no arguments, in a normal window. The whole
// path names the program, blanks included. True when the process was created.
bool StartProgram(const std::string& program);
