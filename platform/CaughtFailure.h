#pragma once

#include <string>

// The message of the failure being handled, whatever was thrown: called inside a
// catch (...), so that every command reports every failure the same way and none
// escapes past the return to the idle state. Running out of memory reads the same
// everywhere.
std::string CaughtFailureText();
