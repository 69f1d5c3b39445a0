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
// True when the bare name is one of our private names, whichever system or process made
// it and whether or not that process still runs, or the name of a lock file of ours
// (WriterLock.h): nothing of this program's own work, never the user's data.
bool IsPrivateName(const std::string& name);
// True when both bare names carry the mark of one process: the same prefix, system and id.
bool SameMarkedProcess(const std::string& a, const std::string& b);
// True while a process of that id runs on this system.
bool ProcessRuns(unsigned long id);
