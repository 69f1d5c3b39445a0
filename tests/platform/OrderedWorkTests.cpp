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
    } cases[] = {{0, 4}, {1, 4}, {2, 1}, {100, 1}, {100, 2}, {100, 8}, {3, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " tasks, " + std::to_string(c.threads) + " threads");
        std::vector<std::atomic<int>> runs(c.count);
        std::vector<std::size_t> taken;
        RunInOrder(
            c.count, c.threads, [&](std::size_t i) { ++runs[i]; },
            [&](std::size_t i) {
                EXPECT_EQ(runs[i].load(), 1) << "taken before its work was done";
                taken.push_back(i);
            });
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < c.count; ++i) expected.push_back(i);
        EXPECT_EQ(taken, expected);
        for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
    }
}

TEST(RunInOrder, AFailingTaskIsRaisedInItsPlaceAndLaterOnesAreNotTaken) {
    for (const unsigned threads : {1u, 2u, 8u}) {
        SCOPED_TRACE(threads);
        std::vector<std::size_t> taken;
        EXPECT_THROW(RunInOrder(
                         50, threads,
                         [](std::size_t i) {
                             if (i == 20) throw std::runtime_error("task 20 failed");
                         },
                         [&](std::size_t i) { taken.push_back(i); }),
                     std::runtime_error);
        EXPECT_EQ(taken.size(), 20u);
    }
}

TEST(RunInOrder, ThereIsAtLeastOneProcessor) { EXPECT_GE(ProcessorCount(), 1u); }

}  // namespace
