#pragma once

#include <string>

// The private files and folders this program makes (staging folders, archives and files
// being written beside their targets) carry in their names the mark of the process that
// made them: "BVK~w1A2B~3" is prefix, system, process id and a number unique within the
// process. What a killed run left behind is then told apart from what a running one
// still uses, and from every file of the user's, by its name alone.

// The prefixes of our private names.
inline constexpr const char* PrivateNamePrefixes[] = {"BVK", "BVS", "BVR", "BVN", "BVE", "KIV"};

// A new name for a private file or folder of this process; prefix is one of the above.
std::string MarkedName(const std::string& prefix);
// True when the bare name is a private name of ours made by a process of this system
// that no longer runs.
bool IsLeftoverName(const std::string& name);
// True while a process of that id runs on this system.
bool ProcessRuns(unsigned long id);
