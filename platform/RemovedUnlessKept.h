#pragma once

#include <string>
#include <utility>

// A file that is removed when its owner goes unless it was kept: a partial output, or a
// replacement that never reached its target. The one "undo unless the work got through"
// guard for files.
class RemovedUnlessKept {
public:
    RemovedUnlessKept() = default;
    explicit RemovedUnlessKept(std::string path) : path_(std::move(path)) {}
    ~RemovedUnlessKept();
    RemovedUnlessKept(const RemovedUnlessKept&) = delete;
    RemovedUnlessKept& operator=(const RemovedUnlessKept&) = delete;

    const std::string& Path() const { return path_; }
    // The file to remove from now on, unless kept.
    void Watch(std::string path) { path_ = std::move(path); }
    void Keep() { path_.clear(); }

private:
    std::string path_;
};
