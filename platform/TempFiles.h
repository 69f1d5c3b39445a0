#pragma once

#include <string>

// The system's directory for temporary files, ending with its separator; empty when
// the system gives none. Asked afresh at every call.
std::string SystemTempDirectory();
// Creates a new, empty, uniquely named file in the directory whose name begins with
// the prefix, and returns its full path; empty when that cannot be done. CreateUniqueFile
// is the same with the reason of a failure.
std::string CreateUniqueTempFile(const std::string& directory, const std::string& prefix);
