#pragma once

#include <string>

// Where an export writes its files: names are relative, with "/" between folders, and in
// UTF-8, the text the pages link them by.
class ExportFiles {
public:
    virtual ~ExportFiles() = default;
    virtual void Write(const std::string& relativeName, const std::string& bytes) = 0;
};
