#include "archive/Packer.h"

#include "archive/KIVHeader.h"
#include "archive/MemberCompression.h"
#include "archive/MemberNameCodec.h"
#include "platform/Dialogs.h"
#include "platform/Drives.h"
#include "platform/Exception.h"
#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/ProgressBar.h"
#include "platform/TempFiles.h"

#include <map>
#include <new>

const char* const StagedManifestName = "restorebuf.TMP";
const char* const ManifestMemberName = "restore.ini";
const char* const RemovableMediaLabel = "KIVDisk";

std::string DescribeLeftOutReason(LeftOutReason reason) {
    switch (reason) {
    case LeftOutReason::Missing:
        return "the file does not exist";
    case LeftOutReason::Unreadable:
        return "the file could not be read; another program (such as a running ICQ) may hold it open";
    case LeftOutReason::NoTempDirectory:
        return "the system gives no directory for temporary files";
    case LeftOutReason::LaterFileSameName:
        return "a later file has the same name, and an archive holds one file per name";
    case LeftOutReason::ManifestName:
        return "its name is that of the restore manifest";
    case LeftOutReason::NameNotInCodePage:
        return "its name cannot be written in the code page of member names";
    }
    return std::string();
}

std::string TempFilePath(const std::string& name) {
    const std::string directory = SystemTempDirectory();
    return directory.empty() ? "0" : directory + name;
}

std::int32_t GetFileSizeByName(const std::string& path) {
    return static_cast<std::int32_t>(DirectoryEntrySize(path));
}

bool IsRemovableDrive(const std::string& path) {
    return IsRemovableRoot(ExtractFileDrive(path) + "\\");
}

namespace {

std::string MemberNameFor(const std::string& path) {
    const std::string bare = ExtractFileName(path);
    return bare == StagedManifestName ? ManifestMemberName : bare;
}

// Picks the entries that become members: existing files, one per member name. The last
// listed file of a name wins (what staging copies of the same name would have kept),
// except that the manifest always keeps its own member name.
std::vector<std::size_t> ChooseMembers(const std::vector<std::string>& files, std::vector<LeftOutFile>& leftOut) {
    std::vector<std::size_t> existing;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (FileExists(files[i])) existing.push_back(i);
        else leftOut.push_back({files[i], LeftOutReason::Missing});
    }
    const auto isManifest = [&](std::size_t index) { return ExtractFileName(files[index]) == StagedManifestName; };
    std::map<std::string, std::size_t, FileNameLess> owners;
    for (const bool manifestsFirst : {true, false})
        for (auto it = existing.rbegin(); it != existing.rend(); ++it)
            if (isManifest(*it) == manifestsFirst) owners.emplace(MemberNameFor(files[*it]), *it);

    std::vector<std::size_t> chosen;
    for (std::size_t index : existing) {
        const std::size_t owner = owners.at(MemberNameFor(files[index]));
        if (owner == index) chosen.push_back(index);
        else leftOut.push_back({files[index], isManifest(owner) && !isManifest(index) ? LeftOutReason::ManifestName
                                                                                        : LeftOutReason::LaterFileSameName});
    }
    return chosen;
}

// Removes the staging copies on every path out of the packer.
class StagingCopies {
public:
    StagingCopies() = default;
    ~StagingCopies() {
        for (const std::string& path : paths) RemoveFile(path);
    }
    StagingCopies(const StagingCopies&) = delete;
    StagingCopies& operator=(const StagingCopies&) = delete;
    std::vector<std::string> paths;
};

}  // namespace

bool KIVPack(const std::vector<std::string>* files, const std::string& output, ProgressBar* bar,
             Dialogs& dialogs, PackReport* report, const MemberNameCodec* names) {
    if (!files || files->empty() || output == "0" || !bar) return false;
    PackReport local;
    PackReport& result = report ? *report : local;
    result = PackReport();

    StagingCopies staging;
    for (std::size_t index : ChooseMembers(*files, result.leftOut)) {
        const std::string& entry = (*files)[index];
        const bool isManifest = ExtractFileName(entry) == StagedManifestName;
        std::string memberName, problem;
        if (names && !names->ToMemberName(MemberNameFor(entry), memberName, problem)) {
            result.leftOut.push_back({entry, LeftOutReason::NameNotInCodePage});
            continue;
        }
        const std::string stagingPath = TempFilePath(MemberNameFor(entry));
        // Without a temporary directory every copy would be the file "0" here.
        if (stagingPath == "0") {
            result.leftOut.push_back({entry, LeftOutReason::NoTempDirectory});
            continue;
        }
        const std::int64_t size = DirectoryEntrySize(entry);
        if (!CompressFile(entry, stagingPath, bar)) {
            result.leftOut.push_back({entry, LeftOutReason::Unreadable});
            continue;
        }
        if (isManifest) RemoveFile(entry);
        result.bytesIn += size < 0 ? 0 : static_cast<std::uint64_t>(size);
        staging.paths.push_back(stagingPath);
    }

    if (!staging.paths.empty()) {
        if (KIVWriteArchive(&staging.paths, output, bar, names)) {
            result.archiveWritten = true;
            result.members = staging.paths.size();
            const std::int64_t written = DirectoryEntrySize(output);
            result.bytesOut = written < 0 ? 0 : static_cast<std::uint64_t>(written);
        } else {
            dialogs.ShowMessage("Error!");
        }
    }
    return true;
}

bool KIVWriteArchive(const std::vector<std::string>* staged, const std::string& output, ProgressBar* bar,
                     const MemberNameCodec* names) {
    if (!staged) return false;
    bool created = false;
    try {
        FileStream archive(output, FileStream::Mode::Create);
        created = true;
        KIVHeader header;
        if (IsRemovableDrive(output)) SetRootVolumeLabel(ExtractFileDrive(output) + "\\", RemovableMediaLabel);

        std::vector<std::uint8_t> buffer(WriterChunkSize);
        static const std::uint8_t separator[2] = {0, 0};
        for (const std::string& entry : *staged) {
            header.MemberCount = static_cast<std::uint32_t>(staged->size());
            if (bar) bar->SetPosition(0);
            const std::string bareName = ExtractFileName(entry);
            std::string name = bareName;
            std::string problem;
            if (names && !names->ToMemberName(bareName, name, problem)) throw Exception(bareName + ": " + problem);
            header.NameLength = static_cast<std::uint32_t>(name.size());
            header.DataSize = static_cast<std::uint32_t>(GetFileSizeByName(entry));
            const KIVHeaderBytes bytes = EncodeKIVHeader(header);
            archive.Write(bytes.data(), bytes.size());
            archive.Write(name.data(), name.size());
            archive.Write(separator, sizeof separator);

            FileStream member(entry, FileStream::Mode::OpenRead);
            if (bar) bar->SetMax(static_cast<int>(member.Size()));
            std::size_t got;
            do {
                got = member.Read(buffer.data(), buffer.size());
                archive.Write(buffer.data(), got);
                if (bar) bar->SetPosition(bar->Position() + static_cast<int>(got));
            } while (got == buffer.size());
            member.Close();
            archive.Write(separator, sizeof separator);
        }
        archive.Close();
        return true;
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    // A truncated archive must not stay behind looking like a backup.
    if (created) RemoveFile(output);
    return false;
}
