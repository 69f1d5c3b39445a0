#include "backup/StoredNames.h"

#include "platform/FileNameOrder.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <set>

namespace {

std::size_t Depth(const FileToName& file) {
    return file.subfolders.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(file.subfolders.begin(), file.subfolders.end(), '\\'));
}

// The order in which files claim their bare names.
std::vector<std::size_t> Precedence(const std::vector<FileToName>& files) {
    std::vector<std::string> folders;
    std::vector<std::size_t> folderRank(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto at = std::find(folders.begin(), folders.end(), files[i].folder);
        if (at == folders.end()) at = folders.insert(folders.end(), files[i].folder);
        folderRank[i] = static_cast<std::size_t>(at - folders.begin());
    }
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto key = [&](std::size_t i) {
            return files[i].renamable ? std::make_pair(1 + folderRank[i], Depth(files[i])) : std::make_pair(std::size_t{0}, std::size_t{0});
        };
        return key(a) < key(b);
    });
    return order;
}

// The first of "<stem> (<subfolders>)<extension>", "<stem> (<subfolders>) 2<extension>"...
// (without the part in brackets at the folder's top) that no file has.
std::string MadeName(const FileToName& file, const std::set<std::string, FileNameLess>& taken) {
    const std::size_t dot = file.bareName.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? file.bareName.substr(0, dot) : file.bareName;
    const std::string extension = hasExtension ? file.bareName.substr(dot) : std::string();
    std::string tag = file.subfolders;
    std::replace(tag.begin(), tag.end(), '\\', ' ');
    const std::string base = tag.empty() ? stem : stem + " (" + tag + ")";
    for (int number = tag.empty() ? 2 : 1;; ++number) {
        const std::string name = base + (number > 1 ? " " + std::to_string(number) : std::string()) + extension;
        if (!taken.count(name)) return name;
    }
}

}  // namespace

std::vector<std::string> StoredNames(const std::vector<FileToName>& files) {
    std::vector<std::string> names(files.size());
    std::set<std::string, FileNameLess> taken;
    std::vector<std::size_t> outnamed;
    // Every bare name that stays is claimed before any name is made, so that a made name
    // never takes the name of a file that has it already.
    for (std::size_t i : Precedence(files)) {
        if (taken.insert(files[i].bareName).second || !files[i].renamable) names[i] = files[i].bareName;
        else outnamed.push_back(i);
    }
    for (std::size_t i : outnamed) {
        names[i] = MadeName(files[i], taken);
        taken.insert(names[i]);
    }
    return names;
}
