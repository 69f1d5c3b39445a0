#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Why a text cannot serve as a bare file name inside a destination folder; empty
// when it can. Shared by the unpacker (member names) and the restore (manifest values),
// so that neither ever reaches outside its folder or opens a device.
std::string MemberNameProblem(const std::string& name);

inline bool IsSafeMemberName(const std::string& name) { return MemberNameProblem(name).empty(); }

// An archive holds one file per name, and the manifest's name is the manifest's: of the
// files given by their names (compared as Windows compares file names) a manifest keeps
// its name, and otherwise the last file of a name keeps it. For each file, the index of
// the one that keeps its name. Shared by the packer (member names) and the backup set
// (the names of database files, which the messenger looks for by name).
std::vector<std::size_t> NameKeepers(const std::vector<std::string>& names, const std::vector<bool>& isManifest = {});
