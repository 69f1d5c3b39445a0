#pragma once

#include <cstddef>
#include <cstdint>

class InputStream;
class ProgressBar;

// How an extraction moves the bar. Member by member (the window's way): from 0 for each
// member, by the bytes expanded against its stored size, and back to 0 after it. Or the
// whole archive at once: by the bytes of the archive read, full at the end, never set back.
class ExtractionProgress {
public:
    ExtractionProgress(ProgressBar& bar, const InputStream& archive, bool wholeArchive);
    void MemberStarts(std::uint32_t storedSize);
    // After each read of a member's data.
    void DataRead();
    void Expanded(std::size_t bytes);
    void MemberEnds();
    // After the last member, when the extraction went through.
    void Finished();

private:
    // The archive's size may pass the bar's int: positions are divided by 2 to this power.
    int Scaled(std::uint64_t bytes) const { return static_cast<int>(bytes >> shift_); }

    ProgressBar& bar_;
    const InputStream& archive_;
    bool wholeArchive_;
    unsigned shift_ = 0;
};
