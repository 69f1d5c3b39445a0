#pragma once

#include <string>

// Where an export writes its files: names are relative, with "/" between folders.
class ExportFiles {
public:
    virtual ~ExportFiles() = default;
    virtual void Write(const std::string& relativeName, const std::string& bytes) = 0;
};
