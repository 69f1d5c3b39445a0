#pragma once

#include <cstdint>
#include <optional>

// The restore's way of writing each member under its name at once, in numbered folders:
// a member whose data expand to one byte more than the largest member is stopped there
// and its file removed, and the next member is expanded. Without a largest size the
// program's own, 2147483647 bytes, applies.
void ExpectNumberedFoldersLeaveNoFilePastTheLargestSize(std::optional<std::uint64_t> largest);
