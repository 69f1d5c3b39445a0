#pragma once

#include "archive/ArchiveWriter.h"
#include "archive/LeftOut.h"
#include "platform/OrderedWork.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Deflater;
class PrivateFolder;
class ProgressBar;

// A member's compressed bytes stay in memory up to this size: chat files and contact
// databases are far smaller, so a backup rarely writes a staging copy at all.
constexpr std::size_t InMemoryMemberLimit = 1u << 20;
// All members together stay in memory up to this size, which bounds the packer's memory
// whatever the number of files; the rest go to staging copies.
constexpr std::size_t InMemoryStagingBudget = 64u << 20;

// Compresses files into members for one pack: in memory, or as staging copies under their
// bare names in a private folder of the temporary directory that goes with the stager.
class MemberStager {
public:
    explicit MemberStager(const std::string& tempDirectory);
    ~MemberStager();
    MemberStager(const MemberStager&) = delete;
    MemberStager& operator=(const MemberStager&) = delete;

    // Compresses the file as the member of that name, driving the bar as CompressFile
    // does. False, with the reason in why, when the file cannot be a member. Several
    // threads may stage at once, each with a bar of its own.
    bool Stage(const std::string& path, const std::string& memberName, ProgressBar& bar, StagedMember& member,
               std::uint64_t& sourceSize, LeftOutFile& why);

private:
    // Takes up to one member's share of the memory budget; what is not kept goes back.
    std::size_t ReserveMemory();
    std::string AddStagingCopy(const std::string& name);
    // A compressor for one file, from those that finished their last file when there is
    // one: each thread takes one at a time, so a pack makes about one per thread.
    std::unique_ptr<Deflater> TakeCompressor();
    void ReturnCompressor(std::unique_ptr<Deflater> compressor);

    std::unique_ptr<PrivateFolder> folder_;
    Mutex folderLock_;
    std::string folderFailure_;
    std::atomic<std::size_t> memoryLeft_{InMemoryStagingBudget};
    Mutex compressorsLock_;
    std::vector<std::unique_ptr<Deflater>> idleCompressors_;
};
