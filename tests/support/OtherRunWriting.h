#pragma once

#include "platform/WriterLock.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Another run writing the file, as far as the writer lock tells: the lock is held by a
// thread of its own until the object goes, and bars this very process as it bars any other.
class OtherRunWriting {
public:
    explicit OtherRunWriting(const std::string& path)
        : holder_([this, path] {
              const WriterLock lock(path, "writing " + path);
              std::unique_lock<std::mutex> guard(mutex_);
              taken_ = true;
              changed_.notify_all();
              changed_.wait(guard, [this] { return done_; });
          }) {
        std::unique_lock<std::mutex> guard(mutex_);
        changed_.wait(guard, [this] { return taken_; });
    }
    ~OtherRunWriting() {
        {
            const std::lock_guard<std::mutex> guard(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        holder_.join();
    }
    OtherRunWriting(const OtherRunWriting&) = delete;
    OtherRunWriting& operator=(const OtherRunWriting&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool taken_ = false;
    bool done_ = false;
    std::thread holder_;
};
