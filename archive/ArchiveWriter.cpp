#include "archive/ArchiveWriter.h"

#include "archive/ArchiveWalker.h"
#include "archive/KIVHeader.h"
#include "archive/MemberExpansion.h"
#include "archive/Packer.h"
#include "platform/CancelRequest.h"
#include "platform/Drives.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/OrderedWork.h"
#include "platform/ProgressBar.h"
#include "platform/UniqueFiles.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

const std::uint8_t Separator[2] = {0, 0};

// What a read-back that finds the archive on the disk other than written raises.
class ReadBackFailure : public Exception {
public:
    explicit ReadBackFailure(const std::string& what)
        : Exception("The archive read back from the disk differs from what was written: " + what) {}
};

// The bar of the writing: one for all the members, in bytes, scaled down to fit an int.
class WritingBar {
public:
    WritingBar(ProgressBar* bar, const std::vector<StagedMember>& members) : bar_(bar) {
        if (!bar_) return;
        std::uint64_t total = 0;
        for (const StagedMember& member : members) total += member.size;
        while ((total >> shift_) > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) ++shift_;
        bar_->BeginPhase("Writing", "files");
        bar_->SetPosition(0);
        bar_->SetMax(static_cast<int>(total >> shift_));
    }
    void Member(std::size_t number, std::size_t count) {
        if (bar_) bar_->ShowFileCount(number, count);
    }
    void Wrote(std::size_t bytes) {
        done_ += bytes;
        if (bar_) bar_->SetPosition(static_cast<int>(done_ >> shift_));
    }

private:
    ProgressBar* bar_;
    unsigned shift_ = 0;
    std::uint64_t done_ = 0;
};

// Copies one member's data in reads of at most 10240 bytes, the last one short (a
// multiple of 10240 ends with a read of 0 bytes), moving the bar by each read.
void WriteMemberData(const StagedMember& member, FileStream& archive, WritingBar& bar) {
    std::vector<std::uint8_t> buffer(WriterChunkSize);
    if (member.file.empty()) {
        std::size_t at = 0, got;
        do {
            got = std::min<std::size_t>(WriterChunkSize, member.bytes.size() - at);
            archive.Write(member.bytes.data() + at, got);
            at += got;
            bar.Wrote(got);
        } while (got == WriterChunkSize);
        return;
    }
    FileStream staged(member.file, FileStream::Mode::OpenRead);
    if (staged.Size() != member.size) throw Exception("The staging copy " + member.file + " changed size");
    std::size_t got;
    do {
        got = staged.Read(buffer.data(), buffer.size());
        archive.Write(buffer.data(), got);
        bar.Wrote(got);
    } while (got == buffer.size());
}

void WriteMembers(const std::vector<StagedMember>& members, const std::string& path, const std::string& output,
                  ProgressBar* progress, CancelRequest* cancel) {
    FileStream archive(path, FileStream::Mode::Create);
    if (IsRemovableDrive(output)) SetRootVolumeLabel(ExtractFileDrive(output) + "\\", RemovableMediaLabel);
    WritingBar bar(progress, members);
    KIVHeader header;
    header.MemberCount = static_cast<std::uint32_t>(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (CancelRequested(cancel)) throw WorkCancelled();
        const StagedMember& member = members[i];
        bar.Member(i + 1, members.size());
        header.NameLength = static_cast<std::uint32_t>(member.name.size());
        header.DataSize = member.size;
        const KIVHeaderBytes bytes = EncodeKIVHeader(header);
        archive.Write(bytes.data(), bytes.size());
        archive.Write(member.name.data(), member.name.size());
        archive.Write(Separator, sizeof Separator);
        WriteMemberData(member, archive, bar);
        archive.Write(Separator, sizeof Separator);
    }
    archive.Flush();
    archive.Close();
}

// Stands the walker at the member, which must come next as it was written.
void Arrive(ArchiveWalker& walker, const StagedMember& member) {
    if (walker.Next() != ArchiveWalker::Step::Member || walker.Name() != member.name || walker.DataSize() != member.size)
        throw ReadBackFailure("member " + member.name + " is not where it was written");
}

// The member's data, as much of it as the file holds.
std::vector<std::uint8_t> MemberData(ArchiveWalker& walker) {
    std::vector<std::uint8_t> data(walker.DataSize());
    std::size_t got = 0, read;
    while (got < data.size() && (read = walker.ReadData(data.data() + got, data.size() - got)) > 0) got += read;
    data.resize(got);
    return data;
}

MemberVerdict ExpandedInMemory(const std::vector<std::uint8_t>& data, MemberExpander& expander) {
    std::size_t at = 0;
    return expander.Expand(
        [&](void* buffer, std::size_t capacity) {
            const std::size_t count = std::min(capacity, data.size() - at);
            if (count > 0) std::memcpy(buffer, data.data() + at, count);
            at += count;
            return count;
        },
        [](const std::uint8_t*, std::size_t) {});
}

void CheckVerdict(const StagedMember& member, const MemberVerdict& verdict) {
    if (!verdict.Sound()) throw ReadBackFailure("member " + member.name + ": " + verdict.Describe());
}

// Reads the new archive back as a reader will: the same members, in order, each sound,
// and nothing after the last. The members are read in order, a batch at a time, and each
// batch is expanded on the threads; a member larger than a batch is expanded as it is read.
void ReadBack(const std::vector<StagedMember>& members, const std::string& path, unsigned threads, CancelRequest* cancel) {
    FileStream archive(path, FileStream::Mode::OpenRead);
    ArchiveWalker walker(archive);
    MemberExpander expander;
    for (std::size_t next = 0; next < members.size();) {
        if (CancelRequested(cancel)) throw WorkCancelled();
        const std::size_t first = next;
        std::vector<std::vector<std::uint8_t>> batch;
        for (std::size_t bytes = 0; next < members.size() && bytes + members[next].size <= ReadBackBatchBytes; ++next) {
            Arrive(walker, members[next]);
            batch.push_back(MemberData(walker));
            bytes += members[next].size;
        }
        if (batch.empty()) {
            Arrive(walker, members[next]);
            CheckVerdict(members[next++], expander.Expand([&walker](void* buffer, std::size_t capacity) {
                return walker.ReadData(buffer, capacity);
            }, [](const std::uint8_t*, std::size_t) {}));
            continue;
        }
        // One task per thread, each a run of the batch's members with an expander of its
        // own: setting one up for every member costs more than expanding a chat file.
        std::vector<MemberVerdict> verdicts(batch.size());
        const std::size_t tasks = std::min<std::size_t>(std::max(threads, 1u), batch.size());
        const auto begin = [&](std::size_t task) { return batch.size() * task / tasks; };
        RunInOrder(
            tasks, threads,
            [&](std::size_t task) {
                MemberExpander taskExpander;
                for (std::size_t k = begin(task); k < begin(task + 1); ++k)
                    verdicts[k] = ExpandedInMemory(batch[k], taskExpander);
            },
            [&](std::size_t task) {
                for (std::size_t k = begin(task); k < begin(task + 1); ++k) CheckVerdict(members[first + k], verdicts[k]);
            });
    }
    if (walker.Next() != ArchiveWalker::Step::End || walker.EndedEarly() || archive.Position() != archive.Size())
        throw ReadBackFailure("its length");
}

}  // namespace

void WriteArchiveOver(const std::vector<StagedMember>& members, const std::string& output, ProgressBar* bar,
                      unsigned threads, CancelRequest* cancel) {
    PendingFile written(ExtractFileDir(ExpandFileName(output)), "BVK");
    WriteMembers(members, written.Path(), output, bar, cancel);
    if (bar) bar->BeginPhase("Checking the backup", std::string());
    ReadBack(members, written.Path(), threads, cancel);
    // A stop asked for until the new archive takes the output's name is still in time.
    if (CancelRequested(cancel)) throw WorkCancelled();
    written.MoveOver(output, true);
}
