/*
 * Drives a progress bar for extraction in one of two modes fixed at construction. In whole-archive
 * mode the position follows the archive stream's read position, scaled down to fit an int. In
 * member mode the bar starts at 0 for each member and steps by expanded bytes. Each method returns
 * at once in the mode it does not serve.
 */
#include "archive/ExtractionProgress.h"

#include "archive/MemberCompression.h"
#include "platform/InputStream.h"
#include "platform/ProgressBar.h"

#include <algorithm>
#include <limits>

ExtractionProgress::ExtractionProgress(ProgressBar& bar, const InputStream& archive, bool wholeArchive)
    : bar_(bar), archive_(archive), wholeArchive_(wholeArchive) {
    if (!wholeArchive_) return;
    const std::uint64_t size = archive_.Size();
    while ((size >> shift_) > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) ++shift_;
    bar_.SetPosition(0);
    bar_.SetMax(Scaled(size));
    bar_.Update();
}

void ExtractionProgress::MemberStarts(std::uint32_t storedSize) {
    if (wholeArchive_) return;
    bar_.SetPosition(0);
    bar_.SetMax(static_cast<int>(std::min<std::uint32_t>(storedSize, std::numeric_limits<int>::max())));
}

void ExtractionProgress::DataRead() {
    if (!wholeArchive_) return;
    bar_.SetPosition(Scaled(archive_.Position()));
    bar_.Update();
}

void ExtractionProgress::Expanded(std::size_t bytes) {
    if (!wholeArchive_) AdvanceByChunks(bar_, bytes);
}

void ExtractionProgress::MemberEnds() {
    if (!wholeArchive_) bar_.SetPosition(0);
}

void ExtractionProgress::Finished() {
    if (!wholeArchive_) return;
    bar_.SetPosition(bar_.Max());
    bar_.Update();
}
