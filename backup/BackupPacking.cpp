#include "backup/BackupPacking.h"

#include "archive/ArchiveInspection.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/SystemErrorText.h"
#include "platform/TempFiles.h"

#include <algorithm>

#include <windows.h>

namespace {

const std::string HeldOpenReason = "another program (such as a running ICQ) holds it open";

// The files of the list that another program holds open: they cannot be opened without
// sharing, as the packer opens them.
std::vector<std::string> HeldOpen(const std::vector<std::string>& files) {
    std::vector<std::string> held;
    for (const std::string& file : files) {
        HANDLE handle = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        else if (GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_LOCK_VIOLATION) held.push_back(file);
    }
    return held;
}

// The new archive beside the output; removed unless it has taken the output's name.
class NewArchive {
public:
    explicit NewArchive(const std::string& output) {
        path_ = CreateUniqueTempFile(ExtractFileDir(output), "BVB");
        if (path_.empty()) error_ = GetLastError();
    }
    ~NewArchive() {
        if (!path_.empty()) RemoveFile(path_);
    }
    NewArchive(const NewArchive&) = delete;
    NewArchive& operator=(const NewArchive&) = delete;

    const std::string& Path() const { return path_; }
    unsigned long Error() const { return error_; }
    // Flushes the new archive to the disk and moves it over the output in one step.
    unsigned long TakePlaceOf(const std::string& output) {
        HANDLE file = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return GetLastError();
        const bool flushed = FlushFileBuffers(file);
        const DWORD flushError = GetLastError();
        CloseHandle(file);
        if (!flushed) return flushError;
        if (!MoveFileExA(path_.c_str(), output.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return GetLastError();
        path_.clear();
        return 0;
    }

private:
    std::string path_;
    unsigned long error_ = 0;
};

// Empty when every member of the archive expands completely with a matching Adler-32
// and the manifest is among them; otherwise what is wrong.
std::string ReadBackProblem(const std::string& archive) {
    ArchiveInspection inspection;
    try {
        inspection = InspectArchive(archive, true);
    } catch (const Exception& error) {
        return "it could not be read back: " + error.Message();
    }
    if (!inspection.failure.empty()) return "reading it back failed: " + inspection.failure;
    if (inspection.endedEarly) return "reading it back found it cut short";
    bool manifest = false;
    for (const InspectedMember& member : inspection.members) {
        if (!member.problem.empty()) return "reading it back found the member " + member.name + " damaged: " + member.problem;
        if (member.name == ManifestMemberName) manifest = true;
    }
    if (!manifest) return "reading it back found no restore instructions (" + std::string(ManifestMemberName) + ") in it";
    return std::string();
}

}  // namespace

BackupArchiveResult PackBackupSet(std::vector<std::string> list, const std::string& output, ProgressBar& bar, Dialogs& dialogs,
                          std::vector<LeftOutOfBackup>& leftOut, const HeldFilesQuestion& askAboutHeldFiles) {
    BackupArchiveResult result;
    const bool hasManifest = !list.empty() && ExtractFileName(list.back()) == StagedManifestName;

    // Asked before anything is written: Retry tries just the files still held.
    for (std::vector<std::string> held = HeldOpen(list); !held.empty();) {
        const DialogAnswer answer = askAboutHeldFiles(held);
        if (answer == DialogAnswer::Abort) {
            result.aborted = true;
            result.failure = "the backup was stopped while files were held open";
            return result;
        }
        if (answer == DialogAnswer::Retry) {
            held = HeldOpen(held);
            continue;
        }
        for (const std::string& file : held) {
            leftOut.push_back({file, HeldOpenReason});
            list.erase(std::find(list.begin(), list.end(), file));
        }
        held.clear();
    }

    const std::string fullOutput = ExpandFileName(output);
    NewArchive archive(fullOutput);
    if (archive.Path().empty()) {
        result.failure = "no new file could be made in " + ExtractFileDir(fullOutput) + ": " + SystemErrorText(archive.Error());
        return result;
    }
    KIVPack(&list, archive.Path(), &bar, dialogs, &result.report);
    bool manifestCarried = hasManifest;
    for (const LeftOutFile& file : result.report.leftOut) {
        leftOut.push_back({file.path, DescribeLeftOutReason(file.reason)});
        if (hasManifest && file.path == list.back()) manifestCarried = false;
    }
    if (!result.report.archiveWritten) {
        result.failure = "the archive could not be written completely";
        return result;
    }
    if (!manifestCarried) {
        result.failure = "its restore instructions (" + std::string(ManifestMemberName) +
                         ") could not be stored, and a backup without them cannot be restored";
        return result;
    }
    result.failure = ReadBackProblem(archive.Path());
    if (!result.failure.empty()) return result;
    if (const unsigned long error = archive.TakePlaceOf(fullOutput)) {
        result.failure = "the new archive could not take the place of " + fullOutput + ": " + SystemErrorText(error);
        return result;
    }
    result.written = true;
    return result;
}
