#include "MemberPastTheLargestSize.h"

#include <gtest/gtest.h>

namespace {

// The program's own largest member, 2147483647 bytes: some 2 MB of zlib data expand one
// byte past it, seconds of work for each command, so every suite runs what proves
// something the small sizes of kiv_tests cannot (CMakeLists.txt says which where).

// kiv test's verdict and exit status with the real limit.
TEST(FullSizeMember, KivTestNamesItDamaged) { ExpectCommandsStopPastTheLargestSize({"test"}, std::nullopt); }

// list -v shows ">2147483647" and extract leaves no file of it.
TEST(FullSizeMember, ListAndExtractStopThere) { ExpectCommandsStopPastTheLargestSize({"list", "extract"}, std::nullopt); }

}  // namespace
