#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// The number of processors the system reports; at least 1.
unsigned ProcessorCount();

// Runs work(i) for every i below count on up to `threads` worker threads, and calls
// finished(i) on the calling thread for each i in list order, as soon as work(i) is done:
// results are taken in order, and whatever finished drives (a window) stays the caller's.
// With one thread (or one task) everything runs on the calling thread. An exception
// raised by work(i) is raised here in place of finished(i), after the workers stopped;
// one raised by finished(i) leaves the same way, the tasks not yet begun left undone.
void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& finished);

// Mutual exclusion for the few things workers share; the Windows build may lack std::mutex.
class Mutex {
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();

private:
    struct State;
    std::unique_ptr<State> state_;
};

class MutexLock {
public:
    explicit MutexLock(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
    ~MutexLock() { mutex_.Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& mutex_;
};
