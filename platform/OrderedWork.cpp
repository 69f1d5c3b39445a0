#include "platform/OrderedWork.h"

#include "platform/Exception.h"
#include "platform/SystemHandles.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <climits>
#else
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace {

// Counts finished tasks, so the calling thread sleeps until one more is done.
class Semaphore {
public:
#ifdef _WIN32
    Semaphore() : handle_(CreateSemaphoreA(nullptr, 0, LONG_MAX, nullptr)) {
        if (!handle_) throw Exception("Cannot create a semaphore");
    }
    void Post() { ReleaseSemaphore(handle_.get(), 1, nullptr); }
    void Wait() { WaitForSingleObject(handle_.get(), INFINITE); }

private:
    KernelHandle handle_;
#else
    void Post() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++count_;
        }
        posted_.notify_one();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        posted_.wait(lock, [this] { return count_ > 0; });
        --count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::size_t count_ = 0;
#endif
};

// What the workers and the calling thread share for one run.
struct Tasks {
    Tasks(std::size_t count, const std::function<void(std::size_t)>& work)
        : count(count), work(work), done(new std::atomic<bool>[count]), failures(count) {
        for (std::size_t i = 0; i < count; ++i) done[i] = false;
    }

    // Takes tasks, a run of `grain` at a time, until none is left or the caller stopped
    // waiting for them; the caller is told once per run.
    void Serve() {
        for (;;) {
            if (stop) return;
            const std::size_t first = next.fetch_add(grain);
            if (first >= count) return;
            const std::size_t end = std::min(count, first + grain);
            for (std::size_t i = first; i < end; ++i) {
                try {
                    work(i);
                } catch (...) {
                    failures[i] = std::current_exception();
                }
                done[i].store(true, std::memory_order_release);
            }
            finishedOne.Post();
        }
    }

    const std::size_t count;
    std::size_t grain = 1;
    const std::function<void(std::size_t)>& work;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::unique_ptr<std::atomic<bool>[]> done;
    std::vector<std::exception_ptr> failures;
    Semaphore finishedOne;
};

// One thread serving the tasks, joined when its owner goes.
class Worker {
public:
#ifdef _WIN32
    explicit Worker(Tasks& tasks) : handle_(CreateThread(nullptr, 0, &Worker::Run, &tasks, 0, nullptr)) {}
    ~Worker() {
        if (handle_) WaitForSingleObject(handle_.get(), INFINITE);
    }
    bool Started() const { return static_cast<bool>(handle_); }

private:
    static DWORD WINAPI Run(void* tasks) {
        static_cast<Tasks*>(tasks)->Serve();
        return 0;
    }
    KernelHandle handle_;
#else
    explicit Worker(Tasks& tasks) {
        try {
            thread_ = std::thread([&tasks] { tasks.Serve(); });
        } catch (const std::system_error&) {
        }
    }
    ~Worker() {
        if (thread_.joinable()) thread_.join();
    }
    bool Started() const { return thread_.joinable(); }

private:
    std::thread thread_;
#endif
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
};

// The workers of one run; they finish the task at hand and stop when it goes.
class Pool {
public:
    Pool(Tasks& tasks, unsigned threads) : tasks_(tasks) {
        for (unsigned t = 0; t < threads; ++t) {
            workers_.push_back(std::make_unique<Worker>(tasks));
            if (!workers_.back()->Started()) {
                workers_.pop_back();
                break;
            }
        }
    }
    ~Pool() {
        tasks_.stop = true;
        workers_.clear();
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    bool Empty() const { return workers_.empty(); }

private:
    Tasks& tasks_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace

unsigned ProcessorCount() {
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const unsigned count = info.dwNumberOfProcessors;
#else
    const unsigned count = std::thread::hardware_concurrency();
#endif
    return count > 0 ? count : 1;
}

void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& finished) {
    const auto alone = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            work(i);
            finished(i);
        }
    };
    if (threads <= 1 || count <= 1) return alone();

    Tasks tasks(count, work);
    // Thousands of small tasks go out in runs of up to eight: handing out and reporting
    // each one costs more than a small file takes to compress (under Wine every post and
    // every wait is a trip to its server). A few tasks go out one by one, which keeps the
    // threads evenly loaded.
    tasks.grain = std::max<std::size_t>(1, std::min<std::size_t>(8, count / (static_cast<std::size_t>(threads) * 16)));
    Pool pool(tasks, static_cast<unsigned>(std::min<std::size_t>(threads, count)));
    // Without any thread of its own the work is still done, on this one.
    if (pool.Empty()) return alone();
    for (std::size_t i = 0; i < count; ++i) {
        while (!tasks.done[i].load(std::memory_order_acquire)) tasks.finishedOne.Wait();
        if (tasks.failures[i]) std::rethrow_exception(tasks.failures[i]);
        finished(i);
    }
}

#ifdef _WIN32

struct Mutex::State {
    CRITICAL_SECTION section;
};

Mutex::Mutex() : state_(new State) { InitializeCriticalSection(&state_->section); }
Mutex::~Mutex() { DeleteCriticalSection(&state_->section); }
void Mutex::Lock() { EnterCriticalSection(&state_->section); }
void Mutex::Unlock() { LeaveCriticalSection(&state_->section); }

#else

struct Mutex::State {
    std::mutex mutex;
};

Mutex::Mutex() : state_(new State) {}
Mutex::~Mutex() = default;
void Mutex::Lock() { state_->mutex.lock(); }
void Mutex::Unlock() { state_->mutex.unlock(); }

#endif
