#pragma once

#include <string>

// Why a text cannot serve as a bare file name inside a destination folder; empty
// when it can. Shared by the unpacker (member names) and the restore (manifest values),
// so that neither ever reaches outside its folder or opens a device.
std::string MemberNameProblem(const std::string& name);

inline bool IsSafeMemberName(const std::string& name) { return MemberNameProblem(name).empty(); }
