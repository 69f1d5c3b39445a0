#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Runs each of the commands that expand members ("test", "list" as list -v, "extract")
// over an archive whose first member's data expand to one byte more than the largest
// member: each stops there and names the member, none writes any of it, and the next
// member is read. Without a largest size the program's own, 2147483647 bytes, applies.
void ExpectCommandsStopPastTheLargestSize(const std::vector<std::string>& commands, std::optional<std::uint64_t> largest);
