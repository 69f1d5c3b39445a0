#include "archive/ArchiveWriter.h"

#include "archive/ArchiveWalker.h"
#include "archive/KIVHeader.h"
#include "archive/MemberExpansion.h"
#include "archive/Packer.h"
#include "platform/Drives.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/ProgressBar.h"
#include "platform/UniqueFiles.h"

#include <algorithm>
#include <cstring>

namespace {

const std::uint8_t Separator[2] = {0, 0};

// Copies one member's data in reads of at most 10240 bytes, the last one short (a
// multiple of 10240 ends with a read of 0 bytes), moving the bar by each read.
void WriteMemberData(const StagedMember& member, FileStream& archive, ProgressBar* bar) {
    std::vector<std::uint8_t> buffer(WriterChunkSize);
    if (member.file.empty()) {
        if (bar) bar->SetMax(static_cast<int>(member.bytes.size()));
        std::size_t at = 0, got;
        do {
            got = std::min<std::size_t>(WriterChunkSize, member.bytes.size() - at);
            archive.Write(member.bytes.data() + at, got);
            at += got;
            if (bar) bar->SetPosition(bar->Position() + static_cast<int>(got));
        } while (got == WriterChunkSize);
        return;
    }
    FileStream staged(member.file, FileStream::Mode::OpenRead);
    if (staged.Size() != member.size) throw Exception("The staging copy " + member.file + " changed size");
    if (bar) bar->SetMax(static_cast<int>(member.size));
    std::size_t got;
    do {
        got = staged.Read(buffer.data(), buffer.size());
        archive.Write(buffer.data(), got);
        if (bar) bar->SetPosition(bar->Position() + static_cast<int>(got));
    } while (got == buffer.size());
}

void WriteMembers(const std::vector<StagedMember>& members, const std::string& path, const std::string& output,
                  ProgressBar* bar) {
    FileStream archive(path, FileStream::Mode::Create);
    if (IsRemovableDrive(output)) SetRootVolumeLabel(ExtractFileDrive(output) + "\\", RemovableMediaLabel);
    KIVHeader header;
    header.MemberCount = static_cast<std::uint32_t>(members.size());
    for (const StagedMember& member : members) {
        if (bar) bar->SetPosition(0);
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

// Reads the new archive back as a reader will: the same members, in order, each sound,
// and nothing after the last.
void ReadBack(const std::vector<StagedMember>& members, const std::string& path) {
    FileStream archive(path, FileStream::Mode::OpenRead);
    ArchiveWalker walker(archive);
    const auto fail = [&](const std::string& what) {
        throw Exception("The archive read back from the disk differs from what was written: " + what);
    };
    for (const StagedMember& member : members) {
        if (walker.Next() != ArchiveWalker::Step::Member || walker.Name() != member.name || walker.DataSize() != member.size)
            fail("member " + member.name + " is not where it was written");
        const MemberVerdict verdict = ExpandMember(
            [&walker](void* buffer, std::size_t capacity) { return walker.ReadData(buffer, capacity); },
            [](const std::uint8_t*, std::size_t) {});
        if (!verdict.Sound()) fail("member " + member.name + ": " + verdict.Describe());
    }
    if (walker.Next() != ArchiveWalker::Step::End || walker.EndedEarly() || archive.Position() != archive.Size())
        fail("its length");
}

}  // namespace

void WriteArchiveOver(const std::vector<StagedMember>& members, const std::string& output, ProgressBar* bar) {
    PendingFile written(ExtractFileDir(ExpandFileName(output)), "BVK");
    WriteMembers(members, written.Path(), output, bar);
    ReadBack(members, written.Path());
    written.MoveOver(output, true);
}
