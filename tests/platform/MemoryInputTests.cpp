#include "platform/FileStream.h"
#include "platform/MemoryInput.h"

#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bytes in memory stand in for a file only if every read, skip and position comes out
// as it does from a FileStream of the same bytes, past the end included.
TEST(MemoryInput, ReadsSkipsAndPositionsAsAFileStreamOfTheSameBytes) {
    const struct {
        char operation;  // 'r' reads, 's' skips
        std::size_t count;
    } steps[] = {{'r', 0}, {'r', 3}, {'s', 2}, {'r', 4}, {'r', 100}, {'r', 1}, {'s', 5}, {'r', 2}, {'s', 0}};
    const std::string contents[] = {"", "x", "0123456789"};
    for (const std::string& bytes : contents) {
        SCOPED_TRACE(bytes.size());
        WorkFolder work;
        WriteBytes(work / "f", bytes);
        FileStream file(work / "f", FileStream::Mode::OpenRead);
        MemoryInput memory(bytes.data(), bytes.size());
        EXPECT_EQ(memory.Size(), file.Size());
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(1, step.operation) + std::to_string(step.count) + " at " + std::to_string(file.Position()));
            if (step.operation == 's') {
                file.Skip(step.count);
                memory.Skip(step.count);
            } else {
                std::string fromFile(step.count, '?'), fromMemory(step.count, '?');
                EXPECT_EQ(memory.Read(fromMemory.data(), step.count), file.Read(fromFile.data(), step.count));
                EXPECT_EQ(fromMemory, fromFile);
            }
            EXPECT_EQ(memory.Position(), file.Position());
        }
    }
}

}  // namespace
