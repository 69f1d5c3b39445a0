#include "MemberPastTheLargestSize.h"

#include <gtest/gtest.h>

namespace {

// The program's own largest member, 2147483647 bytes, in the restore's numbered folders:
// some 2 MB of zlib data expand one byte past it, seconds of work, so it runs natively
// only (CMakeLists.txt); the other suites reach a small largest size in archive_tests.
TEST(FullSizeMember, NumberedFoldersLeaveNoFileOfIt) { ExpectNumberedFoldersLeaveNoFilePastTheLargestSize(std::nullopt); }

}  // namespace
