#pragma once

#include <string>

// A new, uniquely named folder inside a shared directory (the temporary directory) that
// one command owns, so its files never meet those of other programs or other runs. At
// its end it is removed: with what it holds when that is of no use to anyone, or only
// when empty when it may hold the user's only copy of something, which is then kept
// for the user to take out by hand.
class CommandFolder {
public:
    enum class Leftovers { Removed, Kept };

    // The folder's name begins with the prefix. Raises Exception when no folder can be
    // made in the directory.
    CommandFolder(const std::string& directory, const std::string& prefix, Leftovers leftovers);
    ~CommandFolder();
    CommandFolder(const CommandFolder&) = delete;
    CommandFolder& operator=(const CommandFolder&) = delete;

    // The folder's path, without a trailing separator.
    const std::string& Path() const { return path_; }
    // The path of a name inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }
    // Removes the folder and the folders in it when they hold no file; true when the
    // folder is gone.
    bool RemoveIfEmpty();
    // Removes the folder and all it holds.
    void RemoveAll();
    // Gives the folder a name of the user's (in the same directory) in place of its
    // private one, so that no clean-up after a killed run takes it for a leftover; with
    // " (2)", " (3)"... added when the name is taken. Returns the folder's path then.
    const std::string& KeepAs(const std::string& name);
    // Moves the files of the folders inside it up into it (a name already there is kept
    // as it is) and removes those folders once empty.
    void GatherFromSubfolders();

private:
    std::string path_;
    Leftovers leftovers_;
    bool gone_ = false;
};
