#include "archive/ExtractionProgress.h"

#include "platform/InputStream.h"

#include "RecordingProgressBar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An archive of any size, read up to where the test puts it.
class ArchiveAt final : public InputStream {
public:
    explicit ArchiveAt(std::uint64_t size) : size_(size) {}
    std::size_t Read(void*, std::size_t) override { return 0; }
    void Skip(std::uint64_t count) override { position_ += count; }
    std::uint64_t Size() const override { return size_; }
    std::uint64_t Position() const override { return position_; }
    void MoveTo(std::uint64_t position) { position_ = position; }

private:
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};

// The window's bar: each member from 0 by its expanded bytes, clamped to its stored size,
// and back to 0 after it; reading the archive does not move it.
TEST(ExtractionProgress, MemberByMemberStartsEachFromZero) {
    RecordingProgressBar bar;
    ArchiveAt archive(100000);
    ExtractionProgress progress(bar, archive, false);
    EXPECT_TRUE(bar.calls.empty());
    progress.MemberStarts(6000);
    archive.MoveTo(50000);
    progress.DataRead();
    progress.Expanded(5000);
    EXPECT_EQ(bar.Max(), 6000);
    EXPECT_EQ(bar.Position(), 5000);
    progress.Expanded(5000);
    EXPECT_EQ(bar.Position(), 6000);
    progress.MemberEnds();
    EXPECT_EQ(bar.Position(), 0);
    progress.Finished();
    EXPECT_EQ(bar.Position(), 0);
}

// kiv's bar: the whole archive by the bytes read, never set back, full at the end. An
// archive past the bar's int (5 GiB) is shown in larger units.
TEST(ExtractionProgress, TheWholeArchiveMovesByTheBytesRead) {
    const struct {
        std::uint64_t size;
        int max;
    } cases[] = {
        {100000, 100000},
        {5ull << 30, static_cast<int>((5ull << 30) / 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        RecordingProgressBar bar;
        ArchiveAt archive(c.size);
        ExtractionProgress progress(bar, archive, true);
        EXPECT_EQ(bar.Max(), c.max);
        EXPECT_EQ(bar.Position(), 0);
        progress.MemberStarts(1000);
        archive.MoveTo(c.size / 2);
        progress.DataRead();
        progress.Expanded(4096);
        EXPECT_EQ(bar.Position(), c.max / 2);
        progress.MemberEnds();
        progress.MemberStarts(1000);
        EXPECT_EQ(bar.Position(), c.max / 2) << "a new member does not set the bar back";
        archive.MoveTo(c.size - 10);
        progress.DataRead();
        progress.Finished();
        EXPECT_EQ(bar.Position(), c.max);
        const std::vector<int> positions = bar.Positions();
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    }
}

}  // namespace
