#pragma once

#include <string>

// A new folder under a unique name inside a shared one (the temporary directory, an
// extraction's destination) that one piece of work owns, so that its files never meet
// those of other programs or other runs. At its end it is removed: with all it holds when
// that is of no use to anyone (Removed), or only when empty (Kept) when it may hold the
// user's only copy of something, which is then kept for the user to take out by hand.
class PrivateFolder {
public:
    enum class Leftovers { Removed, Kept };

    // Scratch for some work, removed with all it holds. Raises FileError with the
    // system's reason when no folder can be made.
    PrivateFolder(const std::string& parent, const std::string& prefix);
#ifdef _WIN32
    // A command's own folder in a shared directory. Raises Exception when no folder can be
    // made in the directory.
    PrivateFolder(const std::string& directory, const std::string& prefix, Leftovers leftovers);
#endif
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // The folder's path, without a trailing separator. The folder's name begins with the prefix.
    const std::string& Path() const { return path_; }
    // The path of a name inside the folder.
    std::string operator/(const std::string& name) const;
    // Removes the folder and all it holds.
    void RemoveAll();
#ifdef _WIN32
    // Removes the folder and the folders in it when they hold no file; true when the
    // folder is gone.
    bool RemoveIfEmpty();
    // Gives the folder a name of the user's (in the same directory) in place of its
    // private one, so that no clean-up after a killed run takes it for a leftover; with
    // " (2)", " (3)"... added when the name is taken. Returns the folder's path then.
    const std::string& KeepAs(const std::string& name);
    // Moves the files of the folders inside it up into it (a name already there is kept
    // as it is) and removes those folders once empty.
    void GatherFromSubfolders();
#endif

private:
    std::string path_;
    Leftovers leftovers_ = Leftovers::Removed;
    bool gone_ = false;
};
