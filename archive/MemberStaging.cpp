/*
 * Compresses one source file per Stage call into a StagedMember, keeping the output in memory up
 * to a per-member share of a shared budget and moving it to a staging copy in a private folder
 * once it grows past that share. The constructor makes the folder once; if that fails, every Stage
 * reports NotStaged with the saved reason. Threads share the atomic budget, a locked folder and a
 * locked pool of compressors. A failed Stage gives back its share, removes its staging copy and
 * resets the member.
 */
#include "archive/MemberStaging.h"

#include "archive/MemberCompression.h"
#include "archive/Packer.h"
#include "archive/ZlibStreams.h"
#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/PrivateFolder.h"
#include "platform/UniqueFiles.h"

#include <algorithm>
#include <new>

namespace {

// Raised when a member's stream outgrows the format's 32-bit signed sizes.
struct MemberTooLarge {};

}  // namespace

MemberStager::MemberStager(const std::string& tempDirectory) {
    try {
        // A folder failure is kept rather than raised, so the pack goes on and each file is left
        // out with this text.
        folder_ = std::make_unique<PrivateFolder>(tempDirectory, "BVK");
    } catch (const FileError& error) {
        folderFailure_ = error.SystemText().empty() ? error.Message() : error.SystemText();
    }
}

MemberStager::~MemberStager() = default;

std::size_t MemberStager::ReserveMemory() {
    std::size_t left = memoryLeft_.load();
    std::size_t share;
    // compare_exchange_weak reloads left when it fails, so the share is worked out again against
    // the current budget: with 512 KiB left the share is 512 KiB, and the next caller gets 0, so
    // its whole output goes to a staging copy.
    do {
        share = std::min(InMemoryMemberLimit, left);
    } while (!memoryLeft_.compare_exchange_weak(left, left - share));
    return share;
}

std::string MemberStager::AddStagingCopy(const std::string& name) {
    // Several staging threads take names from the folder at once, so access to it is serialised.
    const MutexLock lock(folderLock_);
    return *folder_ / name;
}

std::unique_ptr<Deflater> MemberStager::TakeCompressor() {
    {
        const MutexLock lock(compressorsLock_);
        if (!idleCompressors_.empty()) {
            std::unique_ptr<Deflater> compressor = std::move(idleCompressors_.back());
            idleCompressors_.pop_back();
            return compressor;
        }
    }
    return std::make_unique<Deflater>(ByteSink());
}

void MemberStager::ReturnCompressor(std::unique_ptr<Deflater> compressor) {
    const MutexLock lock(compressorsLock_);
    idleCompressors_.push_back(std::move(compressor));
}

bool MemberStager::Stage(const std::string& path, const std::string& memberName, ProgressBar& bar,
                         StagedMember& member, std::uint64_t& sourceSize, LeftOutFile& why) {
    if (!folder_) {
        why.reason = LeftOutReason::NotStaged;
        why.detail = folderFailure_;
        return false;
    }
    member = StagedMember();
    member.name = memberName;
    // Stays zero until memory is reserved, so the failure path gives nothing back when the source
    // cannot even be opened.
    std::size_t limit = 0;
    try {
        FileStream input(path, FileStream::Mode::OpenRead);
        sourceSize = input.Size();
        if (sourceSize > MaxMemberSize) throw MemberTooLarge();

        limit = ReserveMemory();
        std::unique_ptr<FileStream> copy;
        std::uint64_t total = 0;
        std::unique_ptr<Deflater> compressor = TakeCompressor();
        CompressStream(input, bar, [&](const std::uint8_t* data, std::size_t size) {
            total += size;
            if (total > MaxMemberSize) throw MemberTooLarge();
            AsOutput([&] {
                // The first chunk that takes the total past the share moves the bytes gathered so
                // far into the staging copy and frees them; later chunks go straight to the copy.
                // The manifest's copy is named by its member name, not its staged bare name.
                if (!copy && total > limit) {
                    const std::string bare = ExtractFileName(path);
                    member.file = AddStagingCopy(bare == StagedManifestName ? memberName : bare);
                    copy = std::make_unique<FileStream>(member.file, FileStream::Mode::Create);
                    copy->Write(member.bytes.data(), member.bytes.size());
                    member.bytes = std::vector<std::uint8_t>();
                }
                if (copy) copy->Write(data, size);
                else member.bytes.insert(member.bytes.end(), data, data + size);
            });
        }, *compressor);
        // Only a compressor that finished its stream is used again.
        ReturnCompressor(std::move(compressor));
        if (copy) AsOutput([&] { copy->Close(); });
        member.size = static_cast<std::uint32_t>(total);
        // Gives back the unused part of the share: with a 1 MiB share and 300 KiB kept, 724 KiB
        // goes back; a member that moved to a staging copy keeps nothing, so all of its share
        // returns.
        memoryLeft_ += limit - member.bytes.size();
        return true;
    } catch (const MemberTooLarge&) {
        why.reason = LeftOutReason::TooLarge;
    } catch (const OutputError& error) {
        why.reason = LeftOutReason::NotStaged;
        why.detail = error.SystemText().empty() ? error.Message() : error.SystemText();
    } catch (const FileError& error) {
        if (error.Fault() == FileFault::HeldOpen) why.reason = LeftOutReason::HeldOpen;
        else if (error.Fault() == FileFault::NotRegularFile) why.reason = LeftOutReason::NotRegularFile;
        else {
            why.reason = LeftOutReason::Unreadable;
            why.detail = error.SystemText().empty() ? error.Message() : error.SystemText();
        }
    } catch (const Exception& error) {
        why.reason = LeftOutReason::Unreadable;
        why.detail = error.Message();
    }
    // A compressor that threw is dropped rather than pooled, and the share, the staging copy and
    // the half-filled member are all undone.
    memoryLeft_ += limit;
    if (!member.file.empty()) RemoveFile(member.file);
    member = StagedMember();
    return false;
}
