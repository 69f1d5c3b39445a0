#pragma once

#include <string>

// Windows matches names in any case, so under Wine looking up a name that a folder does
// not hold reads the whole folder, to look for it in another case: making thousands of
// new files in one folder then takes time growing with the square of their number. In
// Wine's Unix namespace ("\\?\unix\...") a path is taken as spelt, and a new name costs
// no such search. For a caller that knows a name is new to a folder (it listed the folder
// just before), the paths to make it by.
class NewNamePaths {
public:
    // The folder must exist. Elsewhere than under Wine, or where its Unix path does not
    // lead back to it, the paths are the ordinary ones.
    explicit NewNamePaths(const std::string& folder);

    // The path of the name in the folder, for CreateFileW or MoveFileExW; only for a name
    // the folder holds in no case.
    std::wstring PathOf(const std::string& name) const;

private:
    std::wstring folder_;  // with its separator at the end
    std::wstring ordinary_;
    bool spelt_ = false;
};

// Renames a finished file to a name new to the folder, without replacing anything; false
// (and nothing moved) when it cannot be done that way, for the caller to take its
// ordinary way instead.
bool RenameToNewName(const std::string& from, const NewNamePaths& folder, const std::string& name);
