/*
 * Tests RunInOrder, which runs count tasks over a number of threads and hands each index to a
 * second callback in list order once its task is done. A task that throws stops the taking at its
 * place, and the exception reaches the caller. ProcessorCount is only checked to be at least one.
 */
#include "platform/OrderedWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

TEST(RunInOrder, EveryTaskRunsOnceAndIsTakenInListOrder) {
    const struct {
        std::size_t count;
        unsigned threads;
    // Enough tasks go out to the threads in runs, the last run cut short.
    } cases[] = {{0, 4}, {1, 4}, {2, 1}, {100, 1}, {100, 2}, {100, 8}, {3, 64}, {1000, 2}, {5003, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " tasks, " + std::to_string(c.threads) + " threads");
        // The counters are atomic because the work callback may run on several threads at once,
        // while the take callback reads them.
        std::vector<std::atomic<int>> runs(c.count);
        std::vector<std::size_t> taken;
        RunInOrder(
            c.count, c.threads, [&](std::size_t i) { ++runs[i]; },
            [&](std::size_t i) {
                // A task must have run exactly once before its index is handed to the take
                // callback.
                EXPECT_EQ(runs[i].load(), 1) << "taken before its work was done";
                taken.push_back(i);
            });
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < c.count; ++i) expected.push_back(i);
        // Exactly 0 to count-1 in order, so the case of 0 tasks takes nothing and 3 tasks on 64
        // threads still takes all three.
        EXPECT_EQ(taken, expected);
        for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
    }
}

TEST(RunInOrder, AFailingTaskIsRaisedInItsPlaceAndLaterOnesAreNotTaken) {
    const struct {
        std::size_t count;
        unsigned threads;
        std::size_t failing;
    } cases[] = {{50, 1, 20}, {50, 2, 20}, {50, 8, 20}, {1000, 2, 501}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " tasks, " + std::to_string(c.threads) + " threads");
        std::vector<std::size_t> taken;
        EXPECT_THROW(RunInOrder(
                         c.count, c.threads,
                         [&](std::size_t i) {
                             if (i == c.failing) throw std::runtime_error("a task failed");
                         },
                         [&](std::size_t i) { taken.push_back(i); }),
                     std::runtime_error);
        // With task 20 failing, exactly tasks 0 to 19 are taken: neither the failing one nor any
        // after it is, however far other threads ran ahead.
        EXPECT_EQ(taken.size(), c.failing);
    }
}

TEST(RunInOrder, ThereIsAtLeastOneProcessor) { EXPECT_GE(ProcessorCount(), 1u); }

}  // namespace
